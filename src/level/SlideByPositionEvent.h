#pragma once

#include "level/EventObject.h"

namespace tako {

// Step: locks or frees the player's swiping and, with a direction, turns the view by a simulated swipe until
// the slider reaches a position; plays the step's own Sound1.
class SlideByPositionEvent : public EventObject {
    TAKO_COMPONENT(SlideByPositionEvent, EventObject)

public:
    // The speed factor when none above 0 is authored.
    static constexpr float DefaultSpeedFactor = 2.0f;

    bool Execute(GameLevelManager* levelManager, SceneObject* source) override;
    std::string StringInfo() const override { return "Slider By Position"; }

    float TargetSliderPosition = 0.0f;
    int Direction = 0;
    float SpeedFactor = 0.0f;
    bool AllowTriggerIfSmallerThanTargetPosition = false;
    bool AllowTriggerIfBiggerThanTargetPosition = false;
    bool IsLockSwipe = false;

    static void Fields(FieldList<SlideByPositionEvent>& f) {
        f.Add("TargetSliderPosition", &SlideByPositionEvent::TargetSliderPosition)
            .Add("Direction", &SlideByPositionEvent::Direction)
            .Add("SpeedFactor", &SlideByPositionEvent::SpeedFactor)
            .Add("AllowTriggerIfSmallerThanTargetPosition", &SlideByPositionEvent::AllowTriggerIfSmallerThanTargetPosition)
            .Add("AllowTriggerIfBiggerThanTargetPosition", &SlideByPositionEvent::AllowTriggerIfBiggerThanTargetPosition)
            .Add("IsLockSwipe", &SlideByPositionEvent::IsLockSwipe);
    }
};

}  // namespace tako
