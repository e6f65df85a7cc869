/*
 * Runs the puzzle pieces at a level's start and end through simulated frames and checks what they
 * do to animator flags, input gates, node effectors, material colours and the player's state. The
 * two helpers put a piece over a named node and leave its animator in a fixture pointer that the
 * tests read afterwards. Pieces are set up before the first Start() or Frames() call, and later
 * changes need a frame to be noticed unless a handler is called directly. Tests that loop over
 * cases rebuild the whole level for each one.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "puzzle/DeathPlane.h"
#include "puzzle/Endpoint.h"
#include "puzzle/StartPoint.h"
#include "tests/puzzle/LevelEndFixture.h"
#include "world/EndLevelNodeEffector.h"
#include "world/OneMaterialMan.h"

namespace tako::test {
namespace {

class PuzzleElementTest : public LevelEndFixture {
protected:
    // A start point at the outside character's first node (created before the first frame).
    StartPoint& AddStartPoint(PlayerSelection location) {
        SceneObject& object = SceneObject::Create("StartPoint");
        object.GetTransform().SetPosition(At("Top(0,0,0)").GetTransform().Position());
        _pipe = &AddAnimator(object, {"isOpen", "isClose"}, {"Idle"});
        StartPoint& start = object.AddComponent<StartPoint>();
        start.SetLocation(location);
        return start;
    }
    // An exit hole over a node, with a small box collider.
    Endpoint& AddEndpoint(const std::string& node) {
        SceneObject& object = SceneObject::Create("Exit");
        object.GetTransform().SetPosition(At(node).GetTransform().Position());
        _hole = &AddAnimator(object, {"isOpen", "isClose"}, {"Idle"});
        object.AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
        Endpoint& exit = object.AddComponent<Endpoint>();
        exit.SetLocation(PlayerSelection::OUTSIDE_PLUM);
        return exit;
    }
    // Null until the matching helper runs, and then the animator of the latest piece. A test that
    // rebuilds the level must call the helper again before it reads the pointer.
    Animator* _pipe = nullptr;
    Animator* _hole = nullptr;
};

// Timetable from the first frame: gates shut and pipe open at 0 s, rise from 0.1 s to 1.6 s, pipe
// closed at 1.6 s, gates open at 2.1 s. The rise covers 7.5 units, which is 1.5 s at 5 units per
// second.
TEST_F(PuzzleElementTest, TheStartPointRaisesTheCharacterAndHoldsTheInputOnItsTimetable) {
    Input().SetCanTap(true);
    Input().SetCanSwipe(true);
    AddStartPoint(PlayerSelection::OUTSIDE_PLUM);
    const Vec3 top = At("Top(0,0,0)").GetTransform().Position();
    // One frame is a hundredth of a second, so the margins of 0.02 s further down are two frames
    // on either side of an event.
    const double dt = 0.01;
    PlaceOn(Outside(), At("Top(0,0,0)"));
    Frames(1, dt);
    const double start = Time::Now();
    EXPECT_FALSE(Input().CanTap());
    EXPECT_FALSE(Input().CanSwipe());
    EXPECT_TRUE(_pipe->GetBool("isOpen"));

    while (Time::Now() - start < 0.1 - 1e-9) Frames(1, dt);
    Frames(1, dt);  // the rise begins: 7.5 units below, then moving up
    // The first step lifts the mesh by 5 * 0.01 = 0.05, so it should stand 7.45 below the top. The
    // tolerance of 0.06 lets the rise begin one frame early or late, but not two.
    EXPECT_NEAR(Outside().Mesh()->Position().y, top.y - 7.5f + 5.0f * static_cast<float>(dt), 0.06f);
    // The level manager gives the gates back when the entry wipe ends (0.5 s into a level): the pipe's hold
    // keeps them shut until its own time.
    while (Time::Now() - start < 0.5) Frames(1, dt);
    Input().SetCanTap(true);
    Input().SetCanSwipe(true);
    EXPECT_FALSE(Input().CanTap());
    EXPECT_FALSE(Input().CanSwipe());
    while (Time::Now() - start < 1.6 + 0.02) Frames(1, dt);
    EXPECT_NEAR(Outside().Mesh()->Position().y, top.y, 0.06f) << "at the start point after 1.5 s of rising";
    EXPECT_TRUE(_pipe->GetBool("isClose")) << "closed at 1.6 s";
    EXPECT_FALSE(Input().CanTap());
    while (Time::Now() - start < 2.1 - 0.02) Frames(1, dt);
    EXPECT_FALSE(Input().CanTap()) << "still held just before 2.1 s";
    while (Time::Now() - start < 2.1 + 0.02) Frames(1, dt);
    // The test has not touched the gates since 0.5 s, so nothing but the end of the hold can have
    // opened them.
    EXPECT_TRUE(Input().CanTap());
    EXPECT_TRUE(Input().CanSwipe());
    EXPECT_FALSE(Input().IsInputHeld());
}

TEST_F(PuzzleElementTest, ALockedSwipeIsLeftAloneAndAStrangeLocationMovesNobody) {
    Input().SetCanTap(true);
    Input().SetCanSwipe(true);
    Input().SetLockSwipe(true);
    AddStartPoint(PlayerSelection::NO_SELECTION);
    PlaceOn(Outside(), At("Top(0,0,0)"));
    Frames(1);
    // Taken after the first frame, so the comparison at the end covers the 150 frames that follow,
    // longer than the whole 2.1 s timetable.
    const Vec3 mesh = Outside().Mesh()->Position();
    EXPECT_FALSE(Input().CanTap());
    // With the swipe locked the start point shuts the tap gate alone; the swipe gate keeps the
    // value it had.
    EXPECT_TRUE(Input().CanSwipe());
    Frames(150);  // 3 s
    EXPECT_TRUE(Input().CanTap());
    EXPECT_TRUE(Input().CanSwipe());
    EXPECT_EQ(Outside().Mesh()->Position(), mesh);
}

TEST_F(PuzzleElementTest, TheEndButtonPlacesItsEffectorAndShowsTheLockWhileCovered) {
    auto& effector = Make<EndLevelNodeEffector>("EndButton");
    // The button must hold its effector and stand over the node before Start(), because the node
    // is checked for it right afterwards with no further frame.
    Button().SetEffector(&effector);
    Button().GetTransform().SetPosition(At("Top(1,0,0)").GetTransform().Position());
    Start();
    EXPECT_EQ(At("Top(1,0,0)").EffectorSO(), &effector);
    EXPECT_TRUE(At("Top(1,0,0)").IsEffectorManuallyModified());
    EXPECT_NE(At("Top(0,0,0)").EffectorSO(), &effector);

    SceneObject& cage = AddObstacle(At("Top(1,0,0)").GetTransform().Position(), 0.5f);
    Frames(1);
    EXPECT_TRUE(ButtonAnimator().GetBool("isLock"));
    EXPECT_TRUE(Button().IsObstacleOverlap());
    // Moving the cage one node on must clear the lock within a frame, so the overlap is tested
    // anew and not remembered.
    cage.GetTransform().SetPosition(At("Top(2,0,0)").GetTransform().Position());
    Frames(1);
    EXPECT_FALSE(ButtonAnimator().GetBool("isLock"));
    EXPECT_FALSE(Button().IsObstacleOverlap());
}

TEST_F(PuzzleElementTest, TheExitHoleClosesDuringSwipesAndWhileCovered) {
    struct Case {
        const char* what;
        bool covered;
        bool openAfterRelease;
    };
    const Case cases[] = {{"free hole", false, true}, {"covered hole", true, false}};
    for (const Case& c : cases) {
        // The framework calls SetUp before the body and TearDown after it, so tearing down first
        // and setting up again keeps the calls paired and gives each case a fresh level.
        TearDown();
        SetUp();
        Endpoint& exit = AddEndpoint("Top(2,0,0)");
        Start();
        EXPECT_TRUE(_hole->GetBool("isOpen")) << c.what;
        if (c.covered) AddObstacle(At("Top(2,0,0)").GetTransform().Position(), 0.5f);
        Frames(1);
        EXPECT_EQ(_hole->GetBool("isClose"), c.covered) << c.what;
        exit.OnSwipeEnter(Input());
        EXPECT_TRUE(_hole->GetBool("isClose")) << c.what;
        Frames(2);
        EXPECT_TRUE(_hole->GetBool("isClose")) << c.what << ": the overlap test waits for the swipe";
        exit.OnSwipeRelease(Input());
        // No frame runs between the release and this check: the release itself must test the
        // overlap and choose between open and closed.
        EXPECT_EQ(_hole->GetBool("isOpen"), c.openAfterRelease) << c.what;
        EXPECT_FALSE(exit.IsSwiping());
    }
}

TEST_F(PuzzleElementTest, AnExitHoleThatMayNotSwipeIgnoresSwipes) {
    Endpoint& exit = AddEndpoint("Top(2,0,0)");
    Start();
    exit.SetCanSwipe(false);
    exit.OnSwipeEnter(Input());
    EXPECT_TRUE(_hole->GetBool("isOpen"));
    EXPECT_FALSE(exit.IsSwiping());
}

TEST_F(PuzzleElementTest, TheExitHoleFlashesEveryColourButTheSecondOfThree) {
    struct Case {
        std::size_t count;
        std::vector<bool> flashes;
    };
    // Only a list of exactly three colours leaves one out, the entry at index 1; lists of two and
    // four flash throughout.
    const Case cases[] = {{2, {true, true}}, {3, {true, false, true}}, {4, {true, true, true, true}}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Endpoint& exit = AddEndpoint("Top(2,0,0)");
        SceneObject& mesh = SceneObject::Create("HoleMesh", &exit.Owner());
        OneMaterialMan& material = mesh.AddComponent<OneMaterialMan>();
        material.colors.assign(c.count, Color{0.2f, 0.3f, 0.4f, 0.5f});
        exit.SetFlash(true, {&material}, 1.0f, Color{1.0f, 0.0f, 0.0f, 1.0f}, ColorBlend::OPAQUE);
        Start();
        Frames(10);
        for (std::size_t j = 0; j < c.count; ++j) {
            const Color now = material.colors[j];
            // Exact comparison works here because an entry that is left alone still holds the very
            // floats it was given.
            const bool changed = now.r != 0.2f || now.g != 0.3f || now.b != 0.4f;
            EXPECT_EQ(changed, c.flashes[j]) << c.count << " colours, entry " << j;
            EXPECT_FLOAT_EQ(now.a, 0.5f) << "alpha is kept";
        }
    }
}

TEST_F(PuzzleElementTest, OnlyAPivotLeavingTheDeathPlaneKillsThePlayer) {
    SceneObject& plane = SceneObject::Create("DeathPlane");
    plane.GetTransform().SetPosition(At("Top(0,0,0)").GetTransform().Position());
    plane.AddComponent<BoxCollider>().SetSize({4.0f, 4.0f, 4.0f});
    plane.GetComponent<BoxCollider>()->SetIsTrigger(true);
    plane.AddComponent<DeathPlane>();
    SceneObject& other = SceneObject::Create("Crate");
    other.GetTransform().SetPosition(At("Top(0,0,0)").GetTransform().Position());
    other.AddComponent<SphereCollider>().SetRadius(0.2f);
    Start();
    // The crate and the character must be known to be inside the trigger before their leaving can
    // count.
    Frames(2);
    other.GetTransform().SetPosition({500.0f, 500.0f, 500.0f});
    Frames(2);
    EXPECT_NE(Mechanic().CurrentActionState(), PlayerActionState::DEAD);
    Outside().GetTransform().SetPosition({-500.0f, 500.0f, -500.0f});
    Frames(2);
    EXPECT_EQ(Mechanic().CurrentActionState(), PlayerActionState::DEAD);
}

}  // namespace
}  // namespace tako::test
