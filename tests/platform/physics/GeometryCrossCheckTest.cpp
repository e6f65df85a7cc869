// Randomised cross-checks of the exact tests against slow references that share no code with them:
// casts against the box's signed distance along the ray (convex, so minimised and bisected), and box overlap
// against vertex enumeration of the twelve face planes. Cases within the reference's uncertainty are skipped.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "platform/physics/Geometry.h"

namespace tako {
namespace {

struct D3 {
    double x, y, z;
};
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Add(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 Mul(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double DotD(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 FromF(Vec3 v) { return {v.x, v.y, v.z}; }

struct RefBox {
    D3 c;
    D3 axis[3];
    double h[3];
};

RefBox MakeRef(const WorldBox& b) {
    RefBox r;
    r.c = FromF(b.center);
    const Vec3 ax[3] = {b.rotation * Vec3{1, 0, 0}, b.rotation * Vec3{0, 1, 0}, b.rotation * Vec3{0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        r.axis[i] = FromF(ax[i]);
        r.h[i] = std::fabs(b.halfExtents[i]);
    }
    return r;
}

// Signed distance from p to the box: negative inside.
double SignedDistance(const RefBox& b, D3 p) {
    const D3 rel = Sub(p, b.c);
    double outside2 = 0.0;
    double inside = -1e300;
    for (int i = 0; i < 3; ++i) {
        const double q = std::fabs(DotD(rel, b.axis[i])) - b.h[i];
        outside2 += q > 0 ? q * q : 0.0;
        inside = std::max(inside, q);
    }
    return std::sqrt(outside2) + std::min(inside, 0.0);
}

// The first t in [0, length] with f(t) <= r for a convex f, found by golden-section minimisation and
// bisection. Also reports the minimum, which tells how well conditioned the crossing is.
struct FirstContact {
    bool hit = false;
    double t = 0.0;
    double minValue = 0.0;
};

template <class F>
FirstContact FindFirst(F f, double length, double r) {
    FirstContact out;
    if (f(0.0) <= r) {
        out.hit = true;
        out.minValue = f(0.0);
        return out;
    }
    double lo = 0.0;
    double hi = length;
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int i = 0; i < 200; ++i) {
        const double a = hi - g * (hi - lo);
        const double b = lo + g * (hi - lo);
        if (f(a) < f(b)) {
            hi = b;
        } else {
            lo = a;
        }
    }
    const double tMin = (lo + hi) / 2.0;
    out.minValue = f(tMin);
    if (out.minValue > r) {
        return out;
    }
    lo = 0.0;
    hi = tMin;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2.0;
        (f(mid) <= r ? hi : lo) = mid;
    }
    out.hit = true;
    out.t = hi;
    return out;
}

Quat RandomRotation(std::mt19937& rng) {
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    return Quat::Euler(angle(rng), angle(rng), angle(rng));
}

WorldBox RandomBox(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-1.0f, 1.0f);
    std::uniform_real_distribution<float> half(0.1f, 2.0f);
    return {{pos(rng), pos(rng), pos(rng)}, {half(rng), half(rng), half(rng)}, RandomRotation(rng)};
}

Vec3 RandomUnit(std::mt19937& rng) {
    std::normal_distribution<float> n(0.0f, 1.0f);
    Vec3 v{n(rng), n(rng), n(rng)};
    while (v.Magnitude() < 1e-3f) {
        v = {n(rng), n(rng), n(rng)};
    }
    return v / v.Magnitude();
}

// Casts aimed at random points around the box, so that faces, edges and corners all get hit.
void CrossCheckCasts(float maxRadius, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> radiusDist(0.0f, maxRadius);
    std::uniform_real_distribution<float> lengthDist(2.0f, 12.0f);
    int hits = 0;
    int misses = 0;
    int compared = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const WorldBox box = RandomBox(rng);
        const RefBox ref = MakeRef(box);
        const float radius = maxRadius > 0.0f ? radiusDist(rng) : 0.0f;
        const Vec3 origin = box.center + RandomUnit(rng) * 6.0f;
        const Vec3 target = box.center + Vec3{unit(rng), unit(rng), unit(rng)} * (2.0f + radius);
        const Vec3 dir = (target - origin) / (target - origin).Magnitude();
        const float maxDist = trial % 2 == 0 ? std::numeric_limits<float>::infinity() : lengthDist(rng);
        const double length = std::isinf(maxDist) ? 30.0 : maxDist;

        const D3 o = FromF(origin);
        const D3 d = FromF(dir);
        auto f = [&](double t) { return SignedDistance(ref, Add(o, Mul(d, t))); };
        const FirstContact expect = FindFirst(f, length, radius);

        const bool isRay = maxRadius == 0.0f;
        const auto hit = isRay ? Geometry::Raycast(origin, dir, maxDist, box)
                               : Geometry::SphereCast(origin, radius, dir, maxDist, box);
        // Skip grazing casts, casts that end near the contact, and starts near the surface.
        const double start = f(0.0);
        if (std::fabs(start - radius) < 1e-3 || (expect.hit && std::fabs(expect.t - length) < 1e-3) ||
            std::fabs(expect.minValue - radius) < 2e-2) {
            continue;
        }
        ++compared;
        if (start <= radius) {
            // Rays ignore a box around their origin; sphere casts report it at distance 0.
            if (isRay) {
                EXPECT_FALSE(hit.has_value()) << trial;
            } else {
                ASSERT_TRUE(hit.has_value()) << trial;
                EXPECT_EQ(hit->distance, 0.0f) << trial;
            }
            continue;
        }
        ASSERT_EQ(hit.has_value(), expect.hit) << "trial " << trial << " t " << expect.t;
        if (!hit) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_NEAR(hit->distance, expect.t, 1e-4) << trial;
        // The contact point lies on the box surface, at the radius from the swept centre.
        const D3 centre = Add(o, Mul(d, hit->distance));
        EXPECT_NEAR(SignedDistance(ref, FromF(hit->point)), 0.0, 1e-4) << trial;
        const D3 fromPoint = Sub(centre, FromF(hit->point));
        EXPECT_NEAR(std::sqrt(DotD(fromPoint, fromPoint)), radius, 1e-4) << trial;
        EXPECT_NEAR(hit->normal.Magnitude(), 1.0f, 1e-4f) << trial;
    }
    // The layout must exercise both outcomes a good many times.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 300);
    EXPECT_GT(compared, 3000);
}

TEST(GeometryCrossCheck, RayAgainstBox) { CrossCheckCasts(0.0f, 1234u); }

TEST(GeometryCrossCheck, SphereCastAgainstRoundedBox) { CrossCheckCasts(1.5f, 4321u); }

// Whether two boxes, each grown by `grow` on every side, share a point: some vertex of the intersection
// (three of the twelve face planes) satisfies all twelve.
bool ReferenceOverlap(const RefBox& a, const RefBox& b, double grow) {
    std::array<D3, 12> n;
    std::array<double, 12> off;
    int k = 0;
    for (const RefBox* box : {&a, &b}) {
        for (int i = 0; i < 3; ++i) {
            const double centre = DotD(box->axis[i], box->c);
            n[k] = box->axis[i];
            off[k++] = centre + box->h[i] + grow;
            n[k] = Mul(box->axis[i], -1.0);
            off[k++] = -centre + box->h[i] + grow;
        }
    }
    for (int i = 0; i < 12; ++i) {
        for (int j = i + 1; j < 12; ++j) {
            for (int l = j + 1; l < 12; ++l) {
                const D3 &p = n[i], &q = n[j], &r = n[l];
                const D3 qr{q.y * r.z - q.z * r.y, q.z * r.x - q.x * r.z, q.x * r.y - q.y * r.x};
                const double det = DotD(p, qr);
                if (std::fabs(det) < 1e-9) {
                    continue;
                }
                const D3 rp{r.y * p.z - r.z * p.y, r.z * p.x - r.x * p.z, r.x * p.y - r.y * p.x};
                const D3 pq{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
                const D3 x = Mul(Add(Add(Mul(qr, off[i]), Mul(rp, off[j])), Mul(pq, off[l])), 1.0 / det);
                bool inside = true;
                for (int m = 0; m < 12 && inside; ++m) {
                    inside = DotD(n[m], x) <= off[m] + 1e-9;
                }
                if (inside) {
                    return true;
                }
            }
        }
    }
    return false;
}

TEST(GeometryCrossCheck, BoxOverlapAgainstVertexEnumeration) {
    std::mt19937 rng(777u);
    std::uniform_int_distribution<int> quarter(0, 3);
    std::uniform_real_distribution<float> spread(-3.5f, 3.5f);
    int overlapping = 0;
    int separate = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        WorldBox a = RandomBox(rng);
        WorldBox b = RandomBox(rng);
        b.center = a.center + Vec3{spread(rng), spread(rng), spread(rng)};
        if (trial % 3 == 0) {
            // Parallel edges: B turned from A by quarter turns only.
            b.rotation = a.rotation * Quat::Euler(90.0f * quarter(rng), 90.0f * quarter(rng), 0.0f);
        }
        const RefBox ra = MakeRef(a);
        const RefBox rb = MakeRef(b);
        const bool surely = ReferenceOverlap(ra, rb, -1e-3);
        const bool maybe = ReferenceOverlap(ra, rb, 1e-3);
        if (surely != maybe) {
            continue;
        }
        EXPECT_EQ(Geometry::Overlaps(a, b), surely) << trial;
        EXPECT_EQ(Geometry::Overlaps(b, a), surely) << trial;
        (surely ? overlapping : separate) += 1;
    }
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(separate, 500);
}

}  // namespace
}  // namespace tako
