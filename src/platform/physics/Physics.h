#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"
#include "platform/physics/RaycastHit.h"

namespace tako {

class Collider;

// Scene queries against every enabled collider on an object active in hierarchy, triggers included, as the
// scene is at the moment of the call. Directions are normalised here; a direction of length <= 1e-5, a
// maxDistance <= 0 (or NaN), a negative radius or negative half extents give no hits. maxDistance may be infinite, and contacts at exactly
// maxDistance count. Casts are sorted by ascending distance, then collider id; overlaps by collider id.
// A ray ignores colliders that contain its origin (boundary included); a sphere cast reports colliders that
// overlap its start sphere at distance 0. The overloads taking a vector fill it (cleared first) so that steady
// callers need not allocate.
class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                             int layerMask = AllLayers);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = AllLayers);

    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                              int layerMask = AllLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = AllLayers);
    static void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                           std::vector<RaycastHit>& hits);

    static std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                 float maxDistance = Infinity, int layerMask = AllLayers);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Infinity,
                                                 int layerMask = AllLayers);
    static void SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask,
                              std::vector<RaycastHit>& hits);

    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = AllLayers);
    static void OverlapSphere(Vec3 center, float radius, int layerMask, std::vector<Collider*>& colliders);

    static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat::Identity(),
                                             int layerMask = AllLayers);
    static void OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                           std::vector<Collider*>& colliders);
};

}  // namespace tako
