/*
 * Turns anchors, pivot, offset and size delta into rectangles on screen. ComputeFrame climbs
 * through ParentFrame until it meets a root canvas or an object without a rectangle above it, then
 * combines scales and origins on the way back down. SyncTransform writes the outcome to the
 * Transform and remembers it in _syncedLocal, the baseline by which AnchoredPosition recognises a
 * move made from outside.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLookup.h"

namespace tako {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::Fields(FieldList<RectTransform>& f) {
    f.Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
    f.Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
    f.Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
    f.Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
    f.Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
}

Vec2 RectTransform::AnchoredPosition() const {
    // Before the first sync there is no baseline to compare with. Afterwards the outside move is
    // added: stored x 10, synced local x 50 and current local x 53 give 13.
    if (!_synced) {
        return _anchoredPosition;
    }
    const Vec3 local = LocalPosition();
    return _anchoredPosition + Vec2{local.x - _syncedLocal.x, local.y - _syncedLocal.y};
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    _anchoredPosition = value;
    if (_synced) {
        // Forget moves made through Transform: the new value replaces them.
        _syncedLocal = LocalPosition();
    }
}

bool RectTransform::IsRootCanvas() const {
    const Canvas* canvas = FirstOf<Canvas>(Owner());
    return canvas != nullptr && canvas->IsRootCanvas();
}

RectTransform::Frame RectTransform::ParentFrame(Vec2& parentMin) const {
    const SceneObject* parent = Owner().Parent();
    const RectTransform* parentRect = parent != nullptr ? RectOf(*parent) : nullptr;
    if (parentRect == nullptr) {
        // Not under a UI rectangle: the screen in pixels.
        const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        parentMin = Vec2::Zero();
        return Frame{Vec2::Zero(), Vec2::One(), screen};
    }
    Frame frame = parentRect->ComputeFrame();
    // The parent's bottom-left corner relative to its pivot: a 200 by 100 parent with pivot (0.5,
    // 0.5) gives (-100, -50). In the screen case above it is zero, because pixels are counted from
    // that corner.
    parentMin = -Mul(frame.size, parentRect->_pivot);
    return frame;
}

Vec2 RectTransform::LayoutLocalPosition(const Frame& parent, Vec2 parentMin) const {
    // The anchor point lies inside the anchor span at the pivot's own fraction. For a parent 200
    // wide with pivot 0.5, both anchors at 1 and an offset of -20, the result is -100 + 200 - 20 =
    // 80 units right of the parent's pivot.
    const Vec2 anchorPoint{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                           _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return parentMin + Mul(anchorPoint, parent.size) + AnchoredPosition();
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    if (IsRootCanvas()) {
        const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        const float scale = FirstOf<Canvas>(Owner())->ScaleFactor();
        // A root canvas ignores its anchors and offset. Its size is in canvas units, so a screen
        // 1920 pixels wide at scale 2 is 960 units wide; the scale factor must not be zero.
        return Frame{Mul(screen, _pivot), Vec2{scale, scale}, screen / scale};
    }
    Vec2 parentMin;
    const Frame parent = ParentFrame(parentMin);
    // With equal anchors the size delta is the size itself. With anchors 0 and 1 in a parent 200
    // wide, a delta of -20 gives 180.
    const Vec2 size = Mul(parent.size, _anchorMax - _anchorMin) + _sizeDelta;
    const Vec2 local = LayoutLocalPosition(parent, parentMin);
    const Vec3 localScale = LocalScale();
    return Frame{parent.origin + Mul(parent.scale, local), Mul(parent.scale, Vec2{localScale.x, localScale.y}), size};
}

Vec2 RectTransform::Size() const {
    if (IsRootCanvas()) {
        return ComputeFrame().size;
    }
    Vec2 parentMin;
    const Frame parent = ParentFrame(parentMin);
    return Mul(parent.size, _anchorMax - _anchorMin) + _sizeDelta;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 parentMin;
    const Frame parent = ParentFrame(parentMin);
    if (axis == Axis::Horizontal) {
        // Solves the size formula for the delta: a wanted width of 150 under a parent of 200 with
        // anchors 0 and 1 stores -50.
        _sizeDelta.x = size - parent.size.x * (_anchorMax.x - _anchorMin.x);
    } else {
        _sizeDelta.y = size - parent.size.y * (_anchorMax.y - _anchorMin.y);
    }
}

ScreenRect RectTransform::LocalRect() const {
    const Vec2 size = Size();
    const Vec2 min = -Mul(size, _pivot);
    return ScreenRect{min.x, min.y, size.x, size.y};
}

ScreenRect RectTransform::WorldRect() const {
    const Frame frame = ComputeFrame();
    const Vec2 a = frame.origin - Mul(frame.scale, Mul(frame.size, _pivot));
    const Vec2 b = frame.origin + Mul(frame.scale, Mul(frame.size, Vec2::One() - _pivot));
    // A negative scale mirrors the rectangle; keep min below max.
    return ScreenRect::FromMinMax(Vec2{std::min(a.x, b.x), std::min(a.y, b.y)},
                                  Vec2{std::max(a.x, b.x), std::max(a.y, b.y)});
}

Vec2 RectTransform::WorldScale() const { return ComputeFrame().scale; }

Vec2 RectTransform::WorldPivot() const { return ComputeFrame().origin; }

void RectTransform::SyncTransform() {
    const Vec3 current = LocalPosition();
    if (_synced && !(current == _syncedLocal)) {
        // An outside move is folded into the stored offset before the layout is computed,
        // otherwise the target below would put the object back.
        _anchoredPosition += Vec2{current.x - _syncedLocal.x, current.y - _syncedLocal.y};
    }
    Vec3 target = current;
    if (IsRootCanvas()) {
        const Frame frame = ComputeFrame();
        target = Vec3{frame.origin.x, frame.origin.y, current.z};
        const Vec3 scale{frame.scale.x, frame.scale.y, frame.scale.x};
        if (!(LocalScale() == scale)) {
            SetLocalScale(scale);
        }
    } else {
        Vec2 parentMin;
        const Frame parent = ParentFrame(parentMin);
        // _syncedLocal still holds the old baseline here, so AnchoredPosition would add the move
        // folded in above a second time.
        _synced = false;  // the layout position below uses the stored anchored position only
        const Vec2 local = LayoutLocalPosition(parent, parentMin);
        target = Vec3{local.x, local.y, current.z};
        if (Owner().Parent() == nullptr || RectOf(*Owner().Parent()) == nullptr) {
            // Under a plain transform the rectangle is in screen pixels; keep the local position as it is.
            target = current;
        }
    }
    if (!(current == target)) {
        SetLocalPosition(target);
    }
    // The baseline is read back from the Transform, so the next comparison is with the value it
    // really holds.
    _syncedLocal = LocalPosition();
    _synced = true;
}

RectTransform* RectOf(const SceneObject& object) {
    Transform& t = object.GetTransform();
    // The type is checked before the static cast, so an object with a plain Transform gives null.
    return t.GetTypeInfo().IsA(RectTransform::StaticTypeInfo()) ? static_cast<RectTransform*>(&t) : nullptr;
}

}  // namespace tako
