#pragma once

#include <optional>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Aabb.h"

namespace tako {

// A sphere in world space.
struct WorldSphere {
    Vec3 center;
    float radius = 0.0f;
};

// An oriented box in world space: centre, half extents along its own axes, and its rotation (the box's axes are
// the rotated x, y and z axes; the quaternion need not be exactly normalised).
struct WorldBox {
    Vec3 center;
    Vec3 halfExtents;
    Quat rotation = Quat::Identity();
};

// Where a ray or a swept sphere first meets a shape: distance along the direction, the contact point on the
// shape's surface and the outward surface normal there.
struct ShapeHit {
    float distance = 0.0f;
    Vec3 point;
    Vec3 normal;
};

// Exact tests between rays, swept spheres, spheres and oriented boxes. Computed in double precision.
//
// Every test is closed: touching counts, with a slop of Geometry::Slop() to absorb float rounding of the inputs.
// Directions must be unit length; maxDist may be +infinity. Hits at exactly maxDist are reported.
// Rays do not report a shape that contains their origin (its boundary included). Sphere casts report a shape that
// overlaps their start sphere at distance 0, with point = origin and normal = -dir.
class Geometry {
public:
    // Boundary slop for two points of magnitude up to `magnitude`: 1e-5 plus the float rounding at that size.
    static double Slop(double magnitude) { return 1e-5 + 2.4e-7 * magnitude; }

    static std::optional<ShapeHit> Raycast(Vec3 origin, Vec3 dir, float maxDist, const WorldSphere& sphere);
    static std::optional<ShapeHit> Raycast(Vec3 origin, Vec3 dir, float maxDist, const WorldBox& box);

    static std::optional<ShapeHit> SphereCast(Vec3 origin, float radius, Vec3 dir, float maxDist,
                                              const WorldSphere& sphere);
    // Swept sphere against the box rounded by the radius (faces, edge cylinders, corner spheres).
    static std::optional<ShapeHit> SphereCast(Vec3 origin, float radius, Vec3 dir, float maxDist,
                                              const WorldBox& box);

    static bool Overlaps(const WorldSphere& a, const WorldSphere& b);
    static bool Overlaps(const WorldSphere& sphere, const WorldBox& box);
    static bool Overlaps(const WorldBox& box, const WorldSphere& sphere) { return Overlaps(sphere, box); }
    // Separating axis test over the 15 axes of two boxes.
    static bool Overlaps(const WorldBox& a, const WorldBox& b);

    static bool Contains(const WorldSphere& sphere, Vec3 point);
    static bool Contains(const WorldBox& box, Vec3 point);

    // The closest point of the box to `point` (the point itself when inside).
    static Vec3 ClosestPoint(const WorldBox& box, Vec3 point);

    // World-aligned bounds, padded by the slop so that touching shapes stay candidates.
    static Aabb Bounds(const WorldSphere& sphere);
    static Aabb Bounds(const WorldBox& box);
};

}  // namespace tako
