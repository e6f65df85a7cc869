/*
 * Does 2D float arithmetic on small values passed by copy. The free operators return new vectors,
 * while the compound ones change their left side in place. Length, distance and approximate
 * equality all build on the squared length, and Lerp clamps t before handing it to LerpUnclamped.
 */
#pragma once

#include <cmath>
#include <iosfwd>

#include "platform/math/MathUtil.h"

namespace tako {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 One() { return {1.0f, 1.0f}; }
    static constexpr Vec2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vec2 Right() { return {1.0f, 0.0f}; }
    static constexpr Vec2 Left() { return {-1.0f, 0.0f}; }

    // Needs no square root, so it is the cheaper choice for comparing lengths.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero when the length is at most 1e-5.
    Vec2 Normalized() const;

    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Zero is not checked: by IEEE rules a zero s gives infinities or NaN.
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }

    // Exact component equality.
    constexpr bool operator==(const Vec2&) const = default;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }

// Positive when the vectors point broadly the same way, zero when perpendicular.
constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
// Component by component: (2, 3) and (4, 5) give (8, 15).
constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
// A t outside 0..1 runs past the ends: from 2 to 6 with t = 1.5 gives 8, where Lerp stops at 6.
constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Moves toward target by at most maxDistance; never passes it.
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);
// Squared distance below 1e-10.
constexpr bool ApproxEqual(Vec2 a, Vec2 b) { return (a - b).SqrMagnitude() < 1e-10f; }

std::ostream& operator<<(std::ostream& os, const Vec2& v);

}  // namespace tako
