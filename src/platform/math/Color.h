/*
 * Defines a plain four-float colour value with named constants, conversions to and from Vec4, and
 * component-wise arithmetic. The operators and blends treat alpha like the other channels, and
 * nothing here forces a result back into [0, 1], so callers that need that range must clamp for
 * themselves.
 */
#pragma once

#include <iosfwd>

#include "platform/math/MathUtil.h"
#include "platform/math/Vec4.h"

namespace tako {

// RGBA colour, components in [0, 1] as authored (gamma-encoded; no conversion is applied).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // A default-constructed colour is transparent black, equal to Clear(), whereas the constructor
    // taking three components yields an opaque colour.
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Green is 235/255 and blue is 4/255, so this differs from pure (1, 1, 0).
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Grey() { return Gray(); }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // 0.299 R + 0.587 G + 0.114 B.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha takes no part in the comparison.
    constexpr float MaxColorComponent() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }
    constexpr Vec4 ToVec4() const { return {r, g, b, a}; }
    static constexpr Color FromVec4(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false and no change on a malformed text.
    static bool TryParseHex(const char* text, Color& out);

    // Compares the floats exactly, so colours that differ only by rounding are unequal.
    constexpr bool operator==(const Color&) const = default;
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Scales alpha as well: White() * 0.5f is half-transparent grey, not opaque grey.
constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, Color x) { return x * s; }
constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }

// A t outside [0, 1] extrapolates: from Black() to White(), t = 2 gives (2, 2, 2, 1).
constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Clamp01(t)); }

std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace tako
