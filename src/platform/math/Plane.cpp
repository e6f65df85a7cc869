/*
 * Builds planes with a unit normal and finds where rays meet them; the pointer overload of Raycast
 * delegates to the reference one, so a caller may pass null.
 */
#include "platform/math/Plane.h"

#include <cmath>

namespace tako {

Plane::Plane(Vec3 planeNormal, float planeDistance) : normal(planeNormal.Normalized()), distance(planeDistance) {}

// Uses the member normal, already normalised because it is declared before distance.
Plane::Plane(Vec3 planeNormal, Vec3 point) : normal(planeNormal.Normalized()), distance(-Dot(normal, point)) {}

Plane::Plane(Vec3 a, Vec3 b, Vec3 c) : normal(Cross(b - a, c - a).Normalized()), distance(-Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    // Origin 5 above the plane y = 0, pointing straight down: -5 / -1 = 5.
    enter = -GetDistanceToPoint(ray.origin) / along;
    return enter >= 0.0f;
}

bool Plane::Raycast(const Ray& ray, float* enter) const {
    float distanceAlong = 0.0f;
    const bool hit = Raycast(ray, distanceAlong);
    if (enter != nullptr) {
        *enter = distanceAlong;
    }
    return hit;
}

}  // namespace tako
