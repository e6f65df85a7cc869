/*
 * Keeps the fill amount within 0 to 1 whether it comes from a field, a caller or a clip, since all
 * three paths go through SetFillAmount.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/render/Sprite.h"

namespace tako {

void Image::Fields(FieldList<Image>& f) {
    f.Add("Sprite", &Image::_sprite);
    f.Enum("Type", &Image::_type, {"Simple", "Sliced", "Tiled", "Filled"});
    f.Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount);
    f.Enum("FillMethod", &Image::_fillMethod, {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
    f.Add("FillOrigin", &Image::_fillOrigin);
    f.Add("FillClockwise", &Image::_fillClockwise);
    f.Add("PreserveAspect", &Image::_preserveAspect);
}

// NaN is caught before the clamp, because comparisons with it are false; it becomes 0. An amount
// of 1.7 is stored as 1.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount); }

bool Image::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "FillAmount") {
        SetFillAmount(value);
        return true;
    }
    return Graphic::SetAnimatedFloat(property, value);
}

}  // namespace tako
