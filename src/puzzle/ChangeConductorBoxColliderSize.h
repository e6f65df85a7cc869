#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace tako {

class BoxCollider;

// Grows a conductor's box collider to IncreasedSize and back (animation events of the scene).
class ChangeConductorBoxColliderSize : public Component {
    TAKO_COMPONENT(ChangeConductorBoxColliderSize, Component)

public:
    static void Fields(FieldList<ChangeConductorBoxColliderSize>& f);

    // Finds the box collider on this object or the nearest parent and keeps its size.
    void Start() override;
    void IncreaseSize();
    void DecreaseSize();

    Vec3 IncreasedSize = {};

private:
    Ref<BoxCollider> _boxCollider;
    Vec3 _originalSize = {};
};

}  // namespace tako
