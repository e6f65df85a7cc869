/*
 * Turns a local centre and size into a world-space box on request, and reports each change made
 * through the setters with ShapeChanged after storing the new value.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace tako {

void BoxCollider::SetCenter(Vec3 center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 size) {
    _size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::ComputeShape(const Transform& transform) const {
    const Vec3 scale = transform.LossyScale();
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.box.center = transform.LocalToWorld().MultiplyPoint3x4(_center);
    // The absolute value keeps extents non-negative under mirrored scale: size 2 with scale -3
    // gives 3.
    shape.box.halfExtents = {std::fabs(_size.x * scale.x) * 0.5f, std::fabs(_size.y * scale.y) * 0.5f,
                             std::fabs(_size.z * scale.z) * 0.5f};
    shape.box.rotation = transform.Rotation();
    return shape;
}

void BoxCollider::Fields(FieldList<BoxCollider>& f) {
    f.Property("m_Center", &BoxCollider::Center, &BoxCollider::SetCenter);
    f.Property("m_Size", &BoxCollider::Size, &BoxCollider::SetSize);
}

}  // namespace tako
