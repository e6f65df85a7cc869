/*
 * Applies the swipe lock, starts a timed swipe if a direction is given, then plays the step's
 * sound. The lookup and sound helpers take the step as a parameter, so other step kinds can share
 * them.
 */
#include "level/SlideEventObject.h"

#include "audio/SoundEventDirect.h"
#include "level/GameLevelManager.h"
#include "platform/io/Log.h"
#include "player/PlayerInput.h"

namespace tako {

PlayerInput* SlideEventObject::InputOf(GameLevelManager* levelManager, const Component& step) {
    PlayerInput* input = levelManager != nullptr ? levelManager->PlayerInput() : nullptr;
    if (input == nullptr) {
        Log::Error("Event step \"" + step.Name() + "\" finds no player input; skipped");
    }
    return input;
}

void SlideEventObject::PlayStepSound(const Component& step) {
    if (SoundEventDirect* sound = step.GetComponent<SoundEventDirect>()) {
        sound->PlaySound(SoundEventDirect::EventType::Sound1);
    }
}

bool SlideEventObject::Execute(GameLevelManager* levelManager, SceneObject* source) {
    (void)source;
    PlayerInput* input = InputOf(levelManager, *this);
    if (input == nullptr) {
        return false;
    }
    input->SetLockSwipe(IsLockSwipe);
    if (Direction != 0) {
        // Direction gives only the sign: -3 with a SliderSpeed of 2 passes -2. A negative
        // SliderSpeed would reverse the turn.
        input->StartOnSwipingByTime(SlideTime, Sign(Direction) * SliderSpeed);
    }
    PlayStepSound(*this);
    return true;
}

}  // namespace tako
