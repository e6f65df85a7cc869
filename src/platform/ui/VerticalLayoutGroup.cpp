/*
 * Computes the stack's total height and then places each child from the top down, writing anchors,
 * size and position into its RectTransform.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"

namespace tako {

namespace {
// Both the height sum and the placement go through this filter, so they agree on which children
// count. Children without a RectTransform are passed over.
template <class Fn>
void ForLaidOutChildren(const SceneObject& owner, Fn fn) {
    for (SceneObject* child : owner.Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) {
            continue;
        }
        if (RectTransform* rect = RectOf(*child)) {
            fn(*rect);
        }
    }
}
}  // namespace

void RectOffset::Fields(FieldList<RectOffset>& f) {
    f.Add("Left", &RectOffset::Left).Add("Right", &RectOffset::Right).Add("Top", &RectOffset::Top);
    f.Add("Bottom", &RectOffset::Bottom);
}

void VerticalLayoutGroup::Fields(FieldList<VerticalLayoutGroup>& f) {
    f.Add("Padding", &VerticalLayoutGroup::_padding);
    f.Add("Spacing", &VerticalLayoutGroup::_spacing);
    f.Enum("ChildAlignment", &VerticalLayoutGroup::_childAlignment,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
            "LowerCenter", "LowerRight"});
    f.Add("ChildControlWidth", &VerticalLayoutGroup::_childControlWidth);
    f.Add("ChildForceExpandWidth", &VerticalLayoutGroup::_childForceExpandWidth);
}

float VerticalLayoutGroup::PreferredHeight() const {
    float height = static_cast<float>(_padding.Top + _padding.Bottom);
    int count = 0;
    ForLaidOutChildren(Owner(), [&](RectTransform& child) {
        height += child.Height();
        ++count;
    });
    // Spacing lies between children only: three children have two gaps, one child has none.
    if (count > 1) {
        height += _spacing * static_cast<float>(count - 1);
    }
    return height;
}

void VerticalLayoutGroup::ApplyLayout() {
    const RectTransform* own = RectOf(Owner());
    if (own == nullptr) {
        return;
    }
    const Vec2 size = own->Size();
    const float available = size.x - static_cast<float>(_padding.Left + _padding.Right);
    // Alignments run in rows of three, as named in Fields: LowerCenter is 7, so column 1 and row
    // 2.
    const int column = static_cast<int>(_childAlignment) % 3;
    const int row = static_cast<int>(_childAlignment) / 3;
    const float used = PreferredHeight();
    float top = static_cast<float>(_padding.Top);
    // Content taller than the group stays at the top and overflows downwards. Otherwise, with
    // height 200 and 120 used, a middle row moves down by 40.
    if (row > 0 && used < size.y) {
        top += (size.y - used) * (row == 1 ? 0.5f : 1.0f);
    }
    ForLaidOutChildren(Owner(), [&](RectTransform& child) {
        Vec2 childSize = child.Size();
        if (_childControlWidth && _childForceExpandWidth) {
            childSize.x = available;
        }
        const Vec2 pivot = child.Pivot();
        child.SetAnchors(Vec2{0.0f, 1.0f}, Vec2{0.0f, 1.0f});
        child.SetSizeDelta(childSize);
        const float free = available - childSize.x;
        const float x = static_cast<float>(_padding.Left) + free * (column == 0 ? 0.0f : (column == 1 ? 0.5f : 1.0f));
        // Measured from the top-left anchor to the pivot, with y negative downwards. A 100 by 40
        // child with a centred pivot, x 10 and top 5 lands at (60, -25).
        child.SetAnchoredPosition(Vec2{x + childSize.x * pivot.x, -(top + childSize.y * (1.0f - pivot.y))});
        top += childSize.y + _spacing;
    });
}

}  // namespace tako
