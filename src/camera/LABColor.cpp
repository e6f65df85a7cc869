/*
 * Converts colours between gamma-encoded RGB and L*a*b*, passing through linear RGB and XYZ on the
 * way. FromColor applies Linearise, a matrix and F in that order, and ToColor goes back through G,
 * the inverse matrix and Encode. Alpha has no place in L*a*b*, so a caller that needs it must keep
 * it aside.
 */
#include "camera/LABColor.h"

#include <algorithm>
#include <cmath>

namespace tako {

namespace {

float Linearise(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.2f); }
float Encode(float c) { return c > 0.0031308f ? 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f : 12.92f * c; }
float F(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }
// Below f = 6/29 the inverse of F's straight part, slope 3 (6/29)^2, so that G meets the cube at 6/29.
float G(float f) { return f > 0.2068966f ? f * f * f : (f - 16.0f / 116.0f) * 0.12841855f; }

}  // namespace

LABColor LABColor::FromColor(Color c) {
    const float r = Linearise(c.r);
    const float g = Linearise(c.g);
    const float b = Linearise(c.b);
    // Each row of the matrix sums to its clamp limit (0.4124 + 0.3576 + 0.1805 = 0.9505), so
    // dividing by it turns white into 1, 1, 1 and gives L = 100, A = B = 0.
    const float x = std::clamp(0.4124f * r + 0.3576f * g + 0.1805f * b, 0.0f, 0.9505f) / 0.9505f;
    const float y = std::clamp(0.2126f * r + 0.7152f * g + 0.0722f * b, 0.0f, 1.0f);
    const float z = std::clamp(0.0193f * r + 0.1192f * g + 0.9505f * b, 0.0f, 1.089f) / 1.089f;
    return LABColor{116.0f * F(y) - 16.0f, 500.0f * (F(x) - F(y)), 200.0f * (F(y) - F(z))};
}

Color LABColor::ToColor(LABColor lab) {
    const float fy = (lab.L + 16.0f) / 116.0f;
    const float fx = fy + lab.A / 500.0f;
    const float fz = fy - lab.B / 200.0f;
    const float x = 0.9505f * G(fx);
    const float y = G(fy);
    const float z = 1.089f * G(fz);
    const float r = 3.2410f * x - 1.5374f * y - 0.4986f * z;
    const float g = -0.9692f * x + 1.8760f * y + 0.0416f * z;
    const float b = 0.0556f * x - 0.2040f * y + 1.0570f * z;
    // A blend can lie outside the RGB range and give a negative linear channel. Encode takes its
    // straight part for those, so pow gets no negative base, and max then lifts the result to 0.
    return Color{std::max(0.0f, Encode(r)), std::max(0.0f, Encode(g)), std::max(0.0f, Encode(b)), 1.0f};
}

LABColor LABColor::Lerp(LABColor a, LABColor b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return LABColor{a.L + (b.L - a.L) * t, a.A + (b.A - a.A) * t, a.B + (b.B - a.B) * t};
}

}  // namespace tako
