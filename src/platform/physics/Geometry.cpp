/*
 * Answers ray, swept-sphere, overlap and containment tests on spheres and oriented boxes, and
 * computes their bounds. Each test widens its float inputs to double, derives a slop from the size
 * of the coordinates involved, and narrows results to float only at the end. Rays, casts and point
 * tests against a box are first moved into the box's own frame, where the box is simply [-half,
 * half], and hits are rotated back afterwards. A sphere cast against a box combines both
 * primitives: slabs find the region entered, capsules settle edges and corners. No state is kept
 * between calls.
 */
#include "platform/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace tako {
namespace {

using D3 = glm::dvec3;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Below this a direction component counts as parallel to a slab.
constexpr double kParallel = 1e-12;

D3 ToD(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 ToF(const D3& v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }
double MaxAbs(const D3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
double MaxOf(const D3& v) { return std::max({v.x, v.y, v.z}); }

// A box in double precision with an exactly orthonormal frame taken from its quaternion.
struct Frame {
    D3 center;
    D3 half;
    D3 axis[3];

    // Normalises the quaternion, then writes out the columns of its rotation matrix as the box's
    // axes. A quarter turn about z has qz = qw = 0.7071, so axis[0] becomes (1 - 2 * 0.5, 2 * 0.5,
    // 0) = (0, 1, 0).
    explicit Frame(const WorldBox& box) : center(ToD(box.center)), half(ToD(box.halfExtents)) {
        double qx = box.rotation.x;
        double qy = box.rotation.y;
        double qz = box.rotation.z;
        double qw = box.rotation.w;
        const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
        // A zero, infinite or NaN length can't be divided out, so such a rotation counts as
        // identity.
        if (n > 0.0 && std::isfinite(n)) {
            qx /= n;
            qy /= n;
            qz /= n;
            qw /= n;
        } else {
            qx = qy = qz = 0.0;
            qw = 1.0;
        }
        axis[0] = {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + qw * qz), 2 * (qx * qz - qw * qy)};
        axis[1] = {2 * (qx * qy - qw * qz), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz + qw * qx)};
        axis[2] = {2 * (qx * qz + qw * qy), 2 * (qy * qz - qw * qx), 1 - 2 * (qx * qx + qy * qy)};
        // Negative half extents count by their size; otherwise [-half, half] would be inverted and
        // clamping to it meaningless.
        half = glm::abs(half);
    }

    // The axes are orthonormal, so dot products with them undo DirToWorld() without a matrix
    // inverse, and lengths along a ray stay the same in both frames.
    D3 PointToLocal(const D3& p) const {
        const D3 r = p - center;
        return {glm::dot(r, axis[0]), glm::dot(r, axis[1]), glm::dot(r, axis[2])};
    }
    D3 DirToLocal(const D3& d) const { return {glm::dot(d, axis[0]), glm::dot(d, axis[1]), glm::dot(d, axis[2])}; }
    D3 PointToWorld(const D3& l) const { return center + DirToWorld(l); }
    D3 DirToWorld(const D3& l) const { return axis[0] * l.x + axis[1] * l.y + axis[2] * l.z; }
    double Size() const { return MaxAbs(center) + MaxOf(half); }
};

D3 ClampToBox(const D3& p, const D3& half) { return glm::clamp(p, -half, half); }

// Slab test of the line o + t d against the box [-half, half]; the interval of t inside and the axis of entry.
struct SlabResult {
    double entry = -kInf;
    double exit = kInf;
    // Stays -1 when the direction is parallel to all three slabs, so callers must check it before
    // using it as an index.
    int entryAxis = -1;
};

// Intersects the three intervals of t in which the line lies between each pair of faces. With o =
// (-5, 0, 0), d = (1, 0, 0) and half = 1, y and z are skipped as parallel and x gives entry 4,
// exit 6, axis 0. The entry may be negative, and `out` is written only on success.
bool Slabs(const D3& o, const D3& d, const D3& half, SlabResult& out) {
    SlabResult r;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a near-zero component would give huge or NaN values; such a line is either
        // between the two faces for every t or for none.
        if (std::fabs(d[i]) < kParallel) {
            if (o[i] < -half[i] || o[i] > half[i]) {
                return false;
            }
            continue;
        }
        double tNear = (-half[i] - o[i]) / d[i];
        double tFar = (half[i] - o[i]) / d[i];
        // A negative direction component reaches the +half face first.
        if (tNear > tFar) {
            std::swap(tNear, tFar);
        }
        // Strictly greater, so a line entering exactly through an edge keeps the lower axis.
        if (tNear > r.entry) {
            r.entry = tNear;
            r.entryAxis = i;
        }
        r.exit = std::min(r.exit, tFar);
        if (r.entry > r.exit) {
            return false;
        }
    }
    out = r;
    return true;
}

