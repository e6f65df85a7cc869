/*
 * Holds the Vec4 operations that guard a division by length, and the stream output as (x, y, z,
 * w).
 */
#include "platform/math/Vec4.h"

#include <ostream>

namespace tako {

Vec4 Vec4::Normalized() const {
    const float length = Magnitude();
    return length > 1e-5f ? *this / length : Vec4::Zero();
}

Vec4 MoveTowards(Vec4 current, Vec4 target, float maxDistance) {
    const Vec4 delta = target - current;
    const float distance = delta.Magnitude();
    // The zero test matters for a negative maxDistance: 0 <= -1 fails, and the step below would
    // then divide 0 by 0.
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistance;
}

std::ostream& operator<<(std::ostream& os, const Vec4& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace tako
