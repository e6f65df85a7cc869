#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace tako {

// Turns its object about its local y axis as the player drags across the screen: a drag over the whole
// screen's width turns it by 100 degrees. On phones the first touch drives it; on mouse platforms a drag with
// the left button held.
class Rotate : public Component {
    TAKO_COMPONENT(Rotate, Component)

public:
    // Degrees per drag across the whole screen width.
    static constexpr float kDegreesPerScreenWidth = 100.0f;

    void Start() override;
    void Update() override;

private:
    // This frame's horizontal drag in pixels (0 without one).
    float HorizontalDrag();

    bool _readsTouches = true;
    bool _mouseWasHeld = false;
    Vec2 _lastMouse;
};

}  // namespace tako
