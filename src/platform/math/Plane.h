#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"

namespace tako {

// The points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    constexpr Plane() = default;
    // Normal (normalised here) and signed distance from the origin along -normal.
    Plane(Vec3 planeNormal, float planeDistance);
    // Normal (normalised here) through a point.
    Plane(Vec3 planeNormal, Vec3 point);
    // Through three points, normal = normalised((b - a) x (c - a)).
    Plane(Vec3 a, Vec3 b, Vec3 c);

    // Signed distance, positive on the side the normal points to.
    constexpr float GetDistanceToPoint(Vec3 p) const { return Dot(normal, p) + distance; }
    // True on the side the normal points to.
    constexpr bool GetSide(Vec3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr bool SameSide(Vec3 a, Vec3 b) const { return GetSide(a) == GetSide(b); }
    constexpr Vec3 ClosestPoint(Vec3 p) const { return p - normal * GetDistanceToPoint(p); }
    constexpr Plane Flipped() const { return FromRaw(-normal, -distance); }

    // Distance along the ray to the plane in enter. False (enter 0) when the ray is parallel to the plane;
    // false (enter negative) when the meeting point is behind the origin.
    bool Raycast(const Ray& ray, float& enter) const;
    bool Raycast(const Ray& ray, float* enter) const;

private:
    static constexpr Plane FromRaw(Vec3 n, float d) {
        Plane p;
        p.normal = n;
        p.distance = d;
        return p;
    }
};

}  // namespace tako
