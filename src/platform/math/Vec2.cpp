/*
 * Normalises, steps and prints 2D vectors.
 */
#include "platform/math/Vec2.h"

#include <ostream>

namespace tako {

Vec2 Vec2::Normalized() const {
    const float length = Magnitude();
    return length > 1e-5f ? *this / length : Vec2::Zero();
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
    const Vec2 delta = target - current;
    const float distance = delta.Magnitude();
    // The separate zero test matters when maxDistance is negative: equal points would otherwise
    // reach the division below.
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    // From (0, 0) towards (10, 0) by 3: (3, 0).
    return current + delta / distance * maxDistance;
}

std::ostream& operator<<(std::ostream& os, const Vec2& v) { return os << '(' << v.x << ", " << v.y << ')'; }

}  // namespace tako
