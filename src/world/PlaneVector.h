#pragma once

#include "platform/math/Vec3.h"

namespace tako {

// A plane given by a point on it and its normal.
struct PlaneVector {
    Vec3 point;
    Vec3 normal;

    PlaneVector() = default;
    PlaneVector(Vec3 point_, Vec3 normal_) : point(point_), normal(normal_) {}
};

}  // namespace tako
