/*
 * Casts a ray between two scene objects, keeps the hits in a shared record and hands that record
 * to the RayHit subscribers. The record is made by Initialize or on the first cast, and later
 * casts reuse it.
 */
#include "world/CustomPhysicsRaycast3D.h"

#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace tako {

// Replaces the record instead of emptying it, so whoever still holds the old shared pointer keeps
// its hits.
void CustomPhysicsRaycast3D::Initialize() { _args = std::make_shared<CustomPhysicsRaycast3DArgs>(); }

void CustomPhysicsRaycast3D::Cast() {
    SceneObject* origin = RayOrigin.Get();
    SceneObject* target = RayTarget.Get();
    if (origin == nullptr || target == nullptr) {
        return;
    }
    if (!_args) {
        Initialize();
    }
    const Transform& from = origin->GetTransform();
    const Transform& to = target->GetTransform();
    const Vec3 start = from.Position();
    Vec3 direction;
    float length = 0.0f;
    if (IsLocalPosition) {
        direction = to.LocalPosition().Normalized();
        length = Distance(to.Position(), from.LocalPosition());
    } else {
        // With the origin at (0, 0, 0) and the target at (0, 3, 4) the length is 5, the exact
        // distance between them.
        direction = to.Position() - start;
        length = direction.Magnitude();
    }
    Physics::RaycastAll(start, direction, length, LayerMask, _args->Hits);
    // Keep the record alive through the handlers even if one of them re-initialises the ray.
    const std::shared_ptr<CustomPhysicsRaycast3DArgs> args = _args;
    RayHit.Invoke(*this, *args);
}

const std::vector<RaycastHit>& CustomPhysicsRaycast3D::Hits() const {
    // Static, so the returned reference stays valid when no record exists yet.
    static const std::vector<RaycastHit> none;
    return _args ? _args->Hits : none;
}

void CustomPhysicsRaycast3D::Fields(FieldList<CustomPhysicsRaycast3D>& f) {
    f.Add("Name", &CustomPhysicsRaycast3D::Name)
        .Add("LayerMask", &CustomPhysicsRaycast3D::LayerMask)
        .Add("DebugColor", &CustomPhysicsRaycast3D::DebugColor)
        .Add("IsLocalPosition", &CustomPhysicsRaycast3D::IsLocalPosition)
        .Add("RayOrigin", &CustomPhysicsRaycast3D::RayOrigin)
        .Add("RayTarget", &CustomPhysicsRaycast3D::RayTarget);
}

}  // namespace tako
