#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class AudioManager;

// Fades the scene's music out (the manager's and the level music) when asked: at once when its SoundEvent
// says StartFadeImmediately, or from an authored binding. Added by a SoundEvent.
class SoundEvent_FadeBGM : public Component {
    TAKO_COMPONENT(SoundEvent_FadeBGM, Component)

public:
    Ref<AudioManager> audioManager;
    float duration = 1.0f;

    // The manager's fade over `duration`.
    void FadeOutBGM();
    // The manager's TurnOnBGM.
    void TurnOnGM();
    // Does nothing: music comes back through TurnOnGM.
    void FadeInBGM() {}
};

}  // namespace tako
