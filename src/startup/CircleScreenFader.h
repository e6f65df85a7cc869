#pragma once

#include <string>

#include "startup/AnimatedScreenFader.h"

namespace tako {

// A transition screen that always plays the circle clips: "C_CircleFadeOut" on entering a scene,
// "C_CircleFadeIn" on leaving it.
class CircleScreenFader : public AnimatedScreenFader {
    TAKO_COMPONENT(CircleScreenFader, AnimatedScreenFader)

public:
    const std::string& EnterClip() const override;
    const std::string& ExitClip() const override;
};

}  // namespace tako
