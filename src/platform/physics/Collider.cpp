#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace tako {

Collider::~Collider() { PhysicsWorld::Instance().Remove(*this); }

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger != isTrigger) {
        _isTrigger = isTrigger;
        ShapeChanged();  // contacts re-evaluate the pair's kind
    }
}

void Collider::ShapeChanged() { PhysicsWorld::Instance().ShapeChanged(*this); }

ColliderShape Collider::WorldShape() const { return ComputeShape(GetTransform()); }

Aabb Collider::WorldBounds() const {
    const ColliderShape s = WorldShape();
    return s.kind == ColliderShape::Kind::Sphere ? Geometry::Bounds(s.sphere) : Geometry::Bounds(s.box);
}

void Collider::Enabled() { PhysicsWorld::Instance().Add(*this); }

void Collider::Disabled() { PhysicsWorld::Instance().Remove(*this); }

void Collider::Destroyed() { PhysicsWorld::Instance().Remove(*this); }

void Collider::Fields(FieldList<Collider>& f) {
    f.Property("m_Enabled", &Collider::IsEnabled, &Collider::SetEnabled);
    f.Property("m_IsTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger);
}

}  // namespace tako
