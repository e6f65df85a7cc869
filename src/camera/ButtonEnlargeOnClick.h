#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/ui/PointerHandlers.h"

namespace tako {

class RectTransform;
class SceneObject;

// Makes a pressed button swell to enlargeMul times its size and shrink back when released, over about a tenth
// of a second each way. It scales the rectangle of rectTransformObject, or else that of the first image on its
// object or below; EnlargeWidthHeight changes the rectangle's width and height instead of its scale (for
// layouts that must make room).
class ButtonEnlargeOnClick : public Component, public IPointerDown, public IPointerUp {
    TAKO_COMPONENT(ButtonEnlargeOnClick, Component)

public:
    static void Fields(FieldList<ButtonEnlargeOnClick>& f);

    void Start() override;
    void Update() override;
    void Disabled() override;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    RectTransform* Target() const { return _rectTransform.Get(); }
    // The size (or scale) now, as a multiple of the recorded one.
    float Multiplier() const { return _multiplier; }
    bool IsChanging() const { return changing; }

    Ref<SceneObject> rectTransformObject;
    float enlargeMul = 1.15f;
    bool EnlargeWidthHeight = false;
    float originalMul = 1.0f;

private:
    // Starts a move toward enlargeMul (enlarge) or originalMul from where the button is now, so a release
    // before the button is fully grown shrinks it from its present size.
    void Begin(bool toEnlarged);
    void Apply(float multiplier);

    Ref<RectTransform> _rectTransform;
    Vec3 originalScale = Vec3::One();
    Vec2 originalSize;
    bool _recorded = false;
    bool changing = false;
    bool enlarge = false;
    float timer = 0.0f;
    float _from = 1.0f;
    float _multiplier = 1.0f;
};

}  // namespace tako
