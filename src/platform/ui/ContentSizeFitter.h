#pragma once

#include "platform/core/Component.h"

namespace tako {

// Sizes its object's rectangle to the preferred height of its layout group (or text).
class ContentSizeFitter : public Component {
    TAKO_COMPONENT(ContentSizeFitter, Component)

public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode) { _verticalFit = mode; }

    void ApplyLayout();

    static void Fields(FieldList<ContentSizeFitter>& f);

private:
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace tako
