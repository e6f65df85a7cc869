#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/Vec3.h"

namespace tako {

// World-aligned bounding box used by the broad phase. Closed: touching boxes overlap.
struct Aabb {
    Vec3 min;
    Vec3 max;

    static Aabb Union(const Aabb& a, const Aabb& b) {
        return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
                {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
    }

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }

    bool Contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x &&
               o.max.y <= max.y && o.max.z <= max.z;
    }

    // Half the surface area; the cost measure of the tree.
    float HalfArea() const {
        const float dx = max.x - min.x;
        const float dy = max.y - min.y;
        const float dz = max.z - min.z;
        return dx * dy + dy * dz + dz * dx;
    }

    Aabb Expanded(float margin) const {
        return {{min.x - margin, min.y - margin, min.z - margin}, {max.x + margin, max.y + margin, max.z + margin}};
    }

    // Whether the segment origin + t * dir, t in [0, maxDist], meets the box; sets the entry parameter.
    // Conservative at the boundary: a segment grazing a face counts.
    bool SegmentEntry(Vec3 origin, Vec3 dir, float maxDist, float& entry) const {
        float t0 = 0.0f;
        float t1 = maxDist;
        const float o[3] = {origin.x, origin.y, origin.z};
        const float d[3] = {dir.x, dir.y, dir.z};
        const float lo[3] = {min.x, min.y, min.z};
        const float hi[3] = {max.x, max.y, max.z};
        for (int i = 0; i < 3; ++i) {
            if (d[i] > -1e-12f && d[i] < 1e-12f) {
                if (o[i] < lo[i] || o[i] > hi[i]) {
                    return false;
                }
                continue;
            }
            const float inv = 1.0f / d[i];
            float tNear = (lo[i] - o[i]) * inv;
            float tFar = (hi[i] - o[i]) * inv;
            if (tNear > tFar) {
                std::swap(tNear, tFar);
            }
            t0 = std::max(t0, tNear);
            t1 = std::min(t1, tFar);
            // A little slack so that rounding never culls a segment that grazes the box.
            if (!(t0 <= t1 + 1e-6f * (std::fabs(t1) + 1.0f))) {
                return false;
            }
        }
        entry = t0;
        return true;
    }
};

// SegmentEntry of one segment against many boxes grown by a margin, with the per-axis work done once: the same
// answers as box.Expanded(margin).SegmentEntry(origin, dir, maxDist, entry).
class SegmentProbe {
public:
    SegmentProbe(Vec3 origin, Vec3 dir, float margin) : _o{origin.x, origin.y, origin.z}, _margin(margin) {
        const float d[3] = {dir.x, dir.y, dir.z};
        for (int i = 0; i < 3; ++i) {
            _parallel[i] = d[i] > -1e-12f && d[i] < 1e-12f;
            _inv[i] = _parallel[i] ? 0.0f : 1.0f / d[i];
        }
    }

    bool Entry(const Aabb& box, float maxDist, float& entry) const {
        float t0 = 0.0f;
        float t1 = maxDist;
        const float lo[3] = {box.min.x - _margin, box.min.y - _margin, box.min.z - _margin};
        const float hi[3] = {box.max.x + _margin, box.max.y + _margin, box.max.z + _margin};
        bool outside = false;
        for (int i = 0; i < 3; ++i) {
            if (_parallel[i]) {
                outside = outside || _o[i] < lo[i] || _o[i] > hi[i];
                continue;
            }
            const float a = (lo[i] - _o[i]) * _inv[i];
            const float b = (hi[i] - _o[i]) * _inv[i];
            t0 = std::max(t0, std::min(a, b));
            t1 = std::min(t1, std::max(a, b));
        }
        // One test at the end answers as one after every axis would: t0 only grows, t1 only shrinks, and the
        // slack grows with t1.
        if (outside || !(t0 <= t1 + 1e-6f * (std::fabs(t1) + 1.0f))) {
            return false;
        }
        entry = t0;
        return true;
    }

private:
    float _o[3];
    float _inv[3];
    bool _parallel[3];
    float _margin;
};

}  // namespace tako
