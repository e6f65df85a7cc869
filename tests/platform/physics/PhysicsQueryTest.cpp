/*
 * Runs the public Physics queries against live colliders that the fixture places in a scene, and
 * mostly compares the names of what comes back. Cast hits are ordered by distance and then by id,
 * overlaps by id alone. Between queries the tests move, resize, disable, reparent or destroy
 * colliders without stepping anything, so a query has to pick up such changes by itself. The last
 * test drops hand-made expectations and compares the queries with a loop over the colliders' own
 * world shapes.
 */
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace tako {
namespace {

using Strings = std::vector<std::string>;
constexpr float kInf = std::numeric_limits<float>::infinity();

using PhysicsQueries = PhysicsScene;

// Coinciding colliders tie on distance and must come out by id, whatever order the broad phase holds them in.
TEST_F(PhysicsQueries, EqualDistancesAreOrderedById) {
    // Ids rise in creation order, so A to D is the order expected of the tie. Near and Far are
    // created last to show that distance outranks id.
    Sphere("A", {10, 0, 0}, 1);
    auto& b = Sphere("B", {10, 0, 0}, 1);
    // The helper takes full sizes: a box of size 2 at x = 10 has its face at x = 9, where the
    // spheres of radius 1 begin as well.
    Box("C", {10, 0, 0}, {2, 2, 2});
    Sphere("D", {10, 0, 0}, 1);
    Sphere("Near", {5, 0, 0}, 1);
    Sphere("Far", {20, 0, 0}, 1);
    // Re-entering the broad phase puts B behind the others there.
    b.SetEnabled(false);
    // B keeps its id through this, so its place in the results must not change.
    b.SetEnabled(true);

    // Near is met after 4, the four tied colliders after 9 and Far after 19. The sphere cast below
    // shortens each of these by its radius 0.5 and so keeps the tie.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (Strings{"Near", "A", "B", "C", "D", "Far"}));
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.5f, {1, 0, 0})),
              (Strings{"Near", "A", "B", "C", "D", "Far"}));
    // The first hit of the pair (distance, id) is the nearest; from beyond Near, the lowest id of the tie.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0})->collider->Owner().Name(), "Near");
    // From x = 7, Near (4 to 6) lies behind the ray and the tied colliders are 2 ahead.
    EXPECT_EQ(Physics::Raycast({7, 0, 0}, {1, 0, 0})->collider->Owner().Name(), "A");
    EXPECT_EQ(Names(Physics::OverlapSphere({10, 0, 0}, 0.1f)), (Strings{"A", "B", "C", "D"}));
}

// A collider that holds the ray's origin, inside or on its surface, is skipped whichever way the
// ray points, and the ones further on are still found.
TEST_F(PhysicsQueries, RayIgnoresTheColliderAroundItsOrigin) {
    Sphere("Around", {0, 0, 0}, 2);
    Box("Beyond", {10, 0, 0}, {2, 2, 2});
    struct Case {
        std::string name;
        Vec3 origin;
        Vec3 dir;
        Strings expected;
    };
    // Around spans x from -2 to 2 and Beyond from 9 to 11. Starting at x = 9 the ray is on
    // Beyond's face, so going forward finds nothing and going back finds only Around.
    const std::vector<Case> cases = {
        {"from the centre", {0, 0, 0}, {1, 0, 0}, {"Beyond"}},
        {"from the sphere's surface", {2, 0, 0}, {1, 0, 0}, {"Beyond"}},
        {"from the sphere's surface inward", {-2, 0, 0}, {1, 0, 0}, {"Beyond"}},
        {"from the box's face", {9, 0, 0}, {1, 0, 0}, {}},
        {"from the box's face, back", {9, 0, 0}, {-1, 0, 0}, {"Around"}},
        {"from outside both", {-5, 0, 0}, {1, 0, 0}, {"Around", "Beyond"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(Physics::RaycastAll(c.origin, c.dir)), c.expected) << c.name;
    }
    // The single-hit query has to skip the touched box in the same way as RaycastAll.
    EXPECT_FALSE(Physics::Raycast({9, 0, 0}, {1, 0, 0}).has_value());
}

TEST_F(PhysicsQueries, SphereCastReportsStartOverlapsAtDistanceZero) {
    Sphere("Touching", {1.5f, 0, 0}, 1);   // the start sphere (radius 0.5) touches it
    Box("Inside", {0, 0, 0}, {4, 4, 4});   // contains the start
    Sphere("Ahead", {0, 0, 10}, 1);
    // The direction has length 2 on purpose. Distances must still come out in world units and the
    // normal with length 1, so the query has to normalise it first.
    const auto hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 2});
    // Touching comes before Inside because both are at distance 0 and it has the lower id.
    // Stopping here on a mismatch also protects the indexing below.
    ASSERT_EQ(Names(hits), (Strings{"Touching", "Inside", "Ahead"}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(hits[i].distance, 0.0f);
        EXPECT_EQ(hits[i].point, Vec3(0, 0, 0));
        EXPECT_EQ(hits[i].normal, Vec3(0, 0, -1));
    }
    // The centre stops 1 + 0.5 before z = 10, which gives 8.5, while the contact point is on the
    // sphere's surface at z = 9.
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-4f);
    EXPECT_NEAR(hits[2].point.z, 9.0f, 1e-4f);
}

