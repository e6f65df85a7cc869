#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace tako {
class Image;
}

namespace tako::Ostrel::SceneManagement {

class ITransitionScreenFader;

// The one scene loader of a run: plays the current scene's exit transition, loads the next scene in the
// background while the loading bar fills, and lets the new scene play its enter transition. It survives
// scene loads; a second loader destroys its own object. One scene change at a time: a change asked for while
// another is under way is ignored.
class SceneController : public Component {
    TAKO_COMPONENT(SceneController, Component)

public:
    // Path of the transition object in the current scene; each scene's LevelManager sets it when created.
    std::string ScreenFaderString = "UIManager/ScreenFader";

    // The known loader, else one found in the scenes, else a new object "SceneController" carrying one.
    static SceneController& Instance();
    // The known loader or null (nothing is created).
    static SceneController* Existing();

    void Created() override;
    void Destroyed() override;

    // Finds the transition object at ScreenFaderString and plays its enter transition; warns when there is
    // none.
    void EnterScene();
    // Plays the exit transition, whose callback starts the load; the new scene comes in once the transition
    // has played and the load is done. Without a fader the load starts at once. An unknown scene is reported
    // and the current one stays.
    void LoadScene(const std::string& newSceneName);
    void LoadScene(int buildIndex);

    // From LoadScene until the new scene has replaced the old one (or the load failed).
    bool IsLoading() const;
    // The scene being changed to, "" when none.
    const std::string& LoadingSceneName() const;

    // The transition object found by the last EnterScene (null when none, or gone with its scene).
    SceneObject* ScreenFader() const { return _screenFader.Get(); }
    // Its transition component, or null.
    ITransitionScreenFader* Fader() const;
    // The fader's child "LoadingFill" while a load runs.
    SceneObject* LoadingBar() const;

private:
    void StartLoading(std::string newSceneName, float waitDuration);
    Routine enumLoadScene(std::string newSceneName, float waitDuration);
    void ShowLoadProgress(float fill);

    static Ref<SceneController> _instance;
    Ref<SceneObject> _screenFader;
    Ref<Image> _loadingBar;  // the picture of "LoadingFill"
    std::string _loadingScene;
    // Set while the exit transition has not yet called back; the change lapses if that fader goes first.
    Ref<SceneObject> _awaitedFader;
    bool _awaitingFader = false;
    RoutineHandle _loadRoutine;
};

}  // namespace tako::Ostrel::SceneManagement
