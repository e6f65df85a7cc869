/*
 * Passes fade and switch-on requests to the AudioManager, and does nothing while the audioManager
 * reference is empty.
 */
#include "audio/SoundEvent_FadeBGM.h"

#include "audio/AudioManager.h"

namespace tako {

void SoundEvent_FadeBGM::FadeOutBGM() {
    if (AudioManager* manager = audioManager.Get()) manager->FadeOutBGM(duration);
}

void SoundEvent_FadeBGM::TurnOnGM() {
    if (AudioManager* manager = audioManager.Get()) manager->TurnOnBGM();
}

}  // namespace tako