// The sphere and the box both begin 9 from the origin, on different axes, so a row can meet at
// most one of them. A sphere cast of radius 0.5 arrives after 8.5.
TEST_F(PhysicsQueries, SweepsIncludeTheirEnd) {
    Sphere("S", {10, 0, 0}, 1);
    Box("B", {0, 10, 0}, {2, 2, 2});
    struct Case {
        std::string name;
        bool sphereCast;
        Vec3 dir;
        float maxDist;
        bool hit;
    };
    const std::vector<Case> cases = {
        {"ray to the sphere at exactly maxDist", false, {1, 0, 0}, 9, true},
        {"ray a little short", false, {1, 0, 0}, 8.99f, false},
        {"ray infinite", false, {1, 0, 0}, kInf, true},
        {"ray to the box at exactly maxDist", false, {0, 1, 0}, 9, true},
        {"sphere cast at exactly maxDist", true, {0, 1, 0}, 8.5f, true},
        {"sphere cast short", true, {0, 1, 0}, 8.49f, false},
        {"sphere cast infinite", true, {1, 0, 0}, kInf, true},
    };
    for (const auto& c : cases) {
        const auto hits = c.sphereCast ? Physics::SphereCastAll({0, 0, 0}, 0.5f, c.dir, c.maxDist)
                                       : Physics::RaycastAll({0, 0, 0}, c.dir, c.maxDist);
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u) << c.name;
        // Raycast must agree with RaycastAll about the end of the range; sphere cast rows have no
        // single-hit call to compare here.
        if (!c.sphereCast) {
            EXPECT_EQ(Physics::Raycast({0, 0, 0}, c.dir, c.maxDist).has_value(), c.hit) << c.name;
        }
    }
}

// Zero-length directions and non-positive lengths give nothing, even from inside colliders.
TEST_F(PhysicsQueries, DegenerateCastsGiveNoHits) {
    // Surrounds the origin, so a sphere cast would report it at distance 0 unless the bad
    // direction or length is refused before any shape is tested.
    Sphere("Here", {0, 0, 0}, 1);
    Sphere("There", {5, 0, 0}, 1);
    struct Case {
        std::string name;
        Vec3 dir;
        float maxDist;
    };
    // NaN compares false with everything, so a check such as maxDist <= 0 would let it through;
    // the condition has to be one that NaN fails, such as maxDist > 0. For directions, a length of
    // 9e-6 is refused and one of 1e-4 below is accepted.
    const std::vector<Case> cases = {
        {"zero direction", {0, 0, 0}, 10},
        {"tiny direction", {1e-6f, 0, 0}, 10},
        {"direction just under 1e-5", {0, 9e-6f, 0}, 10},
        {"zero length", {1, 0, 0}, 0},
        {"negative length", {1, 0, 0}, -1},
        {"NaN length", {1, 0, 0}, std::nanf("")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, c.dir, c.maxDist).empty()) << c.name;
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, c.dir, c.maxDist).has_value()) << c.name;
        EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 1, c.dir, c.maxDist).empty()) << c.name;
    }
    // A short but valid direction is normalised.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1e-4f, 0, 0}, 10)), (Strings{"There"}));
    // Only negative radii are refused. Radius 0 is valid, and other tests here use it to probe a
    // single point.
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, -1, {1, 0, 0}, 10).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
}

