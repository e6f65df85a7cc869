#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tako {

class RectTransform;
class ScrollRect;

// A bar with a handle. Value 0..1 (for a vertical bar 1 = top, bottom-to-top); Size is the handle's share of
// the bar. The layout places the handle inside the handle area (its parent's rectangle).
class Scrollbar : public Selectable, public IPointerDrag {
    TAKO_COMPONENT(Scrollbar, Selectable)

public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return _value; }
    // Clamped to 0..1; sends OnValueChanged and moves a linked scroll view when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return _size; }
    void SetSize(float size);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction) { _direction = direction; }
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* handle) { _handleRect = handle; }
    UiEvent<float>& OnValueChanged() { return _onValueChanged; }

    // Places the handle for the current value.
    void UpdateHandle() const;

    void Created() override;
    // Dragging the bar moves the value by the drag's share of the bar's length.
    void OnDrag(const PointerEventData& data) override;

    static void Fields(FieldList<Scrollbar>& f);

private:
    friend class ScrollRect;
    void Apply(float value, bool notify, bool moveView);

    float _value = 0.0f;
    float _size = 0.2f;
    Direction _direction = Direction::BottomToTop;
    Ref<RectTransform> _handleRect;
    UiEvent<float> _onValueChanged;
    Ref<ScrollRect> _view;  // the scroll view this bar steers (set by the view)
};

}  // namespace tako
