#pragma once

#include <iosfwd>

#include "platform/math/Vec3.h"

namespace tako {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length when built with the constructor

    constexpr Ray() = default;
    // The direction is normalised (zero stays zero).
    Ray(Vec3 rayOrigin, Vec3 rayDirection) : origin(rayOrigin), direction(rayDirection.Normalized()) {}

    constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

std::ostream& operator<<(std::ostream& os, const Ray& r);

}  // namespace tako
