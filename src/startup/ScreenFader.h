#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "startup/AnimatedScreenFader.h"

namespace tako {

// The transitions a screen fader can play; each has an enter clip and an exit clip.
enum class FadeType : std::int32_t {
    SIDEFADE001 = 0,
    SIDEFADE002 = 1,
    CIRCLEFADE = 2,
    SIDEFADE_NOCONTINUE = 3,
    BLACKFADE = 4,
    BLACKFADE_NOCONTINUE = 5,
};

const std::vector<std::string>& FadeTypeNames();
// Animator state names of the clips played on entering and on leaving a scene.
const std::string& EnterClipName(FadeType type);
const std::string& ExitClipName(FadeType type);

// The game's transition screen: plays the clips of its enter and exit fade types. Its canvas group starts at
// `_startAlpha`, so a scene that begins behind the fader shows nothing before the enter clip runs.
class ScreenFader : public AnimatedScreenFader {
    TAKO_COMPONENT(ScreenFader, AnimatedScreenFader)

public:
    void Created() override;

    const std::string& EnterClip() const override { return EnterClipName(_enterFadeType); }
    const std::string& ExitClip() const override { return ExitClipName(_exitFadeType); }

    FadeType EnterFadeType() const { return _enterFadeType; }
    FadeType ExitFadeType() const { return _exitFadeType; }

    static void Fields(FieldList<ScreenFader>& f);

private:
    float _startAlpha = 1.0f;
    FadeType _enterFadeType = FadeType::SIDEFADE002;
    FadeType _exitFadeType = FadeType::SIDEFADE002;
};

}  // namespace tako
