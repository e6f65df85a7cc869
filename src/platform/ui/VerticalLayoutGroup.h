#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace tako {

struct RectOffset {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;

    static void Fields(FieldList<RectOffset>& f);
};

// Stacks the active children top to bottom in sibling order, inside the padding, Spacing apart. Children are
// anchored to the top-left; with ChildControlWidth and ChildForceExpandWidth they take the full width.
class VerticalLayoutGroup : public Component {
    TAKO_COMPONENT(VerticalLayoutGroup, Component)

public:
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(RectOffset padding) { _padding = padding; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool on) { _childControlWidth = on; }
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool on) { _childForceExpandWidth = on; }

    // Positions the children. Called by the UI each frame before hit testing and drawing.
    void ApplyLayout();
    // Padding plus the active children's heights and the spacing between them.
    float PreferredHeight() const;

    static void Fields(FieldList<VerticalLayoutGroup>& f);

private:
    RectOffset _padding;
    float _spacing = 0.0f;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _childControlWidth = false;
    bool _childForceExpandWidth = true;
};

}  // namespace tako
