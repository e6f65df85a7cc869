#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/core/Component.h"

namespace tako {

class RectTransform;
class Scrollbar;

// A viewport over a larger content rectangle (the content parent holds the scrolled items). The normalized
// positions say which part shows: vertical 1 = top, 0 = bottom; horizontal 0 = left, 1 = right. Dragging
// inside scrolls; linked scrollbars follow and steer.
class ScrollRect : public Component, public IPointerDrag {
    TAKO_COMPONENT(ScrollRect, Component)

public:
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The viewport, or the object's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    Scrollbar* VerticalScrollbar() const { return _verticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar);
    Scrollbar* HorizontalScrollbar() const { return _horizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);

    float VerticalNormalizedPosition() const { return _position.y; }
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const { return _position.x; }
    void SetHorizontalNormalizedPosition(float value);

    // Places the content for the current positions and updates the scrollbars. Called by the UI each frame.
    void UpdateLayout();

    void Created() override;
    void OnDrag(const PointerEventData& data) override;

    static void Fields(FieldList<ScrollRect>& f);

private:
    friend class Scrollbar;
    void FollowScrollbar(const Scrollbar& bar);
    void LinkBars();
    // Content size minus viewport size, in screen pixels (0 when the content fits).
    Vec2 Scrollable() const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    Ref<Scrollbar> _verticalScrollbar;
    Ref<Scrollbar> _horizontalScrollbar;
    Vec2 _position{0.0f, 1.0f};
};

}  // namespace tako
