#pragma once

#include "platform/math/Color.h"

namespace tako {

// A colour in L*a*b* space, where interpolation follows perceived brightness and hue.
struct LABColor {
    float L = 0.0f;
    float A = 0.0f;
    float B = 0.0f;

    static LABColor FromColor(Color c);
    // Alpha is 1; channels are raised to at least 0.
    static Color ToColor(LABColor lab);
    // Each of L, A, B separately, t clamped to [0, 1].
    static LABColor Lerp(LABColor a, LABColor b, float t);
};

}  // namespace tako
