#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class Animator;
class GameLevelManager;
class LightBeam;

// The level-complete screen (the user interface's child "LevelComplete"): the completion sequences play its
// steps one by one, each an animation state, and its Next button goes on to the next level.
//
// The door lights are the ToggleButtons under "DoorSet/Lights"; until that class exists they are found by its
// registered name and only their "Unlock" animation is played (switching them on waits for it).
class LevelComplete : public Component {
    TAKO_COMPONENT(LevelComplete, Component)

public:
    // Invisible and not blocking input; finds its children and reads the stage from the saved "LevelState".
    void Created() override;

    // Starts blocking input and plays the screen's fade.
    void Enable();
    void ShowDoor();
    // Light beam `stage` plays "Unlock".
    void SetLightBeam();
    // Door light `stage` plays "Unlock".
    void SetLightLevelEnd();
    void HideDoor();
    void ActivateDoor();
    void OpenDoor();
    // The Next button becomes interactable and shows itself.
    void ShowLevelEnd();
    // The Next button's click: the selected character plays "exitButtonLevel", then NextLevel().
    void Initialize(GameLevelManager& levelManager);

    SceneObject* Next() const { return _next.Get(); }
    SceneObject* DoorSet() const { return _doorSet.Get(); }
    int Stage() const { return stage; }
    const std::vector<Ref<Component>>& DoorLights() const { return _doorLights; }
    const std::vector<Ref<LightBeam>>& DoorLightBeams() const { return _doorLightBeams; }

    static void Fields(FieldList<LevelComplete>& f);

    int stage = 0;

private:
    void PlayOnDoorSet(const char* state) const;
    void OnNextClicked();

    Ref<SceneObject> _next;
    Ref<SceneObject> _doorSet;
    Ref<Animator> _animator;
    std::vector<Ref<Component>> _doorLights;
    std::vector<Ref<LightBeam>> _doorLightBeams;
    Ref<GameLevelManager> _levelManager;
    bool _nextBound = false;
};

}  // namespace tako
