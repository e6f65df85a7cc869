#pragma once

#include "platform/physics/Collider.h"

namespace tako {

// A sphere: centre in local space, radius scaled by the largest lossy-scale component.
class SphereCollider final : public Collider {
    TAKO_COMPONENT(SphereCollider, Collider)

public:
    SphereCollider() = default;

    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    static void Fields(FieldList<SphereCollider>& f);

protected:
    ColliderShape ComputeShape(const Transform& transform) const override;

private:
    Vec3 _center{};
    float _radius = 0.5f;
};

}  // namespace tako
