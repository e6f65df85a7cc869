#pragma once

#include "platform/core/Component.h"

namespace tako {

// The level music that cross-fades between the two worlds (on the run-time object "SliderBGM"). Only the
// level-end fade request is here so far; the two sources and the fade itself belong to the audio module.
class SoundEvent_PlaySliderBGM : public Component {
    TAKO_COMPONENT(SoundEvent_PlaySliderBGM, Component)

public:
    // Asks for both sources to fade to `percentage` of their volume over `duration` seconds; the cross-fade
    // stays off until EndFadeOut().
    void FadeOutBgmSounds(float duration, float percentage) {
        fadeOut = true;
        _fadeDuration = duration;
        _fadePercentage = percentage;
    }
    void EndFadeOut() { fadeOut = false; }

    float FadeDuration() const { return _fadeDuration; }
    float FadePercentage() const { return _fadePercentage; }

    bool fadeOut = false;

private:
    float _fadeDuration = 0.0f;
    float _fadePercentage = 1.0f;
};

}  // namespace tako
