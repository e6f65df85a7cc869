/*
 * Keeps two normalized positions as the scroll state and moves the content to match them. Drags
 * and setters change _position and pass it on to the linked bar; UpdateLayout then measures
 * content and viewport on screen and shifts the content by the remaining gap. In the other
 * direction, LinkBars stores this object in each bar's _view, and FollowScrollbar takes over the
 * bar's value.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/Scrollbar.h"

namespace tako {

namespace {
// A NaN kept in _position would spread through UpdateLayout into the content's anchored position.
float Clean(float v) { return std::isnan(v) ? 0.0f : Clamp01(v); }

// Screen pixels per unit of the content's anchored position.
Vec2 ParentScale(const RectTransform& rect) {
    // The anchored position is in the parent's units, so the content's own local scale is left
    // out. Without a parent rectangle those units are already pixels.
    const SceneObject* parent = rect.Owner().Parent();
    const RectTransform* parentRect = parent != nullptr ? RectOf(*parent) : nullptr;
    return parentRect != nullptr ? parentRect->WorldScale() : Vec2::One();
}
}  // namespace

void ScrollRect::Fields(FieldList<ScrollRect>& f) {
    f.Add("Content", &ScrollRect::_content);
    f.Add("Viewport", &ScrollRect::_viewport);
    f.Add("Horizontal", &ScrollRect::_horizontal);
    f.Add("Vertical", &ScrollRect::_vertical);
    f.Add("VerticalScrollbar", &ScrollRect::_verticalScrollbar);
    f.Add("HorizontalScrollbar", &ScrollRect::_horizontalScrollbar);
}

void ScrollRect::Created() { LinkBars(); }

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) {
        return v;
    }
    return RectOf(Owner());
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    _verticalScrollbar = bar;
    LinkBars();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    _horizontalScrollbar = bar;
    LinkBars();
}

void ScrollRect::LinkBars() {
    if (Scrollbar* v = _verticalScrollbar.Get()) {
        v->_view = this;
        // On linking, the scroll position wins: the bar takes it over and its former value is
        // lost.
        v->SetValueWithoutNotify(_position.y);
    }
    if (Scrollbar* h = _horizontalScrollbar.Get()) {
        h->_view = this;
        h->SetValueWithoutNotify(_position.x);
    }
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    _position.y = Clean(value);
    if (Scrollbar* v = _verticalScrollbar.Get()) {
        v->Apply(_position.y, false, false);
    }
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    _position.x = Clean(value);
    if (Scrollbar* h = _horizontalScrollbar.Get()) {
        h->Apply(_position.x, false, false);
    }
}

void ScrollRect::FollowScrollbar(const Scrollbar& bar) {
    // A bar that has since been replaced matches neither reference and changes nothing.
    if (&bar == _verticalScrollbar.Get()) {
        _position.y = bar.Value();
    } else if (&bar == _horizontalScrollbar.Get()) {
        _position.x = bar.Value();
    }
}

Vec2 ScrollRect::Scrollable() const {
    const RectTransform* content = _content.Get();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr) {
        return Vec2::Zero();
    }
    const ScreenRect c = content->WorldRect();
    const ScreenRect v = viewport->WorldRect();
    // Content 900 high in a viewport 300 high leaves 600 to scroll. Smaller content gives 0 rather
    // than a negative range, which pins it to the viewport's left and top edges.
    return Vec2{std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

void ScrollRect::UpdateLayout() {
    RectTransform* content = _content.Get();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr || content == viewport) {
        return;
    }
    const ScreenRect c = content->WorldRect();
    const ScreenRect v = viewport->WorldRect();
    const Vec2 scrollable = Scrollable();
    const Vec2 scale = ParentScale(*content);
    Vec2 moveBy{};
    if (_horizontal) {
        // With the viewport's left at 100, 600 pixels to scroll and position 0.5, the content's
        // left belongs at -200.
        const float wantedLeft = v.XMin() - _position.x * scrollable.x;
        moveBy.x = wantedLeft - c.XMin();
    }
    if (_vertical) {
        // Measured from the top, where position 1 leaves no offset: viewport top 400, 600 to
        // scroll and position 0.75 put the content's top at 550.
        const float wantedTop = v.YMax() + (1.0f - _position.y) * scrollable.y;
        moveBy.y = wantedTop - c.YMax();
    }
    if (moveBy.x != 0.0f || moveBy.y != 0.0f) {
        // The gap is in pixels and the anchored position in units, so 40 pixels at scale 2 are 20
        // units. An axis with zero scale stays where it is.
        const Vec2 units{scale.x != 0.0f ? moveBy.x / scale.x : 0.0f, scale.y != 0.0f ? moveBy.y / scale.y : 0.0f};
        content->SetAnchoredPosition(content->AnchoredPosition() + units);
    }
    if (Scrollbar* bar = _verticalScrollbar.Get()) {
        // The bar's size is the visible share of the content: 300 of 900 gives a third, and
        // content without height gives a full bar.
        bar->SetSize(c.height > 0.0f ? std::min(1.0f, v.height / c.height) : 1.0f);
        bar->UpdateHandle();
    }
    if (Scrollbar* bar = _horizontalScrollbar.Get()) {
        bar->SetSize(c.width > 0.0f ? std::min(1.0f, v.width / c.width) : 1.0f);
        bar->UpdateHandle();
    }
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    const Vec2 scrollable = Scrollable();
    // An axis whose content fits is skipped, which also avoids dividing by zero.
    if (_vertical && scrollable.y > 0.0f) {
        // The minus makes the content follow the pointer: dragging up 60 pixels with 600 to scroll
        // lowers the position by 0.1, which raises the content by 60. The setter stops it at the
        // ends.
        SetVerticalNormalizedPosition(_position.y - data.Delta.y / scrollable.y);
    }
    if (_horizontal && scrollable.x > 0.0f) {
        SetHorizontalNormalizedPosition(_position.x - data.Delta.x / scrollable.x);
    }
}

}  // namespace tako
