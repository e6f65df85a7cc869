#pragma once

#include "platform/core/Component.h"

namespace tako {

// Spins its object on the spot: one degree about its own up axis every frame.
class RotateOnTheSpot : public Component {
    TAKO_COMPONENT(RotateOnTheSpot, Component)

public:
    static constexpr float kDegreesPerFrame = 1.0f;

    void Update() override;
};

}  // namespace tako