TEST_F(PhysicsQueries, OrientedAndScaledBoxes) {
    // A cube turned 45 degrees about y: its corner edge reaches x = 10 - sqrt2.
    Box("Turned", {10, 0, 0}, {2, 2, 2}, Quat::Euler(0, 45, 0));
    // Non-uniform scale on the object: size 1 scaled (4, 1, 1) spans x in [18, 22].
    auto& stretched = Box("Stretched", {20, 0, 0}, {1, 1, 1});
    // Size 1 times 4 gives a half length of 2 about x = 20.
    stretched.GetTransform().SetLocalScale({4, 1, 1});
    // Nested: parent scaled (2, 1, 1) and moved; the child turned 90 degrees about z with local scale (1, 3, 1).
    // Lossy scale (2, 3, 1) on size 1: half extents (1, 1.5, 0.5) along the child's axes, whose x now points up.
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition({0, 0, 30});
    parent.GetTransform().SetLocalScale({2, 1, 1});
    // The position and rotation passed here are replaced by the local ones set below.
    auto& nested = Box("Nested", {0, 0, 0}, {1, 1, 1}, Quat::Identity(), false, &parent);
    nested.GetTransform().SetLocalPosition({1, 0, 0});  // world x = 2 through the parent's scale
    nested.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 90));
    // The lossy scale is the product per axis, (2 * 1, 1 * 3, 1 * 1), and does not turn the
    // parent's scale into the child's axes. Carrying the parent's stretch through the rotation
    // would make the box 6 wide along world x; the row from the side expects 3, from x = 0.5 to
    // 3.5.
    nested.GetTransform().SetLocalScale({1, 3, 1});

    struct Case {
        std::string name;
        Vec3 origin;
        Vec3 dir;
        std::string expected;  // "" for no hit
        float distance;
    };
    const float root2 = std::sqrt(2.0f);
    // At z = 1.2 the turned cube's near side is at x = 10 - (sqrt2 - 1.2), about 9.786, although
    // its axis-aligned bounds begin at about 8.586. A hit taken from the bounds would therefore
    // come about 1.2 too early. The row just beyond z = sqrt2 clears the cube, and also Stretched
    // behind it.
    const std::vector<Case> cases = {
        {"turned cube edge", {0, 0, 0}, {1, 0, 0}, "Turned", 10 - root2},
        {"past the turned cube's corner", {0, 0, root2 + 0.01f}, {1, 0, 0}, "", 0},
        {"inside its bounds, outside the turned cube", {0, 0, 1.2f}, {1, 0, 0}, "Turned", 10 - root2 + 1.2f},
        {"stretched end", {15, 0, 0}, {1, 0, 0}, "Stretched", 3},
        {"nested from below: half height 1 along world y", {2, -5, 30}, {0, 1, 0}, "Nested", 4},
        {"nested from the side: half width 1.5 along world x", {-5, 0, 30}, {1, 0, 0}, "Nested", 5.5f},
        {"nested from the front: half depth 0.5", {2, 0, 25}, {0, 0, 1}, "Nested", 4.5f},
    };
    for (const auto& c : cases) {
        const auto hit = Physics::Raycast(c.origin, c.dir, 100);
        if (c.expected.empty()) {
            EXPECT_FALSE(hit.has_value()) << c.name;
            continue;
        }
        // Ends the whole test when the hit is missing, since the lines below read it.
        ASSERT_TRUE(hit.has_value()) << c.name;
        EXPECT_EQ(hit->collider->Owner().Name(), c.expected) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
    }
}

