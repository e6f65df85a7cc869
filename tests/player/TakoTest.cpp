/*
 * Drives two linked characters, one outside and one inside, through walking, swiping, surface
 * changes and carrying, then checks positions, animator flags and counters. Most tests begin with
 * Start, which places the outside character and runs the first frame. After that a test either
 * queues a tapped node and lets frames plan and walk the path, or fills the path stack itself and
 * calls one step directly, so that no planner or frame interferes. The walked-node counter is
 * static and shared by both characters, and starting either of them sets it back to zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Renderer.h"
#include "tests/player/TakoFixture.h"

namespace tako::test {
namespace {

// A row of four cubes outside ("Top(0..3,0,0)" on top, walls and a corner on the -x/-z faces) and one room
// inside; the outside character starts on "Top(0,0,0)".
class TakoTest : public TakoFixture {
protected:
    void SetUp() override {
        TakoFixture::SetUp();
        // The builders return references, and the fixture keeps their addresses as plain pointers
        // that it never frees. Both worlds and their cube managers have to exist before Start,
        // because the first frame is what brings them to life.
        _world = &BuildOutside(Grid({{"####"}}));
        _inside = &BuildInside(Grid({{"#"}}));
        AddCubeManager(*_world);
        AddCubeManager(*_inside);
    }

    // Places the outside character and runs the first frame (cube managers and characters start).
    void Start(const std::string& node = "Top(0,0,0)") {
        // The character is put on its node before the frame runs, so its start-up already finds a
        // node below it. A fatal assertion in a helper like this one returns from the helper
        // alone; the calling test carries on after it.
        PlaceOn(Outside(), At(node));
        Frames(1);
        ASSERT_EQ(Mechanic().SelectedTako(), &Outside());
        ASSERT_EQ(Outside().GetCurrentNode(), &At(node));
    }

    Node& At(const std::string& name) const { return _world->At(name); }
    SceneObject& Obj(const std::string& name) const { return At(name).Owner(); }
    Vec3 Pos(const std::string& name) const { return At(name).GetTransform().Position(); }

    // Stands in for a real tap by queueing the node's object directly, without any pointer input.
    // Nothing moves until a frame is run and the queue is read.
    void Tap(const std::string& name) { Mechanic().BufferedNodes().emplace_back(&Obj(name)); }

    // A path stack from a list of node names, the first on top.
    void SetPath(Tako& tako, const std::vector<std::string>& names) {
        tako.CurrentPath() = NodePathStack();
        // A stack gives back the last thing pushed, so the names are pushed from the end. For
        // {"Top(1,0,0)", "Top(2,0,0)"} the second goes in first and "Top(1,0,0)" ends on top as
        // the next node to reach.
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            tako.CurrentPath().emplace(&Obj(*it));
        }
    }

    BuiltWorld* _world = nullptr;
    BuiltWorld* _inside = nullptr;
};

TEST_F(TakoTest, PartnersAreLinkedWithTheirMirroredOffsets) {
    Start();
    EXPECT_EQ(Outside().Other(), &Inside());
    EXPECT_EQ(Inside().Other(), &Outside());
    // The two offsets are exact negatives, so going to the partner and back again adds up to zero.
    // Code that moves one character by the other's offset relies on this.
    EXPECT_EQ(Outside().OtherOffset(), (Vec3{205.0f, -205.0f, 205.0f}));
    EXPECT_EQ(Inside().OtherOffset(), (Vec3{-205.0f, 205.0f, -205.0f}));
    EXPECT_TRUE(Outside().PopupTriggerCollider() != nullptr);
    EXPECT_EQ(Outside().Mesh()->Name(), "Mesh");
    EXPECT_EQ(Outside().MeshPivot().Name(), "BodyPivot");
}

TEST_F(TakoTest, APathOfOneNodeIsReachedAtOnceAndRunsTheEffector) {
    Start();
    CountingEffector& effector = Counting();
    // The tapped node is the one the character already stands on. The effector is attached before
    // the tap so that the immediate arrival finds it.
    At("Top(0,0,0)").SetEffectorSO(&effector);
    Tap("Top(0,0,0)");

    WalkUntilIdle();
    EXPECT_EQ(Tako::NodesWalked(), 0) << "+1 on arrival, -1 at the path's start";
    EXPECT_EQ(effector.runs, 1);
    EXPECT_TRUE(Outside().CurrentPath().empty());
    EXPECT_TRUE(Mechanic().BufferedNodes().empty());
}

TEST_F(TakoTest, FindPathFailsWithoutAWayThere) {
    Start();
    struct Case {
        const char* what;
        const char* destination;
        bool canWalk;
        bool found;
    };
    // The order matters: the first case leaves four nodes in the path, so the second also shows
    // that a failed search empties the old path instead of keeping it.
    const Case cases[] = {
        {"along the top", "Top(3,0,0)", true, true},
        {"walls are not linked to the ground", "WallZ(1,0,0)", true, false},
        {"may not walk", "Top(1,0,0)", false, false},
    };
    for (const Case& c : cases) {
        Outside().SetCanWalk(c.canWalk);
        EXPECT_EQ(Outside().FindPath(Mechanic(), Obj(c.destination)), c.found) << c.what;
        EXPECT_EQ(Outside().CurrentPath().empty(), !c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(Outside().CurrentPath().top().Get(), &Obj("Top(0,0,0)")) << "the top is the node it stands on";
            // The starting node is part of the path: Top(0), Top(1), Top(2) and Top(3) make four
            // entries for three legs.
            EXPECT_EQ(Outside().CurrentPath().size(), 4u);
        }
    }
    // The last case left walking forbidden. It is allowed again here, as otherwise the next search
    // would fail for that reason and prove nothing about the missing node.
    Outside().SetCanWalk(true);
    // Both the stored node and the position are taken away, so neither can supply a starting node
    // for the search.
    Outside().SetCurrentNode(nullptr);
    Outside().GetTransform().SetPosition({100.0f, 100.0f, 100.0f});
    EXPECT_FALSE(Outside().FindPath(Mechanic(), Obj("Top(1,0,0)"))) << "no current node";
}

TEST_F(TakoTest, AWalkNeverOvershootsAndThePartnerMirrorsEveryStep) {
    Start();
    Tap("Top(3,0,0)");
    const Vec3 partnerStart = Inside().GetTransform().Position();
    std::vector<Vec3> stops{Pos("Top(1,0,0)"), Pos("Top(2,0,0)"), Pos("Top(3,0,0)")};
    int frames = 0;
    // The counter is raised inside the condition, so a walk that never ends leaves it at 601 and
    // the assertion after the loop fails instead of the test hanging.
    while (frames++ < 600) {
        const Vec3 before = Outside().GetTransform().Position();
        const Vec3 partnerBefore = Inside().GetTransform().Position();
        Frames(1);
        if (Mechanic().CurrentActionState() == PlayerActionState::IDLE) {
            break;
        }
        // Steps are compared, not positions, because the two rooms lie a fixed offset apart. The
        // frame in which the walk ends leaves the loop earlier and is not compared.
        const Vec3 step = Outside().GetTransform().Position() - before;
        const Vec3 partnerStep = Inside().GetTransform().Position() - partnerBefore;
        EXPECT_LT(Distance(step, partnerStep), 1e-4f) << "frame " << frames;
        EXPECT_TRUE(Inside().CurrentPath().empty()) << "the partner is never planned";
        // Never past the end of the row along x.
        EXPECT_LE(Outside().GetTransform().Position().x, Pos("Top(3,0,0)").x + 1e-4f);
    }
    ASSERT_LT(frames, 600);
    EXPECT_EQ(Outside().GetCurrentNode(), &At("Top(3,0,0)"));
    EXPECT_LT(Distance(Outside().GetTransform().Position(), Pos("Top(3,0,0)")), 1e-4f);
    // The starting node cancels itself out (-1 at the path's start, +1 on reaching it), then
    // Top(1), Top(2) and Top(3) add one each.
    EXPECT_EQ(Tako::NodesWalked(), 3);
    EXPECT_EQ(Outside().PreviousTravelledNode(), &Obj("Top(3,0,0)"));
    const Vec3 moved = Inside().GetTransform().Position() - partnerStart;
    // The nodes are 10 units apart along x, so three legs move the partner 30 units.
    EXPECT_LT(Distance(moved, Vec3{30.0f, 0.0f, 0.0f}), 1e-3f);
}

TEST_F(TakoTest, TheLastLegEasesTowardTwoOrSpeedsUpWhileTheViewTurns) {
    Start();
    // TracePath is called directly and no frame runs in between, so this one delta holds for every
    // step of the test.
    const float dt = Time::Delta();
    struct Case {
        const char* what;
        std::vector<std::string> path;
        bool swiping;
        float expected;
    };
    // With a delta of 0.02 s the easing case gives a fraction of 0.05, and 10 + (2 - 10) * 0.05 =
    // 9.6. The first case turns the view as well but stays at 10, which shows that the higher
    // speed belongs to the last leg.
    const Case cases[] = {
        {"two or more nodes left", {"Top(1,0,0)", "Top(2,0,0)"}, true, 10.0f},
        {"last node, view still", {"Top(3,0,0)"}, false, Lerp(10.0f, 2.0f, dt * 2.5f)},
        {"last node, view turning", {"Top(3,0,0)"}, true, 15.0f},
    };
    for (const Case& c : cases) {
        // One step with two nodes left sets the applied speed to the walking speed.
        PlaceOn(Outside(), At("Top(0,0,0)"));
        // Easing starts from the speed applied last, so each case first takes this step to begin
        // at 10 and not at what the case before it left.
        SetPath(Outside(), {"Top(1,0,0)", "Top(2,0,0)"});
        Outside().TracePath(Mechanic());
        ASSERT_FLOAT_EQ(Outside().AppliedMoveSpeed(), 10.0f);

        // The step above moved the character, so it is put back before the measured step. The
        // last-leg target is 30 units away, far enough that arrival cannot shorten a step of about
        // 0.2 or 0.3 units.
        PlaceOn(Outside(), At("Top(0,0,0)"));
        SetPath(Outside(), c.path);
        TheSlider().SetIsSwiping(c.swiping);
        const Vec3 position = Outside().GetTransform().Position();
        Outside().TracePath(Mechanic());
        TheSlider().SetIsSwiping(false);
        EXPECT_NEAR(Outside().AppliedMoveSpeed(), c.expected, 1e-4f) << c.what;
        EXPECT_NEAR(Distance(Outside().GetTransform().Position(), position), c.expected * dt, 1e-4f) << c.what;
    }
}

TEST_F(TakoTest, ATapDuringAWalkReplansFromTheNextNode) {
    Start("Top(1,0,0)");
    Tap("Top(3,0,0)");
    // At 10 units a second, three frames of 0.02 s cover no more than about 0.6 of the 10 units
    // between nodes, so the second tap comes in the middle of a leg.
    Frames(3);
    ASSERT_EQ(Mechanic().CurrentActionState(), PlayerActionState::WALK);
    Tap("Top(0,0,0)");  // reachable: back the other way once the next node is reached
    float furthest = 0.0f;
    for (int i = 0; i < 600 && Mechanic().CurrentActionState() != PlayerActionState::IDLE; ++i) {
        Frames(1);
        // The largest x seen is kept, because the final position alone could not tell whether the
        // character turned at once or went on to the next node first.
        furthest = std::max(furthest, Outside().GetTransform().Position().x);
    }
    EXPECT_EQ(Outside().GetCurrentNode(), &At("Top(0,0,0)"));
    EXPECT_LT(furthest, Pos("Top(2,0,0)").x + 0.5f) << "turned back at the next node";
    EXPECT_GT(furthest, Pos("Top(2,0,0)").x - 0.5f) << "yet reached it first";
    EXPECT_TRUE(Mechanic().BufferedNodes().empty());
    // Each path's start is its own node (-1, then +1 on reaching it at once): Top(2), Top(1), Top(0).
    EXPECT_EQ(Tako::NodesWalked(), 3);
}

TEST_F(TakoTest, AnUnreachableTapDuringAWalkStopsAtTheNextNode) {
    Start();
    Tap("Top(3,0,0)");
    Frames(3);
    ASSERT_EQ(Mechanic().CurrentActionState(), PlayerActionState::WALK);
    // Wall nodes are not linked to the top, so planning toward this one fails. The rest of the old
    // path is given up too: the walk ends on the node it was heading for and does not go on to
    // Top(3).
    Tap("WallZ(2,0,0)");
    WalkUntilIdle();
    EXPECT_EQ(Outside().GetCurrentNode(), &At("Top(1,0,0)"));
    EXPECT_TRUE(Mechanic().BufferedNodes().empty());
    EXPECT_EQ(Tako::NodesWalked(), 1);
}

TEST_F(TakoTest, ASwipeDuringAWalkCutsThePathToTheNextNodeEvenWhenTheCharacterMayNotSwipe) {
    Start();
    Tap("Top(3,0,0)");
    Frames(3);
    ASSERT_EQ(Mechanic().CurrentActionState(), PlayerActionState::WALK);
    // This is the precondition of the test: the swipe below meets a character that may not swipe,
    // so its animator flag must stay off while its path is still cut.
    ASSERT_FALSE(Outside().CanSwipe()) << "walking characters are not swipeable";
    Outside().OnSwipeEnter(Input());
    // Top(1), Top(2) and Top(3) were still ahead; just the next one is kept, so that the character
    // stops on a node and not between two.
    EXPECT_EQ(Outside().CurrentPath().size(), 1u);
    EXPECT_FALSE(AnimatorOf(Outside()).GetBool("isSwiping"));
    WalkUntilIdle();
    EXPECT_EQ(Outside().GetCurrentNode(), &At("Top(1,0,0)"));
}

TEST_F(TakoTest, CanSwipeFollowsOnlyWhenSwipingIsAllowed) {
    Start();
    Outside().SetCanSwipe(true);
    Outside().SetIsAllowSwipe(false);
    // While swiping is not allowed, the setter ignores the new value, so the true set earlier
    // survives. The same call takes effect once it is allowed again.
    Outside().SetCanSwipe(false);
    EXPECT_TRUE(Outside().CanSwipe());
    Outside().SetIsAllowSwipe(true);
    Outside().SetCanSwipe(false);
    EXPECT_FALSE(Outside().CanSwipe());
}

TEST_F(TakoTest, EachStartResetsTheSharedNodeCounter) {
    Start();
    Tako::SetNodesWalked(7);
    // Both characters are started by hand in turn, each time with a counter that is not zero, so
    // either start alone is shown to reset the shared value.
    Inside().StartInit(Mechanic(), &Outside());
    EXPECT_EQ(Tako::NodesWalked(), 0);
    Tako::SetNodesWalked(3);
    Outside().StartInit(Mechanic(), &Inside());
    EXPECT_EQ(Tako::NodesWalked(), 0);
}

TEST_F(TakoTest, UpwardDirectionFollowsTheNextNodeAndTheCornerRule) {
    Start();
    struct Case {
        const char* what;
        std::vector<std::string> path;
        const char* previous;
        Vec3 expected;
    };
    // On a corner the wall the character came from decides the direction. Without a previous node
    // the two wall directions are added to (-1, 0, -1), a vector about 1.41 long and not
    // normalised, which its users have to allow for.
    const Case cases[] = {
        {"no path: the current node", {}, nullptr, {0.0f, 1.0f, 0.0f}},
        {"next is a wall", {"WallX(0,0,0)"}, "Top(0,0,0)", {-1.0f, 0.0f, 0.0f}},
        {"corner, coming from the -x wall", {"Corner(0,0,0)"}, "WallX(0,0,0)", {-1.0f, 0.0f, 0.0f}},
        {"corner, coming from the -z wall", {"Corner(0,0,0)"}, "WallZ(0,0,0)", {0.0f, 0.0f, -1.0f}},
        {"corner, no previous node", {"Corner(0,0,0)"}, nullptr, {-1.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SetPath(Outside(), c.path);
        Outside().SetPreviousTravelledNode(c.previous != nullptr ? &Obj(c.previous) : nullptr);
        EXPECT_EQ(Outside().GetUpwardDirection(), c.expected) << c.what;
    }
    // The last case left a corner in the path, and that would still give a direction. The path is
    // emptied and the character moved away, so that neither the next nor the current node is left.
    Outside().CurrentPath() = NodePathStack();
    Outside().GetTransform().SetPosition({100.0f, 100.0f, 100.0f});
    EXPECT_EQ(Outside().GetUpwardDirection(), Vec3{}) << "no current node";
}

TEST_F(TakoTest, OnACornerTheBodyFacesUpAndRotateToCameraStartsNothingWhenAlreadyThere) {
    Start("Corner(0,0,0)");
    EXPECT_EQ(Outside().GetUpwardDirection(), (Vec3{-1.0f, 0.0f, -1.0f}));
    Transform& body = Outside().MeshPivot();
    const Quat end = Quat::LookRotation({0.0f, 1.0f, 0.0f}, body.Up());
    body.SetRotation(end);
    Outside().RotateToCamera(0.5f);
    EXPECT_FALSE(AnimatorOf(Outside()).GetBool("isWalking")) << "nothing started";

    body.SetRotation(Quat::Identity());
    // The goal depends on the body's up vector at this moment, so it is worked out after the reset
    // to identity and before the turn begins.
    const Quat goal = Quat::LookRotation({0.0f, 1.0f, 0.0f}, body.Up());
    Mechanic().SetCurrentSelected(nullptr);  // no selection: nothing else turns the body meanwhile
    Outside().RotateToCamera(1.0f);          // the turn's fraction is the elapsed time in seconds
    EXPECT_TRUE(AnimatorOf(Outside()).GetBool("isWalking")) << "idle: turns at once";
    // Sixty frames of 0.02 s make 1.2 s, a little more than the turn's full second.
    Frames(60);
    EXPECT_FALSE(AnimatorOf(Outside()).GetBool("isWalking"));
    EXPECT_LT(Angle(body.Rotation(), goal), 0.5f);
}

TEST_F(TakoTest, TheMeshIsPushedTowardTheCameraByItsSurfaceOffset) {
    const Vec3 towardCamera = -MainCamera().Forward();
    struct Case {
        const char* node;
        float offset;
    };
    const Case cases[] = {{"Top(1,0,0)", 0.0f}, {"WallX(0,0,0)", 4.0f}, {"WallZ(2,0,0)", 4.0f}, {"Corner(0,0,0)", 4.0f}};
    Start();
    for (const Case& c : cases) {
        PlaceOn(Outside(), At(c.node));
        Outside().OffsetMesh(towardCamera);
        EXPECT_FLOAT_EQ(Outside().CurrentSurfaceOffset(), c.offset) << c.node;
        EXPECT_LT(Distance(Outside().Mesh()->LocalPosition(), towardCamera * c.offset), 1e-5f) << c.node;
    }
    // Off every node: the node it left decides.
    Outside().GetTransform().SetPosition({100.0f, 100.0f, 100.0f});
    Outside().OffsetMesh(towardCamera);
    EXPECT_FLOAT_EQ(Outside().CurrentSurfaceOffset(), 4.0f);
    // Off every node with none left behind (a partner between rooms): the mesh still comes back from where
    // a turn of the view lifted it.
    Outside().ReassignCurrentCollidedNode(nullptr);
    Outside().ReassignCurrentCollidedNode(nullptr);
    // The mesh is first moved 60 units away, so a local position of zero afterwards can come only
    // from OffsetMesh bringing it back.
    Outside().Mesh()->SetLocalPosition(towardCamera * 60.0f);
    Outside().OffsetMesh(towardCamera);
    EXPECT_FLOAT_EQ(Outside().CurrentSurfaceOffset(), 0.0f);
    EXPECT_LT(Outside().Mesh()->LocalPosition().Magnitude(), 1e-5f);
}

TEST_F(TakoTest, ASwipeLiftsTheMeshOntoTheDropPlaneAndTheSnapPutsItBack) {
    Start("WallX(0,0,0)");
    // Without this permission the swipe would not set the animator flag, as the test of a swipe
    // during a walk shows.
    Outside().SetCanSwipe(true);
    const Transform& eye = MainCamera().GetTransform();
    const Vec3 f = MainCamera().Forward();
    Outside().OnSwipeEnter(Input());
    EXPECT_TRUE(AnimatorOf(Outside()).GetBool("isSwiping"));
    EXPECT_TRUE(Outside().IsSwipeEnter());
    const Vec3 mesh = Outside().Mesh()->Position();
    // The dot product with the camera's forward vector gives the depth along the view alone;
    // sideways distance does not count.
    EXPECT_NEAR(Dot(mesh - eye.Position(), f), 50.0f, 1e-3f) << "on the plane 50 units in front of the camera";
    const Vec3 fromPivot = mesh - Outside().PivotTransform()->Position();
    EXPECT_LT(Distance(fromPivot.Normalized(), -f), 1e-4f) << "straight toward the camera from the pivot";

    Outside().OnSwipeRelease(Input());
    EXPECT_FALSE(Outside().IsSwipeEnter());
    // The release ends the swipe, and the snap then clears the animator flag and puts the mesh
    // back to the wall's offset of 4 units toward the camera.
    Outside().OnSnapRelease(Mechanic());
    EXPECT_FALSE(AnimatorOf(Outside()).GetBool("isSwiping"));
    EXPECT_LT(Distance(Outside().Mesh()->LocalPosition(), -f * 4.0f), 1e-4f);
    EXPECT_TRUE(Inside().IsDisplayShadow()) << "the partner may show its shadow again";
}

TEST_F(TakoTest, TheShadowShowsOnlyWhileTheBodyStandsUpright) {
    Start();
    SceneObject& shadow = *Outside().ShadowProjector();
    struct Case {
        const char* what;
        bool allowed;
        Vec3 bodyUp;
        Vec3 target;
        bool shown;
    };
    // The corner rows pair a unit body vector with a target that is not normalised, so the check
    // must compare directions and not raw vectors. A zero target counts as no demand and leaves
    // the shadow visible.
    const Case cases[] = {
        {"upright", true, {0, 1, 0}, {0, 1, 0}, true},
        {"not allowed", false, {0, 1, 0}, {0, 1, 0}, false},
        {"still turning onto a wall", true, {0, 1, 0}, {-1, 0, 0}, false},
        {"upright on the wall", true, {-1, 0, 0}, {-1, 0, 0}, true},
        {"upright on a corner", true, Vec3{-1, 0, -1}.Normalized(), {-1, 0, -1}, true},
        {"still turning onto a corner", true, {-1, 0, 0}, {-1, 0, -1}, false},
        {"no target", true, {-1, 0, 0}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        Outside().SetIsDisplayShadow(c.allowed);
        StandUpright(Outside(), c.bodyUp);
        Outside().DisplayShadow(c.target);
        EXPECT_EQ(shadow.ActiveSelf(), c.shown) << c.what;
    }
}

TEST_F(TakoTest, ReorientateTurnsTheBodyOntoItsSurface) {
    Start();
    StandUpright(Outside(), {0, 1, 0});
    // Outside frames (the selection machine turns both characters every frame), at the last frame's delta.
    for (int i = 0; i < 200; ++i) {
        Outside().Reorientate({-1.0f, 0.0f, 0.0f});
    }
    EXPECT_LT(Distance(Outside().MeshPivot().Up(), {-1.0f, 0.0f, 0.0f}), 0.01f);
    // A corner's up vector is not normalised: the body settles on its direction and then stays.
    for (int i = 0; i < 400; ++i) {
        Outside().Reorientate({-1.0f, 0.0f, -1.0f});
    }
    EXPECT_TRUE(Outside().IsUprightOn({-1.0f, 0.0f, -1.0f}, 0.001f));
    const Quat onCorner = Outside().MeshPivot().Rotation();
    // One more call must leave the rotation as it was, since a body that kept creeping on a
    // settled corner would never come to rest.
    Outside().Reorientate({-1.0f, 0.0f, -1.0f});
    EXPECT_TRUE(SameRotation(Outside().MeshPivot().Rotation(), onCorner)) << "upright on the corner: no more turning";
    const Quat settled = Outside().MeshPivot().Rotation();
    Outside().Reorientate({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(SameRotation(Outside().MeshPivot().Rotation(), settled)) << "a zero target changes nothing";
}

TEST_F(TakoTest, DisplayMeshSwitchesEveryRendererUnderTheMesh) {
    Start();
    Renderer* renderer = Outside().Mesh()->Owner().GetComponentInChildren<Renderer>(true);
    ASSERT_NE(renderer, nullptr);
    // Off is tested before on, so neither check can pass just because of the state the renderer
    // began in.
    Outside().DisplayMesh(false);
    EXPECT_FALSE(renderer->IsEnabled());
    Outside().DisplayMesh(true);
    EXPECT_TRUE(renderer->IsEnabled());
}

TEST_F(TakoTest, TappingACharacterSelectsItsWorld) {
    Start();
    // The outside character is selected at the start, so the inside one is tapped first and both
    // taps have to change the selection.
    Inside().OnSelectEnd(Input());
    EXPECT_EQ(Mechanic().PlayerSelectionFSM.CurrentState(), PlayerSelection::INSIDE_PLUM);
    Outside().OnSelectEnd(Input());
    EXPECT_EQ(Mechanic().PlayerSelectionFSM.CurrentState(), PlayerSelection::OUTSIDE_PLUM);
}

TEST_F(TakoTest, ACarriedCharacterReturnsToItsParentAndThePartnerFollows) {
    Start();
    SceneObject& carrier = SceneObject::Create("Conductor");
    Outside().OnLift(carrier.GetTransform(), NodeSurface::GROUND);
    EXPECT_EQ(Outside().GetTransform().Parent(), &carrier.GetTransform());
    EXPECT_EQ(Outside().OriginalParentTransform(), &Mechanic().GetTransform());
    // The carrier moves while it holds the character, so the partner is now out of step. The drop
    // has to place it again at the character's position plus the offset.
    carrier.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    Outside().OnDrop(carrier.GetTransform(), NodeSurface::GROUND);
    EXPECT_EQ(Outside().GetTransform().Parent(), &Mechanic().GetTransform());
    EXPECT_EQ(Inside().GetTransform().Position(), Outside().GetTransform().Position() + Outside().OtherOffset());
}

TEST_F(TakoTest, TimedMovesRunForTheirDuration) {
    Start();
    const Vec3 start = Outside().GetTransform().Position();
    // At speed 5 a step of 0.02 s covers 0.1 units. Five steps fit before 0.09 s is over, giving
    // 0.5; the remaining frames must add nothing.
    Outside().StartRoutine(Outside().MoveEnum({1.0f, 0.0f, 0.0f}, 5.0f, 2.0f, 0.09f));
    Frames(10);
    // Frames of 0.02 s: steps at 0, 0.02, ... 0.08 s of 0.1 units (the first inside the start).
    EXPECT_NEAR(Outside().GetTransform().Position().x - start.x, 0.5f, 1e-3f);

    const Vec3 meshStart = Outside().Mesh()->Position();
    Outside().StartRoutine(Outside().MoveMeshEnum({0.0f, 1.0f, 0.0f}, 10.0f, 2.0f, 0.09f));
    // The flag is already up before any frame has run, because starting a routine also runs its
    // first part. At speed 10 the five steps are 0.2 units each, which gives the 1.0 checked at
    // the end.
    EXPECT_TRUE(Outside().IsMeshMoving);
    EXPECT_TRUE(AnimatorOf(Outside()).GetBool("isMeshMoving")) << "the rise and the sink play their clips";
    Frames(10);
    EXPECT_FALSE(Outside().IsMeshMoving);
    EXPECT_FALSE(AnimatorOf(Outside()).GetBool("isMeshMoving"));
    EXPECT_NEAR(Outside().Mesh()->Position().y - meshStart.y, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace tako::test
