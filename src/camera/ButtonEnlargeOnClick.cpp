/*
 * Animates a rectangle between two multiples of the size it had at Start. Pointer down and up call
 * Begin, which only notes the direction and starting multiplier; Update then moves the multiplier
 * each frame and Apply writes it to the rectangle. Until Start has recorded a size, Apply keeps
 * the multiplier but leaves the rectangle alone.
 */
#include "camera/ButtonEnlargeOnClick.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tako {

namespace {
// How close the multiplier must come to its end value before it snaps there.
constexpr float kSnap = 0.02f;
// The move takes 1 / kSpeed seconds.
constexpr float kSpeed = 10.0f;
}  // namespace

void ButtonEnlargeOnClick::Fields(FieldList<ButtonEnlargeOnClick>& f) {
    f.Add("rectTransformObject", &ButtonEnlargeOnClick::rectTransformObject)
        .Add("enlargeMul", &ButtonEnlargeOnClick::enlargeMul)
        .Add("EnlargeWidthHeight", &ButtonEnlargeOnClick::EnlargeWidthHeight)
        .Add("originalMul", &ButtonEnlargeOnClick::originalMul);
}

void ButtonEnlargeOnClick::Start() {
    if (const SceneObject* object = rectTransformObject.Get()) {
        _rectTransform = object->GetComponent<RectTransform>();
    } else if (const Image* image = GetComponentInChildren<Image>()) {
        _rectTransform = image->GetComponent<RectTransform>();
    }
    RectTransform* rect = _rectTransform.Get();
    if (rect == nullptr) {
        Log::Warning("ButtonEnlargeOnClick on \"" + Name() + "\" has no rectangle to enlarge");
        return;
    }
    // Apply multiplies these recorded values, not the current ones, so repeated presses do not add
    // up.
    originalSize = rect->Size();
    originalScale = rect->LocalScale();
    _recorded = true;
    _multiplier = originalMul;
}

void ButtonEnlargeOnClick::OnPointerDown(const PointerEventData& data) {
    (void)data;
    Begin(true);
}

void ButtonEnlargeOnClick::OnPointerUp(const PointerEventData& data) {
    (void)data;
    Begin(false);
}

void ButtonEnlargeOnClick::Begin(bool toEnlarged) {
    timer = 0.0f;
    changing = true;
    enlarge = toEnlarged;
    _from = _multiplier;
}

void ButtonEnlargeOnClick::Update() {
    if (!changing) {
        return;
    }
    // timer is the fraction of the move, not seconds: a frame of 0.02 s adds 0.2, which takes a
    // move from 1.0 to 1.15 to 1.03.
    timer += static_cast<float>(Time::Delta()) * kSpeed;
    const float to = enlarge ? enlargeMul : originalMul;
    float m = Lerp(_from, to, timer);
    // Setting the exact end value stops small remainders from lingering: 1.135 is 0.015 short of
    // 1.15, so it snaps and the move ends.
    if (std::fabs(m - to) < kSnap) {
        m = to;
        changing = false;
    }
    Apply(m);
}

void ButtonEnlargeOnClick::Disabled() {
    // The move is dropped and the resting size set at once, so the button does not come back half
    // grown when enabled again.
    changing = false;
    Apply(originalMul);
}

void ButtonEnlargeOnClick::Apply(float multiplier) {
    _multiplier = multiplier;
    RectTransform* rect = _rectTransform.Get();
    if (rect == nullptr || !_recorded) {
        return;
    }
    if (EnlargeWidthHeight) {
        rect->SetWidth(originalSize.x * multiplier);
        rect->SetHeight(originalSize.y * multiplier);
    } else {
        rect->SetLocalScale(originalScale * multiplier);
    }
}

}  // namespace tako
