/*
 * Sets the swipe lock, then for a nonzero direction hands the slider target to the player input,
 * using the lookup, sign and sound helpers of SlideEventObject.
 */
#include "level/SlideByPositionEvent.h"

#include "level/SlideEventObject.h"
#include "player/PlayerInput.h"

namespace tako {

bool SlideByPositionEvent::Execute(GameLevelManager* levelManager, SceneObject* source) {
    (void)source;
    PlayerInput* input = SlideEventObject::InputOf(levelManager, *this);
    if (input == nullptr) {
        return false;
    }
    input->SetLockSwipe(IsLockSwipe);
    if (Direction != 0) {
        // Only the sign of Direction counts, so -3 is passed as -1; a SpeedFactor of 0 or less
        // becomes 2.
        input->StartOnSwipingByPosition(TargetSliderPosition, SlideEventObject::Sign(Direction),
                                        AllowTriggerIfSmallerThanTargetPosition,
                                        AllowTriggerIfBiggerThanTargetPosition,
                                        SpeedFactor > 0.0f ? SpeedFactor : DefaultSpeedFactor);
    }
    SlideEventObject::PlayStepSound(*this);
    return true;
}

}  // namespace tako
