#pragma once

#include <string_view>

#include "platform/anim/IAnimatable.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace tako {

class Canvas;
class RectTransform;

// Base of everything the UI draws. Graphics with RaycastTarget take part in hit testing. Clips drive the
// colour channels as "Color.r", "Color.g", "Color.b", "Color.a".
class Graphic : public Component, public IAnimatable {
    TAKO_COMPONENT(Graphic, Component)

public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // The object's transform as a RectTransform (null for an object made without one).
    RectTransform* GetRectTransform() const;
    // The nearest canvas at or above the object (null: not on a canvas, never drawn or hit).
    Canvas* NearestCanvas() const;

    bool SetAnimatedFloat(std::string_view property, float value) override;

    static void Fields(FieldList<Graphic>& f);

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace tako
