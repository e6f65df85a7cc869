/*
 * Holds the 3D vector operations that need a square root, a near-zero guard or a stream;
 * degenerate input gives a defined result instead of NaN.
 */
#include "platform/math/Vec3.h"

#include <cmath>
#include <ostream>

namespace tako {

Vec3 Vec3::Normalized() const {
    const float length = Magnitude();
    return length > 1e-5f ? *this / length : Vec3::Zero();
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 delta = target - current;
    const float distance = delta.Magnitude();
    // Testing zero separately covers equal points with a negative maxDistance.
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistance;
}

Vec3 Project(Vec3 v, Vec3 onNormal) {
    const float sqr = Dot(onNormal, onNormal);
    if (sqr < 1e-15f) {
        return Vec3::Zero();
    }
    // Dividing by the squared length lets onNormal have other lengths than 1: (3, 4, 0) onto (2,
    // 0, 0) is 6 / 4 = 1.5 times it, (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    const float sqr = Dot(planeNormal, planeNormal);
    if (sqr < 1e-15f) {
        return v;
    }
    return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

float AngleBetween(Vec3 from, Vec3 to) {
    // Multiplied in double, as the product of two squares could leave float's range.
    const double denominator = std::sqrt(double(from.SqrMagnitude()) * double(to.SqrMagnitude()));
    if (denominator < 1e-15) {
        return 0.0f;
    }
    double cosine = double(Dot(from, to)) / denominator;
    // Rounding can push the cosine just past ±1, where acos returns NaN.
    cosine = cosine < -1.0 ? -1.0 : (cosine > 1.0 ? 1.0 : cosine);
    return static_cast<float>(std::acos(cosine) * (180.0 / 3.14159265358979323846));
}

std::ostream& operator<<(std::ostream& os, const Vec3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace tako