TEST_F(PhysicsQueries, SphereRadiusScalesWithTheLargestLossyScale) {
    SceneObject& parent = SceneObject::Create("Parent");
    // The largest scale by size is -3, so the sign has to be dropped for the radius: 0.5 * 3 =
    // 1.5. For the centre the sign stays and mirrors it to y = -3.
    parent.GetTransform().SetLocalScale({1, -3, 2});
    auto& s = Sphere("S", {0, 0, 0}, 0.5f, false, &parent);
    s.SetCenter({0, 1, 0});  // world centre (0, -3, 0) through the parent's scale
    // Radius 0 makes the query a point, placed exactly on the surface; 0.01 further out must find
    // nothing.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, -3 + 1.5f, 0}, 0)), (Strings{"S"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, -3 + 1.51f, 0}, 0).empty());
    // The reach along x is 1.5 as well, though x is scaled by 1: the collider stays a sphere and
    // does not become an ellipsoid.
    EXPECT_EQ(Names(Physics::OverlapSphere({1.5f, -3, 0}, 0)), (Strings{"S"}));
}

TEST_F(PhysicsQueries, LayerMasksAndLayerChangesSeenAtOnce) {
    auto& a = Sphere("A", {5, 0, 0}, 1);
    auto& b = Sphere("B", {10, 0, 0}, 1);
    a.Owner().SetLayer(8);
    b.Owner().SetLayer(9);
    // Bit n of a mask admits layer n.
    const int mask8 = 1 << 8;
    const int mask9 = 1 << 9;
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, kInf, mask8)), (Strings{"A"}));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, kInf, mask9)), (Strings{"B"}));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, kInf, mask8 | mask9)), (Strings{"A", "B"}));
    // Mask 1 admits layer 0 only, where neither sphere is.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, kInf, 1).empty());
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (Strings{"A", "B"}));

    // The layer changes after queries have already run, so a layer remembered from an earlier
    // query would fail here.
    a.Owner().SetLayer(9);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, kInf, mask9)), (Strings{"A", "B"}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, kInf, mask8).has_value());
    a.Owner().SetLayer(31);
    // Layer 31 is the top bit and makes the int mask negative. The filter has to test the bit and
    // not whether the value is positive.
    EXPECT_EQ(Names(Physics::OverlapSphere({5, 0, 0}, 0.5f, 1 << 31)), (Strings{"A"}));
}

TEST_F(PhysicsQueries, DisabledInactiveAndDestroyedCollidersAreIgnored) {
    // The five spheres stand in a row without overlapping, so a collider that should be ignored
    // would show up by name in the ray's results.
    auto& disabled = Sphere("Disabled", {2, 0, 0}, 0.5f);
    auto& inactive = Sphere("Inactive", {4, 0, 0}, 0.5f);
    SceneObject& hiddenParent = SceneObject::Create("HiddenParent");
    Sphere("UnderInactive", {6, 0, 0}, 0.5f, false, &hiddenParent);
    auto& destroyed = Sphere("Destroyed", {8, 0, 0}, 0.5f);
    Sphere("Live", {10, 0, 0}, 0.5f);

    disabled.SetEnabled(false);
    inactive.Owner().SetActive(false);
    // Switches off the child through its parent; the child's own flags are not touched.
    hiddenParent.SetActive(false);
    // The object must be gone for the query on the next line, with nothing run in between to clean
    // it up.
    Destroy(destroyed.Owner());
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (Strings{"Live"}));
    // The box spans x from -1 to 11 and so covers the whole row; overlaps must leave out the same
    // colliders as casts.
    EXPECT_EQ(Names(Physics::OverlapBox({5, 0, 0}, {6, 1, 1})), (Strings{"Live"}));

    // Switched back on earlier in the same loop: seen by the next query.
    disabled.SetEnabled(true);
    // Inactive is not switched back on, so it stays missing from the expected names.
    hiddenParent.SetActive(true);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (Strings{"Disabled", "UnderInactive", "Live"}));
}

