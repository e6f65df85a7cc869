#pragma once

#include "level/EventObject.h"

namespace tako {

class PlayerInput;

// Step: locks or frees the player's swiping and, with a direction, turns the view by a simulated swipe of a
// given time and speed; plays the step's own Sound1.
class SlideEventObject : public EventObject {
    TAKO_COMPONENT(SlideEventObject, EventObject)

public:
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override;
    std::string StringInfo() const override { return "Slider"; }

    float SlideTime = 0.1f;
    int Direction = 0;
    float SliderSpeed = 0.0f;
    bool IsLockSwipe = false;

    static void Fields(FieldList<SlideEventObject>& f) {
        f.Add("SlideTime", &SlideEventObject::SlideTime)
            .Add("Direction", &SlideEventObject::Direction)
            .Add("SliderSpeed", &SlideEventObject::SliderSpeed)
            .Add("IsLockSwipe", &SlideEventObject::IsLockSwipe);
    }

    // Shared by the view steps: +1 for 0 and above, else -1.
    static float Sign(int direction) { return direction >= 0 ? 1.0f : -1.0f; }
    // The level's input, or null with the step reported.
    static PlayerInput* InputOf(GameLevelManager* levelManager, const Component& step);
    // Plays Sound1 of the step object's SoundEventDirect, when it has one.
    static void PlayStepSound(const Component& step);
};

}  // namespace tako