// Slab test that also accepts a line grazing the box within the slop.
bool SlabsClosed(const D3& o, const D3& d, const D3& half, double slop, SlabResult& out) {
    // The exact box is tried first, so the slop shifts the distance only of lines that would
    // otherwise miss.
    return Slabs(o, d, half, out) || Slabs(o, d, half + D3(slop), out);
}

// First t >= 0 at which the line o + t d (d unit) meets the sphere, the origin being outside it. A line that
// passes within the slop of the surface touches at its closest approach.
bool LineSphereEntry(const D3& o, const D3& d, const D3& c, double r, double slop, double& t) {
    const D3 m = o - c;
    // The closest approach to the centre lies at t = -b.
    const double b = glm::dot(m, d);
    if (b > 0.0) {
        return false;  // moving away from a sphere it is outside of
    }
    // Subtracting the vectors before squaring keeps precision for a far origin, where the
    // difference of two large squares would cancel. With m = (-5, 3, 0), d = (1, 0, 0) and r = 5:
    // b = -5, perp2 = 9, the half chord is 4 and t = 1.
    const D3 perp = m - d * b;
    const double perp2 = glm::dot(perp, perp);
    if (perp2 <= r * r) {
        t = std::max(0.0, -b - std::sqrt(r * r - perp2));
        return true;
    }
    if (std::sqrt(perp2) <= r + slop) {
        t = -b;
        return true;
    }
    return false;
}

// First t >= 0 at which the line o + t d (d unit) meets the capsule around segment [a, b], origin outside it.
bool LineCapsuleEntry(const D3& o, const D3& d, const D3& a, const D3& b, double r, double slop, double& t) {
    // The capsule is the union of two end spheres and a cylinder, so the smallest entry among the
    // three is where the line enters it.
    double best = kInf;
    double s = 0.0;
    if (LineSphereEntry(o, d, a, r, slop, s)) {
        best = s;
    }
    if (LineSphereEntry(o, d, b, r, slop, s)) {
        best = std::min(best, s);
    }
    const D3 seg = b - a;
    const double len = glm::length(seg);
    // A segment of no length is just a sphere, already handled above.
    if (len > 0.0) {
        const D3 axis = seg / len;
        const D3 m = o - a;
        const double md = glm::dot(m, axis);
        const double dd = glm::dot(d, axis);
        // Removing the part along the axis turns the cylinder into a circle of radius r in the
        // plane across it.
        const D3 mPerp = m - axis * md;
        const D3 dPerp = d - axis * dd;
        const double qa = glm::dot(dPerp, dPerp);
        // A line parallel to the axis can enter from outside only through an end sphere.
        if (qa > 1e-24) {
            const double qb = glm::dot(mPerp, dPerp);
            // Closest approach of the line to the infinite cylinder's axis.
            const double tc = -qb / qa;
            const D3 close = mPerp + dPerp * tc;
            const double close2 = glm::dot(close, close);
            double tHit = kInf;
            if (close2 <= r * r) {
                // dPerp is not unit length, so the half chord is divided by its length to become a
                // step in t: a half chord of 4 with qa = 0.25 is 8 units of t.
                tHit = tc - std::sqrt((r * r - close2) / qa);
            } else if (std::sqrt(close2) <= r + slop) {
                tHit = tc;
            }
            if (tHit < kInf && tHit >= 0.0) {
                // The cylinder was treated as endless, so a hit counts only where its position
                // along the axis falls between a and b. Beyond them the end spheres decide.
                const double along = md + tHit * dd;
                if (along >= 0.0 && along <= len) {
                    best = std::min(best, tHit);
                }
            }
        }
    }
    if (best == kInf) {
        return false;
    }
    t = best;
    return true;
}

// The unit vector along `offset` from a sphere's centre; against the direction for a point-sized sphere hit
// dead centre.
D3 OutwardNormal(const D3& offset, const D3& dir) {
    const double len = glm::length(offset);
    return len > 0.0 ? offset / len : -dir;
}

