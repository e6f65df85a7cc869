#pragma once

#include <iosfwd>

#include "platform/math/Vec3.h"

namespace tako {

// Unit quaternion for rotations. Angles at this API are degrees. There is deliberately no operator==:
// q and -q are the same turn, so compare with SameRotation or Angle.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Rotation about z first, then x, then y (q = qy * qx * qz); computed in double.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation of angleDeg about axis (normalised here); identity for a (near) zero axis.
    static Quat AngleAxis(float angleDeg, Vec3 axis);
    // Forwarders to the free functions below.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat FromTo(Vec3 from, Vec3 to);
    static Quat Slerp(Quat a, Quat b, float t);
    static Quat SlerpUnclamped(Quat a, Quat b, float t);
    // Normalised linear interpolation along the shortest path; t clamped.
    static Quat Lerp(Quat a, Quat b, float t);
    static Quat LerpUnclamped(Quat a, Quat b, float t);

    // Euler angles in degrees, each in [-0.0057, 359.9943].
    Vec3 EulerAngles() const;
    Quat Normalized() const;
    // The angle (degrees) and unit axis of this rotation.
    void ToAngleAxis(float& angleDeg, Vec3& axis) const;
};

constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Composition: (a * b) applies b first, then a.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q.
constexpr Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

// Conjugate divided by the squared norm.
Quat Inverse(Quat q);

// |forward| <= 1e-5: identity and a platform warning. forward parallel to up, or up zero: FromTo(+z, forward).
// Otherwise the rotation whose columns are (right, up', forward) with right = normalised(up x forward).
Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
// Shortest arc from one direction to another. Opposite directions: 180 degrees about from x (1,0,0), or
// from x (0,1,0) when the first is shorter than 1e-5.
Quat FromTo(Vec3 from, Vec3 to);
// Spherical interpolation along the shortest path; t clamped; nlerp when the ends are within dot 0.9995.
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
inline Quat Lerp(Quat a, Quat b, float t) { return Quat::Lerp(a, b, t); }
inline Quat LerpUnclamped(Quat a, Quat b, float t) { return Quat::LerpUnclamped(a, b, t); }
// Angle in degrees between two rotations; 0 when |dot| > 1 - 1e-6.
float Angle(Quat a, Quat b);
// dot(a, b) > 1 - 1e-6; q and -q are not the same here.
constexpr bool SameRotation(Quat a, Quat b) { return Dot(a, b) > 1.0f - 1e-6f; }
// Turns from toward to by at most maxDegrees.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

inline Quat Quat::LookRotation(Vec3 forward, Vec3 up) { return tako::LookRotation(forward, up); }
inline Quat Quat::FromTo(Vec3 from, Vec3 to) { return tako::FromTo(from, to); }
inline Quat Quat::Slerp(Quat a, Quat b, float t) { return tako::Slerp(a, b, t); }
inline Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) { return tako::SlerpUnclamped(a, b, t); }

std::ostream& operator<<(std::ostream& os, const Quat& q);

}  // namespace tako
