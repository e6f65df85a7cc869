/*
 * Turns a screen size into a canvas scale, either a constant or a blend of the width and height
 * ratios, and falls back to 1 whenever the result could not be used as a divisor.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/math/MathUtil.h"

namespace tako {

void CanvasScaler::Fields(FieldList<CanvasScaler>& f) {
    f.Enum("UiScaleMode", &CanvasScaler::_mode, {"ConstantPixelSize", "ScaleWithScreenSize"});
    f.Add("ScaleFactor", &CanvasScaler::_scaleFactor);
    f.Add("ReferenceResolution", &CanvasScaler::_referenceResolution);
    f.Add("MatchWidthOrHeight", &CanvasScaler::_match);
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    float scale = _scaleFactor;
    if (_mode == ScaleMode::ScaleWithScreenSize) {
        // Sizes of zero or less have no usable ratio or logarithm.
        if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screenWidth <= 0 || screenHeight <= 0) {
            return 1.0f;
        }
        const float logWidth = std::log2(static_cast<float>(screenWidth) / _referenceResolution.x);
        const float logHeight = std::log2(static_cast<float>(screenHeight) / _referenceResolution.y);
        const float match = Clamp01(_match);
        // With a reference of 800x600, a 1600x600 screen has logs 1 and 0; a match of 0.5 gives
        // 2^0.5, about 1.41.
        scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // This also catches a constant factor that is zero, negative or NaN.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

}  // namespace tako