ShapeHit MakeHit(double t, const D3& point, const D3& normal) {
    return {static_cast<float>(t), ToF(point), ToF(normal)};
}

// An infinite maxDist accepts every finite t. A reported distance may exceed maxDist by up to the
// slop.
bool WithinMax(double t, float maxDist, double slop) { return t <= static_cast<double>(maxDist) + slop; }

// Ray against a box in its local frame; the origin must be outside the box.
bool LocalRayBox(const D3& o, const D3& d, const D3& half, double slop, double& t, D3& normal) {
    SlabResult slab;
    // A negative exit means the box lies wholly behind the origin.
    if (!SlabsClosed(o, d, half, slop, slab) || slab.exit < 0.0 || slab.entryAxis < 0) {
        return false;
    }
    t = std::max(0.0, slab.entry);
    normal = D3(0.0);
    // The face entered looks back against the ray: moving towards +x enters through the -x face,
    // whose normal is -1.
    normal[slab.entryAxis] = d[slab.entryAxis] > 0.0 ? -1.0 : 1.0;
    return true;
}

}  // namespace

std::optional<ShapeHit> Geometry::Raycast(Vec3 origin, Vec3 dir, float maxDist, const WorldSphere& sphere) {
    const D3 o = ToD(origin);
    const D3 d = ToD(dir);
    const D3 c = ToD(sphere.center);
    const double r = std::fabs(static_cast<double>(sphere.radius));
    const double slop = Slop(std::max(MaxAbs(o), MaxAbs(c) + r));
    if (glm::length(o - c) <= r + slop) {
        return std::nullopt;  // the origin is inside (or on) the sphere
    }
    double t = 0.0;
    if (!LineSphereEntry(o, d, c, r, slop, t) || !WithinMax(t, maxDist, slop)) {
        return std::nullopt;
    }
    const D3 n = OutwardNormal(o + d * t - c, d);
    // The point is rebuilt from the centre and normal, which puts it on the surface even when the
    // line only grazed within the slop.
    return MakeHit(t, c + n * r, n);
}

std::optional<ShapeHit> Geometry::Raycast(Vec3 origin, Vec3 dir, float maxDist, const WorldBox& box) {
    const Frame f(box);
    const D3 o = f.PointToLocal(ToD(origin));
    const D3 d = f.DirToLocal(ToD(dir));
    const double slop = Slop(std::max(MaxAbs(ToD(origin)), f.Size()));
    if (glm::all(glm::lessThanEqual(glm::abs(o), f.half + D3(slop)))) {
        return std::nullopt;  // the origin is inside (or on) the box
    }
    double t = 0.0;
    D3 n;
    if (!LocalRayBox(o, d, f.half, slop, t, n) || !WithinMax(t, maxDist, slop)) {
        return std::nullopt;
    }
    // Clamping brings a hit on the slop-grown box back to the surface of the real one.
    const D3 p = ClampToBox(o + d * t, f.half);
    return MakeHit(t, f.PointToWorld(p), f.DirToWorld(n));
}

std::optional<ShapeHit> Geometry::SphereCast(Vec3 origin, float radius, Vec3 dir, float maxDist,
                                             const WorldSphere& sphere) {
    const D3 o = ToD(origin);
    const D3 d = ToD(dir);
    const D3 c = ToD(sphere.center);
    const double rc = std::fabs(static_cast<double>(sphere.radius));
    // Sweeping a sphere against a sphere equals casting a ray against one with the summed radius.
    // From (-5, 0, 0) along +x with radius 0.5, a unit sphere at the origin is hit at t = 3.5, and
    // the contact, placed with rc alone, is (-1, 0, 0).
    const double r = rc + std::max(0.0, static_cast<double>(radius));
    const double slop = Slop(std::max(MaxAbs(o), MaxAbs(c) + r));
    if (glm::length(o - c) <= r + slop) {
        return ShapeHit{0.0f, origin, -dir};
    }
    double t = 0.0;
    if (!LineSphereEntry(o, d, c, r, slop, t) || !WithinMax(t, maxDist, slop)) {
        return std::nullopt;
    }
    const D3 n = OutwardNormal(o + d * t - c, d);
    return MakeHit(t, c + n * rc, n);
}