TEST_F(PhysicsQueries, TeleportsAndResizesSeenByTheNextQuery) {
    auto& box = Box("Box", {10, 0, 0}, {2, 2, 2});
    auto& sphere = Sphere("Sphere", {20, 0, 0}, 1);
    // This first query gives the broad phase a chance to take in the starting places, so that the
    // moves below test an update.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {1, 0, 0})->distance, 9, 1e-4f);

    box.GetTransform().SetPosition({0, 0, 50});  // teleported off the ray
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0})->collider->Owner().Name(), "Sphere");
    box.GetTransform().SetPosition({5, 0, 0});
    // Half of 4 about x = 5 puts the near face at 3. The centre offset of -1 below then moves it
    // to 2.
    box.SetSize({4, 4, 4});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {1, 0, 0})->distance, 3, 1e-4f);
    box.SetCenter({-1, 0, 0});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {1, 0, 0})->distance, 2, 1e-4f);

    // Moving a parent moves the child's collider.
    SceneObject& holder = SceneObject::Create("Holder");
    // The sphere keeps its place at (20, 0, 0) under the new parent, so lifting the parent by 100
    // carries it to (20, 100, 0).
    sphere.GetTransform().SetParent(&holder.GetTransform());
    holder.GetTransform().SetPosition({0, 100, 0});
    EXPECT_EQ(Names(Physics::OverlapSphere({20, 100, 0}, 0.1f)), (Strings{"Sphere"}));
    sphere.SetRadius(3);
    // The point is on the surface only with the new radius: 20 + 3 = 23.
    EXPECT_EQ(Names(Physics::OverlapSphere({23, 100, 0}, 0)), (Strings{"Sphere"}));
}

