/*
 * Ties a collider's life to the physics world and forwards shape tests to the Geometry function
 * for the kinds involved. Enabled adds the collider; Disabled, Destroyed and the destructor take
 * it out, and changes in between go through ShapeChanged. The world shape is computed anew from
 * the transform at each request.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace tako {

Aabb ColliderShape::Bounds() const {
    return kind == Kind::Sphere ? Geometry::Bounds(sphere) : Geometry::Bounds(box);
}

std::optional<ShapeHit> ColliderShape::Raycast(Vec3 origin, Vec3 dir, float maxDist) const {
    return kind == Kind::Sphere ? Geometry::Raycast(origin, dir, maxDist, sphere)
                                : Geometry::Raycast(origin, dir, maxDist, box);
}

std::optional<ShapeHit> ColliderShape::SphereCast(Vec3 origin, float radius, Vec3 dir, float maxDist) const {
    return kind == Kind::Sphere ? Geometry::SphereCast(origin, radius, dir, maxDist, sphere)
                                : Geometry::SphereCast(origin, radius, dir, maxDist, box);
}

bool ColliderShape::Overlaps(const ColliderShape& other) const {
    if (kind == Kind::Sphere) {
        return other.kind == Kind::Sphere ? Geometry::Overlaps(sphere, other.sphere)
                                          : Geometry::Overlaps(sphere, other.box);
    }
    // Mixed pairs are passed sphere first in both branches; overlap is symmetric, so swapping does
    // not alter the answer.
    return other.kind == Kind::Sphere ? Geometry::Overlaps(other.sphere, box) : Geometry::Overlaps(box, other.box);
}

// Can follow Disabled and Destroyed, so Remove must accept a collider that is already out. The
// subclass part is gone by now, so Remove must not ask for WorldShape, which calls the pure
// virtual ComputeShape.
Collider::~Collider() { PhysicsWorld::Instance().Remove(*this); }

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger != isTrigger) {
        _isTrigger = isTrigger;
        ShapeChanged();  // contacts re-evaluate the pair's kind
    }
}

void Collider::ShapeChanged() { PhysicsWorld::Instance().ShapeChanged(*this); }

ColliderShape Collider::WorldShape() const { return ComputeShape(GetTransform()); }

Aabb Collider::WorldBounds() const { return WorldShape().Bounds(); }

void Collider::Enabled() { PhysicsWorld::Instance().Add(*this); }

void Collider::Disabled() { PhysicsWorld::Instance().Remove(*this); }

void Collider::Destroyed() { PhysicsWorld::Instance().Remove(*this); }

void Collider::Fields(FieldList<Collider>& f) {
    f.Property("m_Enabled", &Collider::IsEnabled, &Collider::SetEnabled);
    f.Property("m_IsTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger);
}

}  // namespace tako
