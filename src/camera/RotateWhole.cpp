/*
 * Turns two objects to one shared orientation when a switch is set. Update picks the sign of the
 * quarter turn, and Turn applies it to this object and, if present, its partner.
 */
#include "camera/RotateWhole.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace tako {

void RotateWhole::Fields(FieldList<RotateWhole>& f) {
    f.Add("other", &RotateWhole::other)
        .Add("Clockwise", &RotateWhole::Clockwise)
        .Add("AntiClockwise", &RotateWhole::AntiClockwise);
}

void RotateWhole::Update() {
    if (Clockwise) {
        Turn(kQuarterTurn);
        Clockwise = false;
    }
    if (AntiClockwise) {
        Turn(-kQuarterTurn);
        AntiClockwise = false;
    }
}

void RotateWhole::Turn(float degrees) {
    Transform& own = GetTransform();
    // The partner's own angles are not read: with this object at y = 30 and the partner at 200, a
    // clockwise turn leaves both at 120.
    Vec3 euler = own.EulerAngles();
    euler.y += degrees;
    if (Transform* partner = other.Get()) {
        partner->SetEulerAngles(euler);
    }
    own.SetEulerAngles(euler);
}

}  // namespace tako