std::optional<ShapeHit> Geometry::SphereCast(Vec3 origin, float radius, Vec3 dir, float maxDist,
                                             const WorldBox& box) {
    const Frame f(box);
    const D3 o = f.PointToLocal(ToD(origin));
    const D3 d = f.DirToLocal(ToD(dir));
    const double r = std::max(0.0, static_cast<double>(radius));
    const double slop = Slop(std::max(MaxAbs(ToD(origin)), f.Size() + r));
    const D3 h = f.half;
    // The clamped point is the box point nearest the centre, or the centre itself when inside,
    // which makes the distance 0.
    if (glm::length(o - ClampToBox(o, h)) <= r + slop) {
        return ShapeHit{0.0f, origin, -dir};
    }
    double t = 0.0;
    D3 n;
    // Without a radius this is a plain ray, and the entry axis gives the normal directly.
    if (r <= 0.0) {
        if (!LocalRayBox(o, d, h, slop, t, n) || !WithinMax(t, maxDist, slop)) {
            return std::nullopt;
        }
        return MakeHit(t, f.PointToWorld(ClampToBox(o + d * t, h)), f.DirToWorld(n));
    }

    // Enter the box grown by r on every side; where the entry point lies decides which feature is met first.
    SlabResult slab;
    // The grown box encloses the rounded one, so missing it rules out a hit.
    if (!SlabsClosed(o, d, h + D3(r), slop, slab) || slab.exit < 0.0) {
        return std::nullopt;
    }
    t = std::max(0.0, slab.entry);
    const D3 p = o + d * t;
    // Bit i is set when the entry point lies beyond the box's own extent on axis i. One bit means
    // a face, where the grown and rounded boxes coincide and t already holds. With h = 1, r = 0.5
    // and p = (-1.5, 1.2, 0), bits 0 and 1 give 3: the edge along z.
    int outside = 0;
    D3 corner;
    for (int i = 0; i < 3; ++i) {
        corner[i] = p[i] < 0.0 ? -h[i] : h[i];
        if (std::fabs(p[i]) > h[i]) {
            outside |= 1 << i;
        }
    }
    const int count = (outside & 1) + ((outside >> 1) & 1) + ((outside >> 2) & 1);
    if (count >= 2) {
        // Edge region: the capsule around that edge. Corner region: the three capsules meeting at the corner.
        double best = kInf;
        for (int k = 0; k < 3; ++k) {
            // The edge along axis k is the one met when the other two axes are outside: for k = 2
            // the mask is 7 & ~4 = 3.
            const int others = 7 & ~(1 << k);
            if (count == 2 && outside != others) {
                continue;
            }
            D3 a = corner;
            D3 b = corner;
            a[k] = -h[k];
            b[k] = h[k];
            double s = 0.0;
            if (LineCapsuleEntry(o, d, a, b, r, slop, s)) {
                best = std::min(best, s);
            }
        }
        if (best == kInf) {
            return std::nullopt;
        }
        t = best;
    }
    // Checked only now, because a capsule may be met later than the grown box was entered.
    if (!WithinMax(t, maxDist, slop)) {
        return std::nullopt;
    }
    const D3 centre = o + d * t;
    const D3 contact = ClampToBox(centre, h);
    const D3 offset = centre - contact;
    const double len = glm::length(offset);
    if (len > 0.0) {
        n = offset / len;
    } else {
        // The centre lies on or in the box, so there is no offset to take a normal from; the entry
        // face supplies it.
        n = D3(0.0);
        n[std::max(slab.entryAxis, 0)] = d[std::max(slab.entryAxis, 0)] > 0.0 ? -1.0 : 1.0;
    }
    return MakeHit(t, f.PointToWorld(contact), f.DirToWorld(n));
}

bool Geometry::Overlaps(const WorldSphere& a, const WorldSphere& b) {
    const D3 ca = ToD(a.center);
    const D3 cb = ToD(b.center);
    const double r = std::fabs(static_cast<double>(a.radius)) + std::fabs(static_cast<double>(b.radius));
    const double slop = Slop(std::max(MaxAbs(ca), MaxAbs(cb)) + r);
    return glm::length(ca - cb) <= r + slop;
}

bool Geometry::Overlaps(const WorldSphere& sphere, const WorldBox& box) {
    const Frame f(box);
    const D3 c = ToD(sphere.center);
    const double r = std::fabs(static_cast<double>(sphere.radius));
    const D3 p = f.PointToLocal(c);
    const double slop = Slop(std::max(MaxAbs(c) + r, f.Size()));
    return glm::length(p - ClampToBox(p, f.half)) <= r + slop;
}