TEST_F(PhysicsQueries, OverlapsAreClosedAndOrderedById) {
    Box("Wall", {0, 0, 0}, {2, 2, 2});
    Sphere("Ball", {3, 0, 0}, 1);
    Box("Tilted", {0, 5, 0}, {2, 2, 2}, Quat::Euler(0, 0, 45));
    struct Case {
        std::string name;
        bool box;
        Vec3 center;
        Vec3 half;  // radius in x for spheres
        Quat rotation;
        Strings expected;
    };
    // Queries take half extents, while the Box helper takes full sizes. Wall ends at x = 1 and
    // Ball begins at x = 2, so a probe at 1.5 needs a reach of 0.5 to touch both, and 0.49 touches
    // neither. In the last row the names come in creation order, not by nearness to the probe.
    const std::vector<Case> cases = {
        {"sphere touching wall and ball", false, {1.5f, 0, 0}, {0.5f, 0, 0}, Quat::Identity(), {"Wall", "Ball"}},
        {"sphere between, not touching", false, {1.5f, 0, 0}, {0.49f, 0, 0}, Quat::Identity(), {}},
        {"box touching the wall's face", true, {1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::Identity(), {"Wall", "Ball"}},
        // A diamond from the wall's top face (y = 1) up into the tilted box's lower corner.
        {"turned box touching with its corners", true, {0, 1 + std::sqrt(2.0f), 0}, {1, 1, 1}, Quat::Euler(0, 0, 45),
         {"Wall", "Tilted"}},
        {"big box over all", true, {0, 0, 0}, {10, 10, 10}, Quat::Identity(), {"Wall", "Ball", "Tilted"}},
    };
    for (const auto& c : cases) {
        const auto found = c.box ? Physics::OverlapBox(c.center, c.half, c.rotation)
                                 : Physics::OverlapSphere(c.center, c.half.x);
        EXPECT_EQ(Names(found), c.expected) << c.name;
    }
}

// Scene files and clones write colliders through their authored fields; a write must reach queries like a
// setter call does.
TEST_F(PhysicsQueries, AuthoredFieldsAndClonesShapeTheCollider) {
    for (const char* type : {"SphereCollider", "BoxCollider"}) {
        // The type must be found by its name, as data that stores only names needs.
        ASSERT_NE(TypeRegistry::Find(type), nullptr) << type;
    }
    const TypeInfo& boxType = BoxCollider::StaticTypeInfo();
    for (const char* name : {"m_Enabled", "m_IsTrigger", "m_Center", "m_Size"}) {
        EXPECT_NE(boxType.FindField(name), nullptr) << name;
    }
    EXPECT_NE(SphereCollider::StaticTypeInfo().FindField("m_Radius"), nullptr);

    auto& box = Box("Box", {0, 0, 0}, {1, 1, 1});
    // The callback gets an untyped pointer to the field, so the cast must match the field's real
    // type: Vec3 here, bool for the flags below.
    boxType.FindField("m_Size")->modify(OwnerPointer(box), [](void* v) { *static_cast<Vec3*>(v) = {6, 1, 1}; });
    boxType.FindField("m_Center")->modify(OwnerPointer(box), [](void* v) { *static_cast<Vec3*>(v) = {1, 0, 0}; });
    // Needs both writes. Size 6 about x = 1 ends at x = 4, while the new size alone would end at 3
    // and the new centre alone at 1.5.
    EXPECT_EQ(Names(Physics::OverlapSphere({4, 0, 0}, 0)), (Strings{"Box"}));
    boxType.FindField("m_Enabled")->modify(OwnerPointer(box), [](void* v) { *static_cast<bool*>(v) = false; });
    EXPECT_TRUE(Physics::OverlapSphere({4, 0, 0}, 0).empty());
    boxType.FindField("m_Enabled")->modify(OwnerPointer(box), [](void* v) { *static_cast<bool*>(v) = true; });
    // Set before cloning so that the copy can be seen to carry the flag. The last check also shows
    // that queries still report a trigger.
    boxType.FindField("m_IsTrigger")->modify(OwnerPointer(box), [](void* v) { *static_cast<bool*>(v) = true; });

    // The copy has the same shape and flags, at its own place.
    auto& copy = CloneObject(box);
    // Moving the copy must leave the original in place; each is then found at its own height.
    copy.GetTransform().SetPosition({0, 20, 0});
    EXPECT_TRUE(copy.IsTrigger());
    EXPECT_EQ(Names(Physics::OverlapSphere({4, 20, 0}, 0)), (Strings{"Box(Clone)"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({4, 0, 0}, 0)), (Strings{"Box"}));
}

// A collider whose transform holds NaN or infinity has no shape: it is never reported and must not hide the
// others (a NaN box inside the broad phase would poison every box above it).
TEST_F(PhysicsQueries, NonFiniteCollidersAreLeftOut) {
    // Created first, so it has the lowest id and leads the final list once its position is finite.
    auto& broken = Box("NaN", {std::nanf(""), 0, 0}, {1, 1, 1});
    for (int i = 0; i < 20; ++i) {
        // Spheres of radius 1 set 3 apart do not touch, so the point probe at the origin finds
        // Good0 alone among them.
        Sphere(std::string("Good").append(std::to_string(i)), {static_cast<float>(3 * i), 0, 0}, 1);
        // Broken boxes are mixed in between good spheres, so that bad values would spread through
        // the broad phase if they were let in.
        Box("AlsoNaN", {0, std::nanf(""), 0}, {1, 1, 1}, Quat::Euler(0, 10.0f * i, 0));
    }
    // Here the position is finite and the radius is not, so checking positions alone would not be
    // enough.
    auto& huge = Sphere("Inf", {0, 0, 0}, std::numeric_limits<float>::infinity());
    EXPECT_EQ(Physics::RaycastAll({-5, 0, 0}, {1, 0, 0}).size(), 20u);
    // The query spans x from -10 to 70 and must count exactly the 20 good spheres.
    EXPECT_EQ(Physics::OverlapBox({30, 0, 0}, {40, 1, 1}).size(), 20u);
    broken.GetTransform().SetPosition({0, 0, 0});  // finite again: back in the world
    huge.SetRadius(1);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0)), (Strings{"NaN", "Good0", "Inf"}));
}

