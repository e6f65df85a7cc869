/*
 * Sets an object's height from the preferred height of its content when the fit mode asks for it;
 * width is left alone, and so is an object with no rectangle.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace tako {

void ContentSizeFitter::Fields(FieldList<ContentSizeFitter>& f) {
    f.Enum("VerticalFit", &ContentSizeFitter::_verticalFit, {"Unconstrained", "PreferredSize"});
}

void ContentSizeFitter::ApplyLayout() {
    if (_verticalFit != FitMode::PreferredSize) {
        return;
    }
    RectTransform* own = RectOf(Owner());
    if (own == nullptr) {
        return;
    }
    // The layout group takes precedence: when an object has both, the text's height is ignored.
    if (const auto* group = GetComponent<VerticalLayoutGroup>()) {
        own->SetHeight(group->PreferredHeight());
    } else if (const auto* text = GetComponent<Text>()) {
        own->SetHeight(text->PreferredHeight());
    }
}

}  // namespace tako
