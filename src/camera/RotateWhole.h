#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class Transform;

// Turns its object and `other` together by a quarter turn about the world's vertical: both take this object's
// angles with 90 degrees added (Clockwise) or taken away (AntiClockwise). Setting a switch does one turn at the
// next frame and clears the switch.
class RotateWhole : public Component {
    TAKO_COMPONENT(RotateWhole, Component)

public:
    static constexpr float kQuarterTurn = 90.0f;

    static void Fields(FieldList<RotateWhole>& f);

    void Update() override;

    Ref<Transform> other;
    bool Clockwise = false;
    bool AntiClockwise = false;

private:
    void Turn(float degrees);
};

}  // namespace tako