// The broad phase must never change a result: every query over a random field of colliders equals a brute-force
// pass over all of them with the exact tests.
TEST_F(PhysicsQueries, BroadPhaseMatchesBruteForce) {
    // The fixed seed makes a failure repeatable. The distributions are not pinned down by the C++
    // standard, so another standard library may build a different field.
    std::mt19937 rng(2024u);
    std::uniform_real_distribution<float> pos(-50, 50);
    std::uniform_real_distribution<float> size(0.2f, 6);
    std::uniform_real_distribution<float> angle(0, 360);
    // Filled in creation order and therefore in rising id order, which the overlap check below
    // relies on.
    std::vector<Collider*> all;
    for (int i = 0; i < 600; ++i) {
        const Vec3 p{pos(rng), pos(rng), pos(rng)};
        if (i % 2 == 0) {
            all.push_back(&Sphere(std::string("S").append(std::to_string(i)), p, size(rng) / 2));
        } else {
            all.push_back(&Box(std::string("B").append(std::to_string(i)), p, {size(rng), size(rng), size(rng)},
                               Quat::Euler(angle(rng), angle(rng), angle(rng))));
        }
        // Even indices, the spheres, get layers 0 and 2; odd ones, the boxes, get layers 1 and 3.
        all.back()->Owner().SetLayer(i % 4);
    }
    // Asks for the world shape on each call, so the reference follows the moves made in the loop
    // below.
    auto cast = [](const Collider* c, bool ray, Vec3 o, float r, Vec3 d, float maxDist) {
        const ColliderShape s = c->WorldShape();
        return ray ? s.Raycast(o, d, maxDist) : s.SphereCast(o, r, d, maxDist);
    };
    for (int q = 0; q < 150; ++q) {
        // Move some colliders between queries.
        for (int k = 0; k < 5; ++k) {
            // Moves five colliders that are neighbours in the list and starts 7 further on each
            // round, wrapping at the end, so the moves spread over the field.
            all[static_cast<std::size_t>(q * 7 + k) % all.size()]->GetTransform().SetPosition(
                {pos(rng), pos(rng), pos(rng)});
        }
        const Vec3 o{pos(rng), pos(rng), pos(rng)};
        Vec3 d{pos(rng), pos(rng), pos(rng)};
        d = d / d.Magnitude();
        // Every third query is unbounded, so that infinity also passes through the broad phase.
        const float maxDist = q % 3 == 0 ? kInf : 60.0f;
        const float radius = size(rng) / 2;
        // The mask 1 | 4 admits layers 0 and 2, which here means spheres only.
        const int mask = q % 5 == 0 ? (1 | 4) : Physics::AllLayers;
        for (bool ray : {true, false}) {
            // Pairs compare by distance first and by id second, so a plain sort gives the order
            // that the queries promise.
            std::vector<std::pair<float, int>> expected;
            for (const Collider* c : all) {
                if (((mask >> c->Owner().Layer()) & 1) == 0) {
                    continue;
                }
                if (auto h = cast(c, ray, o, radius, d, maxDist)) {
                    expected.push_back({h->distance, c->Id()});
                }
            }
            std::sort(expected.begin(), expected.end());
            const auto hits = ray ? Physics::RaycastAll(o, d, maxDist, mask)
                                  : Physics::SphereCastAll(o, radius, d, maxDist, mask);
            // Sizes must agree before the loop below indexes both lists. An extra or a missing
            // collider stops the test at this query.
            ASSERT_EQ(hits.size(), expected.size()) << q;
            for (std::size_t i = 0; i < hits.size(); ++i) {
                EXPECT_EQ(hits[i].collider->Id(), expected[i].second) << q;
                EXPECT_NEAR(hits[i].distance, expected[i].first, 1e-4f) << q;  // the query normalises again
            }
            if (ray) {
                const auto first = Physics::Raycast(o, d, maxDist, mask);
                // Once this holds, a present hit means that expected has a first entry to compare
                // with.
                ASSERT_EQ(first.has_value(), !expected.empty()) << q;
                if (first) {
                    EXPECT_EQ(first->collider->Id(), expected[0].second) << q;
                }
            }
        }
        std::vector<int> expectedOverlap;
        ColliderShape probe;
        // Only the sphere is set, so the probe uses a default shape as a sphere. Four times the
        // radius gives reaches from 0.4 to 12, enough to take in several colliders.
        probe.sphere = {o, radius * 4};
        for (const Collider* c : all) {
            if (probe.Overlaps(c->WorldShape())) {
                expectedOverlap.push_back(c->Id());
            }
        }
        std::vector<int> found;
        for (const Collider* c : Physics::OverlapSphere(probe.sphere.center, probe.sphere.radius)) {
            found.push_back(c->Id());
        }
        // Comparing whole lists also catches a wrong order or a collider reported twice. No sort
        // is needed, because the reference was gathered in id order.
        EXPECT_EQ(found, expectedOverlap) << q;
    }
}

}  // namespace
}  // namespace tako
