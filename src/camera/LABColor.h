#pragma once

#include "platform/math/Color.h"

namespace tako {

// A colour in L*a*b* space, where interpolation follows perceived brightness and hue. The conversion
// linearises with the exponent 2.2 and encodes with 1/2.4, so a colour converted there and back comes out a
// little lighter (mid grey 0.5 becomes 0.53); black, white and the primaries come back as they were.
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
