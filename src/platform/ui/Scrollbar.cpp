/*
 * Keeps a scroll position from 0 to 1 and turns it into anchors for the handle. The public setters
 * and dragging all end in Apply, which clamps, drops unchanged values, moves the linked scroll
 * view and then raises the event. UpdateHandle and OnDrag both work with the part of the bar the
 * handle leaves free, 1 - size. Setting a value does not itself move the handle; UpdateHandle
 * does.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/ScrollRect.h"

namespace tako {

void Scrollbar::Fields(FieldList<Scrollbar>& f) {
    f.Property("Value", &Scrollbar::Value, &Scrollbar::SetValueWithoutNotify);
    f.Property("Size", &Scrollbar::Size, &Scrollbar::SetSize);
    f.Enum("Direction", &Scrollbar::_direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    f.Add("HandleRect", &Scrollbar::_handleRect);
    f.Add("OnValueChanged", &Scrollbar::_onValueChanged);
}

void Scrollbar::Created() { _onValueChanged.Resolve("Scrollbar on \"" + Name() + "\""); }

void Scrollbar::SetValue(float value) { Apply(value, true, true); }

// Only the event is skipped; the linked scroll view still follows.
void Scrollbar::SetValueWithoutNotify(float value) { Apply(value, false, true); }

void Scrollbar::SetSize(float size) { _size = std::isnan(size) ? 0.0f : Clamp01(size); }

void Scrollbar::Apply(float value, bool notify, bool moveView) {
    // NaN becomes 0, since a stored NaN would compare unequal even to itself and defeat the check
    // below.
    const float clamped = std::isnan(value) ? 0.0f : Clamp01(value);
    if (clamped == _value) {
        return;
    }
    // Stored before the calls below, so the view and the listeners read the new value, and setting
    // the same value again from there returns early.
    _value = clamped;
    if (moveView) {
        if (ScrollRect* view = _view.Get()) {
            view->FollowScrollbar(*this);
        }
    }
    if (notify) {
        _onValueChanged.Invoke(_value, "Scrollbar on \"" + Name() + "\"");
    }
}

void Scrollbar::UpdateHandle() const {
    RectTransform* handle = _handleRect.Get();
    if (handle == nullptr) {
        return;
    }
    const bool vertical = _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
    const bool reversed = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    // With size 0.2 and value 0.5 the handle spans 0.4 to 0.6; at value 1 it spans 0.8 to 1, so it
    // stays inside the bar.
    const float start = (reversed ? 1.0f - _value : _value) * (1.0f - _size);
    Vec2 min = handle->AnchorMin();
    Vec2 max = handle->AnchorMax();
    if (vertical) {
        min = Vec2{0.0f, start};
        max = Vec2{1.0f, start + _size};
    } else {
        min = Vec2{start, 0.0f};
        max = Vec2{start + _size, 1.0f};
    }
    handle->SetAnchors(min, max);
}

void Scrollbar::OnDrag(const PointerEventData& data) {
    if (!IsInteractable()) {
        return;
    }
    const RectTransform* own = RectOf(Owner());
    if (own == nullptr) {
        return;
    }
    const ScreenRect rect = own->WorldRect();
    const bool vertical = _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
    const bool reversed = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    // The handle's travel in pixels: a 200 pixel bar with size 0.2 leaves 160, so dragging 16
    // pixels changes the value by 0.1. A handle that fills the bar has no travel and would divide
    // by zero.
    const float length = (vertical ? rect.height : rect.width) * (1.0f - _size);
    if (length <= 0.0f) {
        return;
    }
    const float delta = (vertical ? data.Delta.y : data.Delta.x) / length;
    SetValue(_value + (reversed ? -delta : delta));
}

}  // namespace tako
