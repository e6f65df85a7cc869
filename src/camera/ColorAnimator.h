#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace tako {

class OneMaterialMan;

// Holds every colour slot of its material at ColorOverride, so that an animation of ColorOverride colours the
// whole object. Without an authored material it takes the one on its own object.
class ColorAnimator : public Component {
    TAKO_COMPONENT(ColorAnimator, Component)

public:
    static void Fields(FieldList<ColorAnimator>& f);

    void Start() override;
    void Update() override;

    Ref<OneMaterialMan> OMM;
    Color ColorOverride = Color::White();
};

}  // namespace tako
