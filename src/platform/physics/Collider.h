#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/Geometry.h"

namespace tako {

// The world shape of a collider: a sphere or an oriented box, with the exact tests of Geometry.
struct ColliderShape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    WorldSphere sphere;
    WorldBox box;

    Aabb Bounds() const;
    std::optional<ShapeHit> Raycast(Vec3 origin, Vec3 dir, float maxDist) const;
    std::optional<ShapeHit> SphereCast(Vec3 origin, float radius, Vec3 dir, float maxDist) const;
    bool Overlaps(const ColliderShape& other) const;
};

// Base of the collider components. A collider takes part in queries and contacts while it is enabled and its
// object is active in hierarchy (between its Enabled() and Disabled() hooks). The component's own enabled flag
// (IsEnabled/SetEnabled) is the collider's enabled switch.
class Collider : public Component {
    TAKO_COMPONENT(Collider, Component)

public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    // The current world shape (from the transform as it is now).
    ColliderShape WorldShape() const;
    // The world-aligned box around the world shape.
    Aabb WorldBounds() const;
    // True while the collider is seen by queries and contacts.
    bool IsInWorld() const { return _worldSlot >= 0; }

    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;

    static void Fields(FieldList<Collider>& f);

protected:
    Collider() = default;

    // Subclasses call this when their authored shape changes.
    void ShapeChanged();
    virtual ColliderShape ComputeShape(const Transform& transform) const = 0;

private:
    friend class PhysicsWorld;

    bool _isTrigger = false;
    int _worldSlot = -1;
};

}  // namespace tako
