/*
 * A plain four-float value type whose arithmetic works component by component and returns new
 * values, while the compound operators change the object in place. Lengths all derive from
 * SqrMagnitude, which stays constexpr because it needs no square root. A default-constructed
 * vector is all zero.
 */
#pragma once

#include <cmath>
#include <iosfwd>

#include "platform/math/MathUtil.h"
#include "platform/math/Vec3.h"

namespace tako {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    // Explicit, so a Vec3 does not silently become a Vec4 with w = 0.
    constexpr explicit Vec4(Vec3 v, float wValue = 0.0f) : x(v.x), y(v.y), z(v.z), w(wValue) {}

    static constexpr Vec4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vec4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero when the length is at most 1e-5.
    Vec4 Normalized() const;
    constexpr Vec3 XYZ() const { return {x, y, z}; }

    // Any index other than 0, 1 or 2 selects w, so callers must keep to 0..3.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr Vec4& operator+=(Vec4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vec4& operator-=(Vec4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vec4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    // Zero is not checked: s = 0 gives infinities or NaN, which is why Normalized tests the length
    // first.
    constexpr Vec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    // Exact comparison: a vector holding NaN is not equal even to itself. Use ApproxEqual for
    // computed values.
    constexpr bool operator==(const Vec4&) const = default;
};

constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vec4 operator-(Vec4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vec4 operator*(float s, Vec4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vec4 operator/(Vec4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }

constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Distance(Vec4 a, Vec4 b) { return (a - b).Magnitude(); }
constexpr Vec4 Scale(Vec4 a, Vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
// A t outside 0..1 extrapolates: from 2 to 6 with t = 1.5 gives 2 + 4 * 1.5 = 8.
constexpr Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
constexpr Vec4 Lerp(Vec4 a, Vec4 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec4 MoveTowards(Vec4 current, Vec4 target, float maxDistance);
// Compares squared lengths to avoid the root, so 1e-10 means a distance of 1e-5. The tolerance is
// absolute: from 128 up, neighbouring floats are already further apart than that.
constexpr bool ApproxEqual(Vec4 a, Vec4 b) { return (a - b).SqrMagnitude() < 1e-10f; }

std::ostream& operator<<(std::ostream& os, const Vec4& v);

}  // namespace tako
