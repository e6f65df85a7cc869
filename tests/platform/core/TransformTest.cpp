/*
 * Checks the pose arithmetic of Transform and its place in the object hierarchy. Small hierarchies
 * are given positions, turns and scales whose results can be worked out by hand, then read back in
 * world and local terms. Later tests reparent objects and check which pose is kept, what hooks see
 * in the middle of the call, and whether a change higher up reaches the objects below.
 */
#include "CoreTestSupport.h"

namespace tako::test {
namespace {

class TransformTest : public CoreTest {};

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(TransformTest, EulerRoundTripIsExactForTheSliderAngles) {
    Transform& t = SceneObject::Create("T").GetTransform();
    // Compared with EXPECT_EQ, not a tolerance: a pure turn about y must read back as the number
    // that was set.
    for (float y : {0.0f, 90.0f, 180.0f, 270.0f, 359.0f}) {
        t.SetLocalEulerAngles({0.0f, y, 0.0f});
        EXPECT_EQ(t.LocalEulerAngles(), Vec3(0.0f, y, 0.0f)) << y;
        EXPECT_EQ(t.EulerAngles(), Vec3(0.0f, y, 0.0f)) << y;
    }
    // A rotation can be written as more than one Euler triple. These x values stay within 90
    // degrees of zero, counting 350 as -10, so the triple read back can be the one that was set.
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(45, 300, 5), Vec3(80, 135, 270), Vec3(350, 1, 359)}) {
        t.SetEulerAngles(e);
        ExpectNear(t.EulerAngles(), e);
    }
}