bool Geometry::Overlaps(const WorldBox& a, const WorldBox& b) {
    const Frame fa(a);
    const Frame fb(b);
    const double slop = Slop(std::max(fa.Size(), fb.Size()));
    // B's axes in A's frame, and B's centre relative to A's.
    double rot[3][3];
    double absRot[3][3];
    // Guards the cross axes of (nearly) parallel edges, whose computed direction is noise.
    constexpr double kEps = 1e-12;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The cosine between A's axis i and B's axis j. Its absolute value projects half
            // extents of one box onto an axis of the other.
            rot[i][j] = glm::dot(fa.axis[i], fb.axis[j]);
            absRot[i][j] = std::fabs(rot[i][j]) + kEps;
        }
    }
    const D3 tw = fb.center - fa.center;
    const double t[3] = {glm::dot(tw, fa.axis[0]), glm::dot(tw, fa.axis[1]), glm::dot(tw, fa.axis[2])};
    const D3& ha = fa.half;
    const D3& hb = fb.half;

    // A's face axes.
    for (int i = 0; i < 3; ++i) {
        // The reach of B along A's axis. For half extents of 1 and B turned 45 degrees about z, rb
        // on x is 0.707 + 0.707 = 1.414, so the boxes separate there beyond a centre distance of
        // 2.414.
        const double rb = hb[0] * absRot[i][0] + hb[1] * absRot[i][1] + hb[2] * absRot[i][2];
        if (std::fabs(t[i]) > ha[i] + rb + slop) {
            return false;
        }
    }
    // B's face axes.
    for (int j = 0; j < 3; ++j) {
        const double ra = ha[0] * absRot[0][j] + ha[1] * absRot[1][j] + ha[2] * absRot[2][j];
        const double dist = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
        if (std::fabs(dist) > ra + hb[j] + slop) {
            return false;
        }
    }
    // Cross axes A_i x B_j (not normalised: the slop is scaled by their length).
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // In A's frame the cross axis has no component along i, and its other two are
            // -rot[i2][j] and rot[i1][j], which leaves two products per box.
            const double ra = ha[i1] * absRot[i2][j] + ha[i2] * absRot[i1][j];
            const double rb = hb[j1] * absRot[i][j2] + hb[j2] * absRot[i][j1];
            const double dist = t[i2] * rot[i1][j] - t[i1] * rot[i2][j];
            // The sine of the angle between the edges; max() guards the root against a cosine
            // rounded slightly above 1.
            const double axisLength = std::sqrt(std::max(0.0, 1.0 - rot[i][j] * rot[i][j]));
            if (std::fabs(dist) > ra + rb + slop * axisLength) {
                return false;
            }
        }
    }
    return true;
}

bool Geometry::Contains(const WorldSphere& sphere, Vec3 point) {
    // A point is a sphere of radius 0, so the boundary gets the same slop as in the other overlap
    // tests.
    return Overlaps(WorldSphere{point, 0.0f}, sphere);
}

bool Geometry::Contains(const WorldBox& box, Vec3 point) { return Overlaps(WorldSphere{point, 0.0f}, box); }

Vec3 Geometry::ClosestPoint(const WorldBox& box, Vec3 point) {
    const Frame f(box);
    return ToF(f.PointToWorld(ClampToBox(f.PointToLocal(ToD(point)), f.half)));
}

Aabb Geometry::Bounds(const WorldSphere& sphere) {
    const float r = std::fabs(sphere.radius);
    const Vec3 c = sphere.center;
    // Twice the slop leaves room for rounding the corners to float.
    const float pad = static_cast<float>(2.0 * Slop(MaxAbs(ToD(c)) + r));
    const float e = r + pad;
    return {{c.x - e, c.y - e, c.z - e}, {c.x + e, c.y + e, c.z + e}};
}

Aabb Geometry::Bounds(const WorldBox& box) {
    const Frame f(box);
    D3 extent(0.0);
    for (int i = 0; i < 3; ++i) {
        // Each axis adds its absolute reach in world x, y and z. A cube of half extent 1 turned 45
        // degrees about z gets (1.414, 1.414, 1).
        extent += glm::abs(f.axis[i]) * f.half[i];
    }
    const double pad = 2.0 * Slop(f.Size());
    const D3 lo = f.center - extent - D3(pad);
    const D3 hi = f.center + extent + D3(pad);
    return {ToF(lo), ToF(hi)};
}

}  // namespace tako
