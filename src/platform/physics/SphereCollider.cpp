/*
 * A sphere collider whose setters store the local value and report the change, leaving
 * ComputeShape() to derive the world sphere when it is next needed.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace tako {

void SphereCollider::SetCenter(Vec3 center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::ComputeShape(const Transform& transform) const {
    const Vec3 scale = transform.LossyScale();
    // Absolute values keep mirrored scales from giving a negative radius: scale (-2, 1, 0.5) with
    // radius 0.5 gives 1.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.sphere = {transform.LocalToWorld().MultiplyPoint3x4(_center), std::fabs(_radius) * largest};
    return shape;
}

void SphereCollider::Fields(FieldList<SphereCollider>& f) {
    f.Property("m_Center", &SphereCollider::Center, &SphereCollider::SetCenter);
    f.Property("m_Radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

}  // namespace tako
