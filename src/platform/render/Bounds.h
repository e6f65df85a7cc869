#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"

namespace tako {

template <class T>
class FieldList;

// Axis-aligned box by centre and half size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}

    static Bounds FromMinMax(Vec3 min, Vec3 max);

    constexpr Vec3 Size() const { return extents * 2.0f; }
    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    // Corner i of 8: bit 0 picks the high x, bit 1 the high y, bit 2 the high z.
    constexpr Vec3 Corner(int i) const {
        return center + Vec3{i & 1 ? extents.x : -extents.x, i & 2 ? extents.y : -extents.y, i & 4 ? extents.z : -extents.z};
    }
    void SetMinMax(Vec3 min, Vec3 max);
    // Grows to include the point or box.
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    // Box around the eight transformed corners.
    Bounds Transformed(const Mat4& matrix) const;

    constexpr bool operator==(const Bounds&) const = default;

    static void Fields(FieldList<Bounds>& f);
};

}  // namespace tako
