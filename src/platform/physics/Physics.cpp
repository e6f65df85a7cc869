/*
 * Screens the arguments of scene queries and passes them on to the single PhysicsWorld. Overloads
 * that take a Ray or return a vector reduce to one form with separate arguments, so each check is
 * made in one place. The list queries clear the caller's vector before checking, so a rejected
 * query leaves it empty instead of holding earlier results. Cast directions have unit length by
 * the time the world receives them.
 */
#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace tako {
namespace {

// The unit direction, or nothing when the cast must give no hits.
std::optional<Vec3> CastDirection(Vec3 direction, float maxDistance) {
    const float length = direction.Magnitude();
    // The comparisons are negated so that NaN fails them as well. An infinite length is refused
    // because dividing by it would leave no usable direction, while an infinite maxDistance
    // passes.
    if (!(length > 1e-5f) || !std::isfinite(length) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    return direction / length;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    const auto dir = CastDirection(direction, maxDistance);
    if (!dir) {
        return std::nullopt;
    }
    return PhysicsWorld::Instance().Raycast(origin, *dir, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, maxDistance, layerMask, hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}

void Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                         std::vector<RaycastHit>& hits) {
    hits.clear();
    if (const auto dir = CastDirection(direction, maxDistance)) {
        PhysicsWorld::Instance().RaycastAll(origin, *dir, maxDistance, layerMask, hits);
    }
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               int layerMask) {
    std::vector<RaycastHit> hits;
    SphereCastAll(origin, radius, direction, maxDistance, layerMask, hits);
    return hits;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask) {
    return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask);
}

void Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask,
                            std::vector<RaycastHit>& hits) {
    hits.clear();
    const auto dir = CastDirection(direction, maxDistance);
    // A NaN radius fails this comparison too. Zero is allowed and acts as a ray that also reports
    // shapes containing its start.
    if (dir && radius >= 0.0f) {
        PhysicsWorld::Instance().SphereCastAll(origin, radius, *dir, maxDistance, layerMask, hits);
    }
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask) {
    std::vector<Collider*> colliders;
    OverlapSphere(center, radius, layerMask, colliders);
    return colliders;
}

void Physics::OverlapSphere(Vec3 center, float radius, int layerMask, std::vector<Collider*>& colliders) {
    colliders.clear();
    // Radius 0 is a valid query for the colliders at a point; negative and NaN radii leave the
    // list empty.
    if (radius >= 0.0f) {
        PhysicsWorld::Instance().OverlapSphere(center, radius, layerMask, colliders);
    }
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask) {
    std::vector<Collider*> colliders;
    OverlapBox(center, halfExtents, orientation, layerMask, colliders);
    return colliders;
}

void Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                         std::vector<Collider*>& colliders) {
    colliders.clear();
    // Each axis is checked because the geometry code takes half extents by magnitude, so a
    // negative one would otherwise act like its positive counterpart. Zero is allowed and gives a
    // flat box.
    if (halfExtents.x >= 0.0f && halfExtents.y >= 0.0f && halfExtents.z >= 0.0f) {
        PhysicsWorld::Instance().OverlapBox(center, halfExtents, orientation, layerMask, colliders);
    }
}

}  // namespace tako
