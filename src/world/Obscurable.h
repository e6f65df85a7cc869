#pragma once

#include "platform/core/Component.h"

namespace tako {

// Moves the material of every renderer under its object (its own included) to a fixed render queue before
// the first frame.
class Obscurable : public Component {
    TAKO_COMPONENT(Obscurable, Component)

public:
    int RenderQueueValue = 3002;

    static void Fields(FieldList<Obscurable>& f);

    void Start() override;
};

}  // namespace tako
