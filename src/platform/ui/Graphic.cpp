/*
 * Links a graphic to the rectangle and canvas it is drawn in, and lets clips write single colour
 * channels straight into the colour that GetColor returns.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"

namespace tako {

void Graphic::Fields(FieldList<Graphic>& f) {
    f.Property("Color", &Graphic::GetColor, &Graphic::SetColor);
    f.Property("RaycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
}

RectTransform* Graphic::GetRectTransform() const { return RectOf(Owner()); }

Canvas* Graphic::NearestCanvas() const { return Owner().GetComponentInParent<Canvas>(true); }

bool Graphic::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "Color.r") {
        _color.r = value;
    } else if (property == "Color.g") {
        _color.g = value;
    } else if (property == "Color.b") {
        _color.b = value;
    } else if (property == "Color.a") {
        _color.a = value;
    } else {
        // An unknown name leaves the colour untouched and reports false. A recognised channel is
        // stored as given, without clamping.
        return false;
    }
    return true;
}

}  // namespace tako
