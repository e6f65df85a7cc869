#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace tako {

class Collider;

// One hit of a ray or sphere cast: the collider, the distance along the (normalised) direction, the contact
// point on the collider's surface and the surface normal there. A sphere cast that starts overlapping a
// collider reports distance 0, point = origin, normal = -direction.
struct RaycastHit {
    Ref<Collider> collider;
    float distance = 0.0f;
    Vec3 point;
    Vec3 normal;
};

}  // namespace tako
