/*
 * Box arithmetic on a centre and half extents. Growing a box goes through its min and max corners
 * and back through SetMinMax(), while the tests compare corners axis by axis.
 */
#include "platform/render/Bounds.h"

#include <algorithm>

#include "platform/core/Fields.h"

namespace tako {

namespace {
Vec3 Min3(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max3(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
}  // namespace

Bounds Bounds::FromMinMax(Vec3 min, Vec3 max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

// Expects min <= max on each axis; swapped corners would give negative extents. From 1 to 5 gives
// centre 3 and extent 2.
void Bounds::SetMinMax(Vec3 min, Vec3 max) {
    center = (min + max) * 0.5f;
    extents = (max - min) * 0.5f;
}

void Bounds::Encapsulate(Vec3 point) { SetMinMax(Min3(Min(), point), Max3(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) { SetMinMax(Min3(Min(), other.Min()), Max3(Max(), other.Max())); }

// Points on the boundary count as inside.
bool Bounds::Contains(Vec3 p) const {
    const Vec3 lo = Min();
    const Vec3 hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Touching boxes intersect; a gap on one axis is enough to separate them.
bool Bounds::Intersects(const Bounds& o) const {
    const Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    const Vec3 c = m.MultiplyPoint3x4(center);
    // Extents of a transformed box: sum of the absolute matrix columns scaled by the extents.
    Vec3 e;
    for (int row = 0; row < 3; ++row) {
        // Turning a unit-extent box 45 degrees about z gives an x extent of about 0.707 + 0.707 =
        // 1.414.
        e[row] = std::abs(m(row, 0)) * extents.x + std::abs(m(row, 1)) * extents.y + std::abs(m(row, 2)) * extents.z;
    }
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

void Bounds::Fields(FieldList<Bounds>& f) { f.Add("center", &Bounds::center).Add("extents", &Bounds::extents); }

}  // namespace tako
