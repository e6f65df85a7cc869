/*
 * Holds the exact shape tests in Geometry to answers worked out by hand, on shapes given directly
 * in world space with no scene around them. Cast results go through Check, which settles hit or
 * miss first and only then compares distance, point and normal; overlap results are plain booleans
 * compared directly. Rays and sphere casts differ on purpose: a ray that starts inside or on a
 * shape misses it, while a sphere cast that starts in contact hits at distance 0. Contact counts
 * as a hit or an overlap throughout.
 */
#include "platform/physics/Geometry.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tako {
namespace {

// Applies to reported numbers only. Hit or miss is compared exactly, so the near-miss rows stay at
// least 0.001 clear of contact.
constexpr float kTol = 1e-4f;
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kRoot2 = std::sqrt(2.0f);
const float kRoot3 = std::sqrt(3.0f);

// The vector must not be zero, since its length is the divisor.
Vec3 Unit(Vec3 v) { return v / v.Magnitude(); }

// Components are compared one by one without stopping, so a failure shows which of them are off. A
// NaN component fails too, because no difference with NaN is within a tolerance.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

// Expected outcome of one cast: no hit, or a hit with distance, point and normal.
struct Expect {
    // When false, the members below are never read.
    bool hit = false;
    float distance = 0.0f;
    Vec3 point;
    // Left at zero, this equals kAnyNormal and the normal goes unchecked.
    Vec3 normal;
};

constexpr Expect kMiss{};
// Where a cast meets an edge or corner exactly, either face's normal is right.
constexpr Vec3 kAnyNormal{};

// The assertion on hit or miss returns from this function alone, so a wrong case is reported and
// the caller's loop goes on to the next one. Past it both sides agree, and an empty result means
// the expected miss.
void Check(const std::optional<ShapeHit>& hit, const Expect& e, const std::string& name) {
    ASSERT_EQ(hit.has_value(), e.hit) << name;
    if (!hit) {
        return;
    }
    EXPECT_NEAR(hit->distance, e.distance, kTol) << name;
    ExpectNear(hit->point, e.point, name + " point");
    // Zero can stand for "do not compare" because a real normal has length 1.
    if (!(e.normal == kAnyNormal)) {
        ExpectNear(hit->normal, e.normal, name + " normal");
    }
}

// Rows fill these members by position, so reordering them changes what the tables mean.
struct CastCase {
    std::string name;
    Vec3 origin;
    Vec3 dir;
    float maxDist;
    Expect expect;
};

TEST(GeometryRay, AgainstSphere) {
    const WorldSphere sphere{{0, 0, 0}, 1.0f};
    // With radius 1 about the origin, the contact point is also the normal. In the oblique row the
    // ray runs at y = 0.6 and enters at x = -sqrt(1 - 0.36) = -0.8, which is 4.2 from x = -5. The
    // tangent row touches only at (0, 1, 0), after 5.
    const std::vector<CastCase> cases = {
        {"head on", {-5, 0, 0}, {1, 0, 0}, 10, {true, 4, {-1, 0, 0}, {-1, 0, 0}}},
        {"contact exactly at maxDist", {-5, 0, 0}, {1, 0, 0}, 4, {true, 4, {-1, 0, 0}, {-1, 0, 0}}},
        {"maxDist just short", {-5, 0, 0}, {1, 0, 0}, 3.99f, kMiss},
        {"infinite maxDist", {-5, 0, 0}, {1, 0, 0}, kInf, {true, 4, {-1, 0, 0}, {-1, 0, 0}}},
        {"origin inside", {0.5f, 0, 0}, {1, 0, 0}, 10, kMiss},
        {"origin at centre", {0, 0, 0}, {0, 1, 0}, 10, kMiss},
        {"origin on surface going in", {-1, 0, 0}, {1, 0, 0}, 10, kMiss},
        {"origin on surface going out", {-1, 0, 0}, {-1, 0, 0}, 10, kMiss},
        {"pointing away", {-5, 0, 0}, {-1, 0, 0}, kInf, kMiss},
        {"tangent touches", {-5, 1, 0}, {1, 0, 0}, 10, {true, 5, {0, 1, 0}, {0, 1, 0}}},
        {"passes just outside", {-5, 1.001f, 0}, {1, 0, 0}, 10, kMiss},
        {"oblique", {-5, 0.6f, 0}, {1, 0, 0}, 10, {true, 4.2f, {-0.8f, 0.6f, 0}, {-0.8f, 0.6f, 0}}},
    };
    for (const auto& c : cases) {
        Check(Geometry::Raycast(c.origin, c.dir, c.maxDist, sphere), c.expect, c.name);
    }
    // A point-sized sphere hit dead centre still has a unit normal.
    Check(Geometry::Raycast({-5, 0, 0}, {1, 0, 0}, 10, WorldSphere{{0, 0, 0}, 0}), {true, 5, {0, 0, 0}, {-1, 0, 0}},
          "point sphere");
}

TEST(GeometryRay, AgainstOrientedBox) {
    // The second member holds half extents: this box spans -1 to 1, so a ray from x = -5 meets it
    // after 4.
    const WorldBox unit{{0, 0, 0}, {1, 1, 1}, Quat::Identity()};
    // Turned 45 degrees about y: local +x points to (1, 0, -1)/sqrt2.
    const WorldBox turned{{2, 0, 0}, {1, 1, 1}, Quat::Euler(0, 45, 0)};
    // Outward normal of the turned box's local +x face. A ray starting 5 along it from the centre
    // meets the face, 1 from the centre, after 4.
    const Vec3 turnedX = Unit({1, 0, -1});
    // Non-uniform extents, turned about z by 90 degrees: local x (length 2) lies along world y.
    const WorldBox tall{{0, 0, 0}, {2, 0.5f, 1}, Quat::Euler(0, 0, 90)};
    struct BoxCase {
        WorldBox box;
        CastCase cast;
    };
    // Seen from above, the turned box is the diamond |x - 2| + |z| <= sqrt2. At z = 1.2 its near
    // side is at x = 2 - (sqrt2 - 1.2), about 1.786, so a ray from x = -5 travels about 6.786. At
    // z = 0 it meets the edge at 2 - sqrt2, where two faces share the contact and the normal is
    // left open. A ray sliding in the plane of a face still hits, through the face it enters.
    const std::vector<BoxCase> cases = {
        {unit, {"face", {-5, 0, 0}, {1, 0, 0}, 10, {true, 4, {-1, 0, 0}, {-1, 0, 0}}}},
        {unit, {"exactly at maxDist", {-5, 0, 0}, {1, 0, 0}, 4, {true, 4, {-1, 0, 0}, {-1, 0, 0}}}},
        {unit, {"short of maxDist", {-5, 0, 0}, {1, 0, 0}, 3.99f, kMiss}},
        {unit, {"infinite", {0, -7, 0}, {0, 1, 0}, kInf, {true, 6, {0, -1, 0}, {0, -1, 0}}}},
        {unit, {"origin inside", {0.2f, 0.3f, 0.4f}, {1, 0, 0}, 10, kMiss}},
        {unit, {"origin on face", {1, 0, 0}, {-1, 0, 0}, 10, kMiss}},
        {unit, {"origin on corner going out", {1, 1, 1}, {1, 0, 0}, 10, kMiss}},
        {unit, {"grazing along a face", {-5, 1, 0}, {1, 0, 0}, 10, {true, 4, {-1, 1, 0}, {-1, 0, 0}}}},
        {unit, {"parallel above", {-5, 1.01f, 0}, {1, 0, 0}, 10, kMiss}},
        {unit, {"behind", {5, 0, 0}, {1, 0, 0}, kInf, kMiss}},
        {unit, {"diagonal to corner", {3, 3, 3}, Unit({-1, -1, -1}), 10, {true, 2 * kRoot3, {1, 1, 1}, kAnyNormal}}},
        {turned, {"turned face", Vec3{2, 0, 0} + turnedX * 5, -turnedX, 10,
                  {true, 4, Vec3{2, 0, 0} + turnedX, turnedX}}},
        {turned, {"turned edge-on", {-5, 0, 0}, {1, 0, 0}, 10,
                  {true, 7 - kRoot2, {2 - kRoot2, 0, 0}, kAnyNormal}}},
        {turned, {"turned face off centre", {-5, 0, 1.2f}, {1, 0, 0}, 20,
                  {true, 5 + 2 - (kRoot2 - 1.2f), {2 - (kRoot2 - 1.2f), 0, 1.2f}, Unit({-1, 0, 1})}}},
        {tall, {"long side now vertical", {0, -5, 0}, {0, 1, 0}, 10, {true, 3, {0, -2, 0}, {0, -1, 0}}}},
        {tall, {"short side now horizontal", {5, 0, 0}, {-1, 0, 0}, 10, {true, 4.5f, {0.5f, 0, 0}, {1, 0, 0}}}},
    };
    for (const auto& c : cases) {
        Check(Geometry::Raycast(c.cast.origin, c.cast.dir, c.cast.maxDist, c.box), c.cast.expect, c.cast.name);
    }
}

// A start in contact, even when moving away, gives distance 0, the start centre as the point and
// the reversed direction as the normal. Otherwise the point lies on the target's surface, not at
// the moving centre.
TEST(GeometrySphereCast, AgainstSphere) {
    const WorldSphere sphere{{0, 0, 0}, 1.0f};
    struct Case {
        std::string name;
        Vec3 origin;
        float radius;
        Vec3 dir;
        float maxDist;
        Expect expect;
    };
    // The centre stops where the gap between centres equals the sum of the radii: 1 + 1 = 2, so
    // from x = -10 it travels 8. At y = 2 that happens only above the target's centre, after 10.
    const std::vector<Case> cases = {
        {"head on", {-10, 0, 0}, 1, {1, 0, 0}, 20, {true, 8, {-1, 0, 0}, {-1, 0, 0}}},
        {"at maxDist", {-10, 0, 0}, 1, {1, 0, 0}, 8, {true, 8, {-1, 0, 0}, {-1, 0, 0}}},
        {"short", {-10, 0, 0}, 1, {1, 0, 0}, 7.99f, kMiss},
        {"start overlaps", {-1.5f, 0, 0}, 1, {1, 0, 0}, 5, {true, 0, {-1.5f, 0, 0}, {-1, 0, 0}}},
        {"start touches", {-2, 0, 0}, 1, {0, 0, 1}, 5, {true, 0, {-2, 0, 0}, {0, 0, -1}}},
        {"start overlap moving away", {0, 1.5f, 0}, 1, {0, 1, 0}, 5, {true, 0, {0, 1.5f, 0}, {0, -1, 0}}},
        {"grazes", {-10, 2, 0}, 1, {1, 0, 0}, 20, {true, 10, {0, 1, 0}, {0, 1, 0}}},
        {"passes by", {-10, 2.01f, 0}, 1, {1, 0, 0}, 20, kMiss},
        {"radius zero is a ray", {-10, 0, 0}, 0, {1, 0, 0}, 20, {true, 9, {-1, 0, 0}, {-1, 0, 0}}},
    };
    for (const auto& c : cases) {
        Check(Geometry::SphereCast(c.origin, c.radius, c.dir, c.maxDist, sphere), c.expect, c.name);
    }
}

// The swept sphere meets the box rounded by its radius: flat faces, cylinders along edges, spheres at corners.
// An expanded box with sharp corners would report every edge and corner case below too early or wrongly.
TEST(GeometrySphereCast, AgainstRoundedBox) {
    const WorldBox unit{{0, 0, 0}, {1, 1, 1}, Quat::Identity()};
    struct Case {
        std::string name;
        WorldBox box;
        Vec3 origin;
        float radius;
        Vec3 dir;
        float maxDist;
        Expect expect;
    };
    // The centre passes 0.5 above the edge, so with radius 1 it is sqrt(1 - 0.25), about 0.866,
    // before the edge at contact: x is about -1.866 and the distance about 3.134.
    const float edgeX = -1 - std::sqrt(0.75f);  // centre x where a sphere at y = 1.5 meets the edge (-1, 1, z)
    const WorldBox turned{{0, 0, 0}, {1, 1, 1}, Quat::Euler(0, 45, 0)};
    // At y = z = 1.5 the centre is 0.5 off the corner on two axes, so contact comes sqrt(1 - 0.5)
    // before x = -1, after about 3.293. At 1.9 the line stays 0.9 * sqrt2, about 1.27, from the
    // edge and misses, though a sharp box grown by 1 would reach 2. Radius zero from inside hits
    // at distance 0, where a ray would miss.
    const std::vector<Case> cases = {
        {"face", unit, {-5, 0, 0}, 0.5f, {1, 0, 0}, 10, {true, 3.5f, {-1, 0, 0}, {-1, 0, 0}}},
        {"face at maxDist", unit, {-5, 0, 0}, 0.5f, {1, 0, 0}, 3.5f, {true, 3.5f, {-1, 0, 0}, {-1, 0, 0}}},
        {"face infinite", unit, {-5, 0.9f, 0.9f}, 0.5f, {1, 0, 0}, kInf, {true, 3.5f, {-1, 0.9f, 0.9f}, {-1, 0, 0}}},
        {"edge cylinder", unit, {-5, 1.5f, 0}, 1, {1, 0, 0}, 10,
         {true, 5 + edgeX, {-1, 1, 0}, {-std::sqrt(0.75f), 0.5f, 0}}},
        {"corner sphere head on", unit, {5, 5, 5}, 1, Unit({-1, -1, -1}), 10,
         {true, 4 * kRoot3 - 1, {1, 1, 1}, Unit({1, 1, 1})}},
        {"along an edge, hits the corner sphere", unit, {-5, 1.5f, 1.5f}, 1, {1, 0, 0}, 10,
         {true, 4 - std::sqrt(0.5f), {-1, 1, 1}, Unit({-std::sqrt(0.5f), 0.5f, 0.5f})}},
        {"along an edge, passes the rounding", unit, {-5, 1.9f, 1.9f}, 1, {1, 0, 0}, 10, kMiss},
        {"through a corner region, misses", unit, {-5, 1.8f, 1.8f}, 1, Unit({1, 0.01f, 0}), 10, kMiss},
        {"start overlaps", unit, {1.5f, 0, 0}, 1, {1, 0, 0}, 10, {true, 0, {1.5f, 0, 0}, {-1, 0, 0}}},
        {"start touches the corner", unit, {1 + 1 / kRoot3, 1 + 1 / kRoot3, 1 + 1 / kRoot3}, 1, {0, 1, 0}, 10,
         {true, 0, {1 + 1 / kRoot3, 1 + 1 / kRoot3, 1 + 1 / kRoot3}, {0, -1, 0}}},
        {"radius zero", unit, {-5, 0, 0}, 0, {1, 0, 0}, 10, {true, 4, {-1, 0, 0}, {-1, 0, 0}}},
        {"radius zero from inside", unit, {0, 0, 0}, 0, {1, 0, 0}, 10, {true, 0, {0, 0, 0}, {-1, 0, 0}}},
        // The turned box's edge along y sits at x = -sqrt2; a sphere of radius 0.5 meets it there.
        {"turned box edge", turned, {-5, 0, 0}, 0.5f, {1, 0, 0}, 10,
         {true, 5 - kRoot2 - 0.5f, {-kRoot2, 0, 0}, {-1, 0, 0}}},
    };
    for (const auto& c : cases) {
        Check(Geometry::SphereCast(c.origin, c.radius, c.dir, c.maxDist, c.box), c.expect, c.name);
    }
}

TEST(GeometryOverlap, Spheres) {
    struct Case {
        std::string name;
        WorldSphere a;
        WorldSphere b;
        bool overlaps;
    };
    // The touching rows use whole numbers, which float holds exactly: 210 - 200 equals 5 + 5 with
    // no rounding in the inputs.
    const std::vector<Case> cases = {
        {"apart", {{0, 0, 0}, 1}, {{3, 0, 0}, 1}, false},
        {"touching", {{0, 0, 0}, 1}, {{2, 0, 0}, 1}, true},
        {"just apart", {{0, 0, 0}, 1}, {{2.001f, 0, 0}, 1}, false},
        {"inside", {{0, 0, 0}, 5}, {{1, 1, 1}, 0.1f}, true},
        {"point on surface", {{0, 0, 0}, 1}, {{0, 0, 1}, 0}, true},
        {"far from the origin, touching", {{200, -200, 200}, 5}, {{210, -200, 200}, 5}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Geometry::Overlaps(c.a, c.b), c.overlaps) << c.name;
    }
}

TEST(GeometryOverlap, SphereAndBox) {
    const WorldBox unit{{0, 0, 0}, {1, 1, 1}, Quat::Identity()};
    const WorldBox turned{{0, 0, 0}, {1, 1, 1}, Quat::Euler(0, 45, 0)};
    struct Case {
        std::string name;
        WorldBox box;
        WorldSphere sphere;
        bool overlaps;
    };
    // What counts is the distance from the sphere's centre to the nearest point of the box. Beside
    // the corner that is 0.9 * sqrt3, about 1.56, more than the radius 1. In the last row the
    // centre lies 1.2 * sqrt2, about 1.697, out along a face normal; the face is at 1, and the
    // radius is made 0.01 less than the gap.
    const std::vector<Case> cases = {
        {"face touch", unit, {{2, 0, 0}, 1}, true},
        {"face apart", unit, {{2.01f, 0, 0}, 1}, false},
        {"corner touch", unit, {{2, 2, 2}, kRoot3}, true},
        // Within the box grown by the radius, but outside its rounded corner.
        {"beside the corner", unit, {{1.9f, 1.9f, 1.9f}, 1}, false},
        {"edge touch", unit, {{1.5f, 1.5f, 0}, std::sqrt(0.5f)}, true},
        {"centre inside", unit, {{0.5f, 0.5f, 0.5f}, 0.01f}, true},
        {"turned box corner reaches further", turned, {{kRoot2 + 0.5f, 0, 0}, 0.5f}, true},
        {"turned box face", turned, {{1.2f, 0, 1.2f}, 1.2f * kRoot2 - 1 - 0.01f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Geometry::Overlaps(c.sphere, c.box), c.overlaps) << c.name;
    }
}

// Box B is placed so that one of its edges faces an edge of A across a gap along n = (1, 1, 0)/sqrt2, the
// cross product of the two edge directions. Every face axis overlaps; only the edge-edge axis separates.
WorldBox CrossedEdgeBox(float gap) {
    const Vec3 n = Unit({1, 1, 0});
    const Vec3 u1 = Unit({1, -1, 0});
    // Perpendicular to u1, because both n and z are. It leans 45 degrees from n, so an edge of B,
    // not a face, points at A.
    const Vec3 u2 = Unit(n + Vec3{0, 0, 1});
    // A's edge is at (1, 1, 0), and B reaches 1/sqrt2 + 1/sqrt2 = sqrt2 back along n from its
    // centre, which leaves exactly the gap. At gap 0 the centre is (2, 2, 0); along x the half
    // widths 1 and about 1.707 exceed the 2 between centres, so that axis cannot separate them. A
    // negative gap pushes the edges into each other.
    const Vec3 center = Vec3{1, 1, 0} + n * (kRoot2 + gap);
    // The rotation whose x, y, z axes are u1, u2, u3 = u1 x u2.
    const Quat q = LookRotation(Cross(u1, u2), u2);
    return {center, {1, 1, 1}, q};
}

TEST(GeometryOverlap, BoxesBySeparatingAxes) {
    const WorldBox unit{{0, 0, 0}, {1, 1, 1}, Quat::Identity()};
    struct Case {
        std::string name;
        WorldBox a;
        WorldBox b;
        bool overlaps;
    };
    // Boxes with the same rotation have parallel edges, whose cross product is zero; such a pair
    // gives no axis and must not decide the answer. Their offset runs along the shared local x,
    // where both half extents are 1, so contact is at 2. The box turned 45 degrees reaches sqrt2
    // along x: from 2.4 to about 0.986, inside the face at 1. The flat boxes have a zero half
    // extent and still count.
    const std::vector<Case> cases = {
        {"face to face touching", unit, {{2, 0, 0}, {1, 1, 1}, Quat::Identity()}, true},
        {"face to face apart", unit, {{2.01f, 0, 0}, {1, 1, 1}, Quat::Identity()}, false},
        {"same rotation, parallel edges, touching", {{0, 0, 0}, {1, 2, 3}, Quat::Euler(10, 20, 30)},
         {Quat::Euler(10, 20, 30) * Vec3{2, 0, 0}, {1, 2, 3}, Quat::Euler(10, 20, 30)}, true},
        {"same rotation, parallel edges, apart", {{0, 0, 0}, {1, 2, 3}, Quat::Euler(10, 20, 30)},
         {Quat::Euler(10, 20, 30) * Vec3{2.01f, 0, 0}, {1, 2, 3}, Quat::Euler(10, 20, 30)}, false},
        {"corner of a turned box into a face", unit, {{2.4f, 0, 0}, {1, 1, 1}, Quat::Euler(0, 45, 0)}, true},
        {"turned box just short of the face", unit, {{1 + kRoot2 + 0.01f, 0, 0}, {1, 1, 1}, Quat::Euler(0, 45, 0)},
         false},
        {"crossed edges apart", unit, CrossedEdgeBox(0.01f), false},
        {"crossed edges touching", unit, CrossedEdgeBox(0.0f), true},
        {"crossed edges overlapping", unit, CrossedEdgeBox(-0.01f), true},
        {"contained", {{0, 0, 0}, {5, 5, 5}, Quat::Euler(0, 30, 0)}, {{1, 1, 1}, {0.1f, 0.1f, 0.1f}, Quat::Euler(45, 0, 0)},
         true},
        {"flat boxes edge on", {{0, 0, 0}, {1, 0, 1}, Quat::Identity()}, {{0, 0, 0}, {1, 1, 0}, Quat::Identity()}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Geometry::Overlaps(c.a, c.b), c.overlaps) << c.name;
        // Swapping the arguments swaps whose face axes come first, which must not change the
        // answer.
        EXPECT_EQ(Geometry::Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(GeometryBounds, EncloseTheShape) {
    const WorldBox turned{{1, 2, 3}, {1, 2, 3}, Quat::Euler(30, 60, 10)};
    const Aabb bounds = Geometry::Bounds(turned);
    const Quat q = turned.rotation;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs, so the loop visits the eight corners; i = 5
        // gives (1, -2, 3).
        const Vec3 local{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 2.0f : -2.0f, (i & 4) ? 3.0f : -3.0f};
        const Vec3 corner = turned.center + q * local;
        // A box with equal min and max stands for a single point. No tolerance is added here.
        EXPECT_TRUE(bounds.Contains({corner, corner})) << i;
    }
    const Aabb sphere = Geometry::Bounds(WorldSphere{{1, 1, 1}, 2});
    EXPECT_NEAR(sphere.min.x, -1, kTol);
    EXPECT_NEAR(sphere.max.z, 3, kTol);
}

}  // namespace
}  // namespace tako
