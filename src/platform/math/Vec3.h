#pragma once

#include <cmath>
#include <iosfwd>

#include "platform/math/MathUtil.h"
#include "platform/math/Vec2.h"

namespace tako {

// World axes: x right, y up, z forward (left-handed).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    constexpr explicit Vec3(Vec2 v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}

    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero when the length is at most 1e-5.
    Vec3 Normalized() const;
    constexpr Vec2 XY() const { return {x, y}; }

    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    // Exact component equality (two infinite targets compare equal).
    constexpr bool operator==(const Vec3&) const = default;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }

constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Moves toward target by at most maxDistance; never passes it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
// v projected onto the line along onNormal; zero when onNormal is (near) zero.
Vec3 Project(Vec3 v, Vec3 onNormal);
// v with its component along planeNormal removed; v itself when the normal is (near) zero.
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
// Unsigned angle between two directions in degrees; 0 when either is (near) zero.
float AngleBetween(Vec3 from, Vec3 to);
// Squared distance below 1e-10.
constexpr bool ApproxEqual(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

std::ostream& operator<<(std::ostream& os, const Vec3& v);

}  // namespace tako
