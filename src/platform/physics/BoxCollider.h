#pragma once

#include "platform/physics/Collider.h"

namespace tako {

// An oriented box: centre and size in local space; half extents scaled per axis by the lossy scale, turned by
// the world rotation.
class BoxCollider final : public Collider {
    TAKO_COMPONENT(BoxCollider, Collider)

public:
    BoxCollider() = default;

    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);

    static void Fields(FieldList<BoxCollider>& f);

protected:
    ColliderShape ComputeShape(const Transform& transform) const override;

private:
    Vec3 _center{};
    Vec3 _size = Vec3::One();
};

}  // namespace tako
