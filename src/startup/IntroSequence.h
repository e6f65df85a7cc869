#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace tako {

class Image;
class InitializeGame;
class LocalisationManager;
class SceneLoad;
class VideoPlayer;

// The start scene's sequence: loads the main menu in the background, reads the saved records, starts the
// cloud service, plays the intro videos once per run (a tap pauses one, which ends it), shows the loading bar
// while it waits for the cloud save to be reconciled (7 s, then a fresh cloud load; 14 s at most unless the
// player is choosing a save) and lets the main menu in.
class IntroSequence : public Component {
    TAKO_COMPONENT(IntroSequence, Component)

public:
    static constexpr const char* LoaderPath = "UI/InitSceneLoader";
    static constexpr float CloudTimeoutSeconds = 7.0f;
    static constexpr float ForcedTimeoutSeconds = 14.0f;
    // A video plays at least this long before a tap can end it.
    static constexpr float VideoLeadSeconds = 2.0f;
    // The loading bar fills no faster than over this time, so that a quick start still shows it moving.
    static constexpr float LoaderFillSeconds = 0.4f;

    // True when the game starts; false once the videos have played (and always in the editor).
    static inline bool isPlayVideo = true;

    // Finds the video players among its children, the scene's InitializeGame and the loader; hides the loader.
    void Created() override;
    // Runs the sequence.
    void Start() override;

    const std::vector<Ref<VideoPlayer>>& Videos() const { return videos; }
    SceneObject* Loader() const { return loader.Get(); }

private:
    Routine StartUp();
    // The bar shows the menu's load progress, held back to the time since the loader showed.
    void ShowLoadProgress(const SceneLoad& menu);
    bool LoaderFilled(const SceneLoad& menu) const;
    // Without a loaded language (no text table, or none of its languages) the game goes on in English.
    void EnsureLanguage();

    std::vector<Ref<VideoPlayer>> videos;
    Ref<InitializeGame> initSequence;
    Ref<LocalisationManager> localisationManager;
    Ref<SceneObject> loader;
    Ref<Image> _fill;
    double _loaderShownAt = 0.0;
};

}  // namespace tako