TEST_F(TransformTest, AxesAndPointConversions) {
    SceneObject& parent = SceneObject::Create("P");
    SceneObject& child = SceneObject::Create("C", &parent);
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    p.SetPosition({1, 2, 3});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    // Worked through the parent: (0, 0, 1) scaled by 2 is (0, 0, 2), turned by 90 degrees about y
    // is (2, 0, 0), and moved by (1, 2, 3) is (3, 2, 3).
    c.SetLocalPosition({0, 0, 1});

    ExpectNear(p.Forward(), {1, 0, 0});  // Euler(0, 90, 0) turns +z toward +x
    ExpectNear(p.Right(), {0, 0, -1});
    ExpectNear(p.Up(), {0, 1, 0});
    ExpectNear(c.Position(), {3, 2, 3});
    ExpectNear(c.LossyScale(), {2, 2, 2});
    ExpectNear(p.TransformPoint({0, 0, 1}), {3, 2, 3});
    ExpectNear(p.InverseTransformPoint({3, 2, 3}), {0, 0, 1});
    // A direction is only rotated and keeps its length; the vector below is rotated and scaled,
    // hence (2, 0, 0). Neither takes the parent's position into account.
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(p.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(p.LocalToWorld().MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    ExpectNear(p.WorldToLocal().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1});

    c.SetPosition({5, 5, 5});
    ExpectNear(c.Position(), {5, 5, 5});
    c.SetRotation(Quat::Euler(0, 0, 0));
    ExpectNear(c.EulerAngles(), {0, 0, 0});
    // To face world zero under a parent turned by 90, the child needs a local turn of -90, which
    // reads back as 270.
    ExpectNear(c.LocalEulerAngles(), {0, 270, 0});

    c.SetForward({0, 1, 0});  // parallel to world up: the degenerate rule
    ExpectNear(c.Forward(), {0, 1, 0});
    c.SetUp({1, 0, 0});
    ExpectNear(c.Up(), {1, 0, 0});

    Transform& t = SceneObject::Create("T").GetTransform();
    t.Translate({0, 0, 2});
    t.Rotate({0, 90, 0});
    t.Translate({0, 0, 1});  // along its own forward (+x now)
    ExpectNear(t.Position(), {1, 0, 2});
    t.Rotate(Vec3(0, 1, 0), -90.0f, Space::World);
    ExpectNear(t.Forward(), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalAndBecomesLastSibling) {
    SceneObject& a = SceneObject::Create("A");
    a.GetTransform().SetPosition({10, 0, 0});
    a.GetTransform().SetEulerAngles({0, 90, 0});
    a.GetTransform().SetLocalScale({2, 2, 2});
    // Created before O is attached, so that O has a sibling to come after and lands at index 1.
    SceneObject& first = SceneObject::Create("First", &a);
    SceneObject& o = SceneObject::Create("O");
    o.GetTransform().SetPosition({1, 2, 3});
    o.GetTransform().SetEulerAngles({0, 45, 0});
    o.GetTransform().SetLocalScale({4, 4, 4});

    o.GetTransform().SetParent(&a.GetTransform());
    ExpectNear(o.GetTransform().Position(), {1, 2, 3});
    ExpectNear(o.GetTransform().EulerAngles(), {0, 45, 0});
    ExpectNear(o.GetTransform().LossyScale(), {4, 4, 4});
    // The world scale of 4 is kept by dividing by the parent's 2.
    ExpectNear(o.GetTransform().LocalScale(), {2, 2, 2});
    EXPECT_EQ(o.GetTransform().GetSiblingIndex(), 1);
    EXPECT_EQ(&a.Child(1), &o);

    const Vec3 local = o.GetTransform().LocalPosition();
    // With false the local values are kept instead, so the world pose is free to change.
    o.GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(o.GetTransform().LocalPosition(), local);
    EXPECT_EQ(o.Parent(), nullptr);
    EXPECT_EQ(o.Scene(), Scenes::Active());

    o.GetTransform().SetParent(&a.GetTransform(), false);
    o.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(&a.Child(0), &o);
    EXPECT_EQ(first.GetTransform().GetSiblingIndex(), 1);
    o.GetTransform().SetAsLastSibling();
    EXPECT_EQ(&a.Child(1), &o);

    LogCapture capture;
    // O is a child of A here. The request is refused with one error and A stays a root.
    a.GetTransform().SetParent(&o.GetTransform());  // would make a cycle
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(TransformTest, HooksRunBySetParentSeeTheKeptWorldPose) {
    // Moving an object out of a hidden parent activates it inside SetParent: its Created() and Enabled() must
    // already see the world pose the call keeps, and Disabled() on the way back likewise.
    SceneObject& hidden = SceneObject::Create("Hidden");
    hidden.GetTransform().SetPosition({10, 0, 0});
    hidden.GetTransform().SetLocalScale({2, 2, 2});
    // Hidden is switched off before O is created under it, so O's Created waits until O first
    // becomes active.
    hidden.SetActive(false);
    SceneObject& shown = SceneObject::Create("Shown");
    shown.GetTransform().SetPosition({0, 5, 0});
    shown.GetTransform().SetEulerAngles({0, 90, 0});
    SceneObject& o = SceneObject::Create("O", &hidden);
    // Puts O at world x = 10 + 2 * 1 = 12, the position each hook must report.
    o.GetTransform().SetLocalPosition({1, 0, 0});
    Recorder& r = AddRecorder(o);
    std::vector<std::pair<std::string, Vec3>> seen;
    r.react = [&seen](Recorder& self, const std::string& hook) {
        seen.emplace_back(hook, self.GetTransform().Position());
    };

    // Shown has another position and turn, so a hook that ran before the local pose was adjusted
    // would see O at (0, 5, -1). This move causes Created and Enabled, the next one Disabled.
    o.GetTransform().SetParent(&shown.GetTransform());
    o.GetTransform().SetParent(&hidden.GetTransform());
    ASSERT_EQ(seen.size(), 3u);
    const char* hooks[] = {"Created", "Enabled", "Disabled"};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, hooks[i]);
        ExpectNear(seen[i].second, {12, 0, 0});
    }
    ExpectNear(o.GetTransform().Position(), {12, 0, 0});
}

TEST_F(TransformTest, WorldVersionChangesWhenAnAncestorMoves) {
    SceneObject& a = SceneObject::Create("A");
    SceneObject& b = SceneObject::Create("B", &a);
    SceneObject& c = SceneObject::Create("C", &b);
    SceneObject& other = SceneObject::Create("Other");
    Transform& ct = c.GetTransform();
    (void)ct.Position();
    const auto v1 = ct.WorldVersion();
    const auto otherVersion = other.GetTransform().WorldVersion();
    EXPECT_EQ(ct.WorldVersion(), v1);  // reading does not change it
    // The moved object is two levels above the one being read, so the change has to pass through
    // B.
    a.GetTransform().SetPosition({1, 0, 0});
    const auto v2 = ct.WorldVersion();
    EXPECT_NE(v2, v1);
    ExpectNear(ct.Position(), {1, 0, 0});
    // Moving again after the version was read must give a new value once more; a change noticed
    // only the first time would fail here.
    a.GetTransform().SetPosition({2, 0, 0});  // again, after a read
    EXPECT_NE(ct.WorldVersion(), v2);
    ExpectNear(ct.Position(), {2, 0, 0});
    // Detaching B keeps its world pose, so C below it stays at x = 2 although A is no longer above
    // it.
    b.GetTransform().SetParent(nullptr);
    ExpectNear(ct.Position(), {2, 0, 0});
    EXPECT_EQ(other.GetTransform().WorldVersion(), otherVersion);
}

TEST_F(TransformTest, IsAComponentAndFirstOfItsObject) {
    SceneObject& o = SceneObject::Create("O");
    SceneObject& c = SceneObject::Create("C", &o);
    EXPECT_EQ(&o.ComponentAt(0), &o.GetTransform());
    EXPECT_EQ(o.GetComponent<Transform>(), &o.GetTransform());
    // The search includes the object itself, listed before its child.
    EXPECT_EQ(o.GetComponentsInChildren<Transform>(),
              (std::vector<Transform*>{&o.GetTransform(), &c.GetTransform()}));
    // An object has a single Transform: adding another returns the existing one, and the count
    // stays at 1.
    EXPECT_EQ(&o.AddComponent<Transform>(), &o.GetTransform());
    EXPECT_EQ(o.ComponentCount(), 1);
    EXPECT_TRUE(c.GetTransform().IsChildOf(o.GetTransform()));
    EXPECT_FALSE(o.GetTransform().IsChildOf(c.GetTransform()));
}

}  // namespace
}  // namespace tako::test
