#include <gtest/gtest.h>

#include "audio/SoundEventDirect.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Quat.h"
#include "platform/physics/SphereCollider.h"
#include "puzzle/TeleportFriend.h"
#include "tests/world/WorldFixture.h"

namespace tako::test {
namespace {

// An effector that does something on arrival and counts its runs.
class CountingEffector : public NodeEffectorSO {
public:
    using NodeEffectorSO::NodeEffectorSO;
    bool IsEmpty() const override { return false; }
    // The exception check comes before the counter, so runs only grows for characters the effector
    // serves.
    bool Execute(MechanicManager& entity) override {
        if (IsException(entity)) {
            return false;
        }
        ++runs;
        return true;
    }
    int runs = 0;
};

class NodeBehaviour : public WorldFixture {
protected:
    // Also called in the middle of tests after TearDown. It points _world at the newly built
    // world, so node references taken earlier must not be used past that point.
    void SetUp() override {
        WorldFixture::SetUp();
        _world = &BuildOutside(Grid({{"..", ".#"}, {"#.", ".."}}));
        SetUpLiveNodes(*_world);
    }
    // Top(0,1,0) and Top(1,0,1) differ by (1,-1,1), which lies along the view, so the first hides
    // the second. SetUpLiveNodes therefore leaves the second switched off, and tests that want it
    // live must enable it themselves.
    Node& Front() const { return _world->At("Top(0,1,0)"); }
    Node& Covered() const { return _world->At("Top(1,0,1)"); }

    // Stands in for the player's body. The tag is what makes a node notice it: the same collider
    // tagged "Untagged" goes unnoticed.
    SceneObject& Pivot(Vec3 position) {
        SceneObject& pivot = SceneObject::Create("PivotPoint", &OutsideTako().Owner());
        pivot.SetTag("PlayerPivot");
        pivot.GetTransform().SetPosition(position);
        pivot.AddComponent<SphereCollider>().SetRadius(0.1f);
        return pivot;
    }
    // With the defaults the effector excepts nobody and its overlap mask is 0. The returned
    // reference stays valid when more effectors are added, because the vector holds pointers and
    // growing it does not move the objects.
    CountingEffector& Counting(std::vector<PlayerSelection> exceptions = {}, int ignoreMask = 0) {
        _counting.push_back(std::make_unique<CountingEffector>("End", 0, std::move(exceptions), ignoreMask));
        return *_counting.back();
    }

    BuiltWorld* _world = nullptr;
    // Only ever appended to, so effectors from before a mid-test TearDown stay alive until the
    // fixture itself is destroyed.
    std::vector<std::unique_ptr<CountingEffector>> _counting;
};

TEST_F(NodeBehaviour, TappableOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* what;
        std::function<void(Node&)> change;
        bool tappable;
    };
    const std::vector<Case> cases = {
        {"all conditions hold", [](Node&) {}, true},
        {"manually locked", [](Node& n) { n.SetIsManualLockTap(true); }, false},
        {"covered", [](Node& n) { n.DisableNode(false, false, true); }, false},
        {"not activated", [](Node& n) { n.DisableNode(false, true, false); }, false},
        {"the other world's character selected",
         [this](Node&) { Mechanic().SetCurrentSelected(&InsideTako().Owner()); }, false},
        {"nobody selected", [this](Node&) { Mechanic().SetCurrentSelected(nullptr); }, false},
        {"an active teleporter next to it",
         [](Node& n) {
             SceneObject& friendObject = SceneObject::Create("TeleportFriend");
             friendObject.AddComponent<TeleportFriend>().SetIsActivateTeleporter(true);
             SceneObject& trigger = SceneObject::Create("Trigger", &friendObject);
             trigger.SetTag("TeleportTrigger");
             trigger.SetLayer(LayerMask::NameToLayer("Friend"));
             // The sphere's nearest point is 1.2 - 0.5 = 0.7 away from the node's position, so
             // this row holds only if the node looks for teleporters around itself and not just at
             // its own point.
             trigger.GetTransform().SetPosition(n.GetTransform().Position() + Vec3{0.0f, 0.0f, 1.2f});
             trigger.AddComponent<SphereCollider>().SetRadius(0.5f);
         },
         false},
        {"an idle teleporter next to it",
         [](Node& n) {
             SceneObject& friendObject = SceneObject::Create("TeleportFriend");
             friendObject.AddComponent<TeleportFriend>();
             SceneObject& trigger = SceneObject::Create("Trigger", &friendObject);
             trigger.SetTag("TeleportTrigger");
             trigger.SetLayer(LayerMask::NameToLayer("Friend"));
             // Placed right on the node, closer than in the active row, so distance cannot be the
             // reason the node stays tappable.
             trigger.GetTransform().SetPosition(n.GetTransform().Position());
             trigger.AddComponent<SphereCollider>().SetRadius(0.5f);
         },
         true},
    };
    for (const Case& c : cases) {
        // Each row gets a new world, because a row may leave a teleporter, a lock or a changed
        // selection behind that would decide the next one.
        TearDown();
        SetUp();
        Node& node = Front();
        node.EnableNode(true, true, true);
        // The change must follow EnableNode, which would otherwise undo the rows that call
        // DisableNode.
        c.change(node);
        node.Update();
        EXPECT_EQ(node.IsTappable(), c.tappable) << c.what;
    }
}

TEST_F(NodeBehaviour, EnableAndDisableSwitchMarkerTapAndLayer) {
    Node& node = Front();
    node.EnableNode(true, true, true);
    EXPECT_TRUE(MarkerBool(node, "isNodeVisible"));
    EXPECT_TRUE(node.IsActivated());
    EXPECT_TRUE(IsLive(node));

    // The three flags act separately: the first switches the marker, the second the activation,
    // the third the layer that IsLive reports. Here only the marker goes off and the node stays
    // activated.
    node.DisableNode(true, false, false);
    EXPECT_FALSE(MarkerBool(node, "isNodeVisible"));
    EXPECT_FALSE(MarkerBool(node, "isNodeActive"));
    EXPECT_TRUE(node.IsActivated());
    node.DisableNode(false, true, true);
    EXPECT_FALSE(node.IsActivated());
    EXPECT_FALSE(IsLive(node));
    node.EnableNode(false, false, true);
    EXPECT_TRUE(IsLive(node));
    EXPECT_FALSE(MarkerBool(node, "isNodeVisible"));
}

// A resting player hides the markers on its line of sight; the node is untappable until a frame after it
// leaves; leaving while walking shows the node's marker again.
TEST_F(NodeBehaviour, PlayerStandingOnANode) {
    Node& node = Covered();
    Node& front = Front();
    node.StartInitialize(Level());  // covered at set-up, so never started by it
    node.EnableNode(true, true, true);  // back on "Node": the node the player stands on
    front.EnableNode(true, true, true);
    Mechanic().SetCurrentActionState(PlayerActionState::IDLE);
    SceneObject& pivot = Pivot(node.GetTransform().Position());
    Frames(2);
    EXPECT_TRUE(node.IsPlayerOnNode());
    EXPECT_FALSE(node.IsTappable());
    EXPECT_FALSE(MarkerBool(node, "isNodeVisible"));
    EXPECT_FALSE(MarkerBool(front, "isNodeVisible"));  // in front of it on the line of sight
    // Asking for the marker again while the player is still there must not bring it back.
    node.EnableNode(true, true, true);
    EXPECT_FALSE(MarkerBool(node, "isNodeVisible"));  // not while the player is on it

    Mechanic().SetCurrentActionState(PlayerActionState::WALK);
    // Five units along z takes the pivot off the node. The first frame ends the contact;
    // tappability and the marker are read one frame later.
    pivot.GetTransform().SetPosition(node.GetTransform().Position() + Vec3{0.0f, 0.0f, 5.0f});
    Frames(1);
    EXPECT_FALSE(node.IsPlayerOnNode());
    Frames(1);
    EXPECT_TRUE(node.IsTappable());
    EXPECT_TRUE(MarkerBool(node, "isNodeVisible"));
    EXPECT_TRUE(MarkerBool(node, "isNodeActive"));
    // Leaving brings back only the marker of the node that was left, not those hidden in front of
    // it.
    EXPECT_FALSE(MarkerBool(front, "isNodeVisible"));
}

// Standing on the front node leaves the markers behind it alone.
TEST_F(NodeBehaviour, OnlyMarkersInFrontOfARestingPlayerHide) {
    // Both markers are switched on first, so one that is hidden afterwards was hidden by the
    // player standing there.
    Covered().EnableNode(true, true, true);
    Front().EnableNode(true, true, true);
    Mechanic().SetCurrentActionState(PlayerActionState::IDLE);
    Pivot(Front().GetTransform().Position());
    Frames(2);
    EXPECT_FALSE(MarkerBool(Front(), "isNodeVisible"));
    EXPECT_TRUE(MarkerBool(Covered(), "isNodeVisible"));
}

TEST_F(NodeBehaviour, OtherCollidersAndCoveredNodesIgnoreThePivot) {
    Node& node = Covered();  // on "InactiveNode"
    SceneObject& pivot = Pivot(node.GetTransform().Position());
    Frames(2);
    EXPECT_FALSE(node.IsPlayerOnNode());
    pivot.SetTag("Untagged");
    // The second half turns the case round: the node is now enabled and the pivot lies on it, so
    // only the missing tag can keep it from counting.
    Front().EnableNode(true, true, true);
    pivot.GetTransform().SetPosition(Front().GetTransform().Position());
    Frames(2);
    EXPECT_FALSE(Front().IsPlayerOnNode());
}

TEST_F(NodeBehaviour, AnEmptyEffectorRunsNothing) {
    Node& node = Front();
    EXPECT_FALSE(node.ExecuteNodeEffector(Mechanic()));
    EXPECT_FALSE(Mechanic().LevelCompleted());
}

TEST_F(NodeBehaviour, AnEffectorRunsOnceTheCharacterStandsUpright) {
    Node& node = Front();
    CountingEffector& effector = Counting();
    node.SetEffectorSO(&effector);
    SceneObject& mesh = SceneObject::Create("Mesh", &OutsideTako().Owner());
    OutsideTako().SetMeshPivot(&mesh);
    // Upright is judged by the character's current node, not by the node that owns the effector.
    // Front is a ground node, yet the run waits until the body's up points along -x.
    OutsideTako().SetCurrentNode(&_world->At("WallX(0,1,0)"));  // upward -x; the body still stands on +y

    EXPECT_TRUE(node.ExecuteNodeEffector(Mechanic()));
    // The level counts as completed on arrival, while the effector itself is still waiting.
    EXPECT_TRUE(Mechanic().LevelCompleted());
    Frames(3);
    EXPECT_EQ(effector.runs, 0);
    // Turns the mesh's up from +y onto -x, the wall node's up, which releases the waiting run.
    mesh.GetTransform().SetRotation(Quat::FromTo(Vec3::Up(), {-1.0f, 0.0f, 0.0f}));
    Frames(2);
    EXPECT_EQ(effector.runs, 1);

    // The level is completed: a second arrival runs nothing more, yet still stops the character.
    EXPECT_TRUE(node.ExecuteNodeEffector(Mechanic()));
    Frames(2);
    EXPECT_EQ(effector.runs, 1);
}

// Corner and friend nodes have the up vector (-1, 0, -1), not normalised: a body standing upright on it counts.
TEST_F(NodeBehaviour, EffectorsOnCornerAndFriendNodesRunOnceTheBodyStandsUpright) {
    for (NodeSurface surface : {NodeSurface::CORNER, NodeSurface::FRIEND}) {
        TearDown();
        SetUp();
        Node& node = _world->At("Corner(0,1,0)");
        node.SetNodeSurface(surface);
        CountingEffector& effector = Counting();
        node.SetEffectorSO(&effector);
        SceneObject& mesh = SceneObject::Create("Mesh", &OutsideTako().Owner());
        OutsideTako().SetMeshPivot(&mesh);
        OutsideTako().SetCurrentNode(&node);

        EXPECT_TRUE(node.ExecuteNodeEffector(Mechanic()));
        Frames(2);
        EXPECT_EQ(effector.runs, 0) << "the body still stands on +y";
        // The raw vector has length of about 1.414. A unit up aligned with it gives a dot product
        // of 1.414 instead of 1, so comparing the two without normalising would misjudge an
        // upright body.
        mesh.GetTransform().SetRotation(Quat::FromTo(Vec3::Up(), Vec3{-1.0f, 0.0f, -1.0f}.Normalized()));
        Frames(2);
        EXPECT_EQ(effector.runs, 1) << static_cast<int>(surface);
    }
}

TEST_F(NodeBehaviour, AnUprightCharacterRunsTheEffectorAtOnce) {
    Node& node = Front();
    CountingEffector& effector = Counting();
    node.SetEffectorSO(&effector);
    OutsideTako().SetCurrentNode(&node);  // a ground node: upward +y, as the body stands
    // No frame passes between this call and the count, so the run has to happen inside the call.
    EXPECT_TRUE(node.ExecuteNodeEffector(Mechanic()));
    EXPECT_EQ(effector.runs, 1);
}

TEST_F(NodeBehaviour, EffectorsAreSkippedForExceptionsOverlapsAndHiddenNodes) {
    {
        CountingEffector& effector = Counting({PlayerSelection::OUTSIDE_PLUM});
        Front().SetEffectorSO(&effector);
        EXPECT_FALSE(Front().ExecuteNodeEffector(Mechanic()));
        EXPECT_FALSE(Mechanic().LevelCompleted()) << "an excepted character completes nothing";
        // Frames pass before the count is read, so a run that was merely postponed would be caught
        // too.
        Frames(2);
        EXPECT_EQ(effector.runs, 0);
    }
    {
        TearDown();
        SetUp();
        // Excepting the character that is not selected changes nothing, which shows that the list
        // is matched against the arriving one.
        CountingEffector& effector = Counting({PlayerSelection::INSIDE_PLUM});
        Front().SetEffectorSO(&effector);
        EXPECT_TRUE(Front().ExecuteNodeEffector(Mechanic()));
        EXPECT_EQ(effector.runs, 1);
    }
    {
        TearDown();
        SetUp();
        // The mask names layers that block the effector: an obstacle overlapping the node makes
        // the arrival fail and leaves the level open.
        CountingEffector& effector = Counting({}, LayerMask::GetMask("Obstacle"));
        Front().SetEffectorSO(&effector);
        AddObstacle(Front().GetTransform().Position(), 0.3f);
        EXPECT_FALSE(Front().ExecuteNodeEffector(Mechanic()));
        EXPECT_FALSE(Mechanic().LevelCompleted());
        EXPECT_EQ(effector.runs, 0);
    }
    {
        TearDown();
        SetUp();
        CountingEffector& effector = Counting();
        Front().SetEffectorSO(&effector);
        // Front itself is left alone; switching off the face object is enough to stop its
        // effector.
        OutsideFace().SetActive(false);
        EXPECT_FALSE(Front().ExecuteNodeEffector(Mechanic()));
        EXPECT_FALSE(Mechanic().LevelCompleted());
        EXPECT_EQ(effector.runs, 0);
    }
}

TEST_F(NodeBehaviour, SwipeAndSnapFlags) {
    Node& node = Front();
    node.EnableNode(true, true, true);
    node.OnSwipeEnter(Input());
    node.Update();
    EXPECT_FALSE(node.IsTappable());
    node.OnSwipeRelease(Input());
    node.Update();
    EXPECT_FALSE(node.IsTappable());  // released, but not snapped yet
    // Releasing the swipe is not enough. Tapping returns only after a snap has started and been
    // released, with an Update after each step.
    node.OnSnapping(Mechanic());
    node.Update();
    EXPECT_FALSE(node.IsTappable());
    node.OnSnapRelease(Mechanic());
    node.Update();
    EXPECT_TRUE(node.IsTappable());
}

// The input closes for the character the effector serves; an excepted one walks on with the input open, and
// the other character's arrival then still runs the effector.
TEST_F(NodeBehaviour, AnEffectorClosesTheInputUnlessTheCharacterIsExcepted) {
    CountingEffector* effector = nullptr;
    // The order matters: the excepted case comes last, so after the loop the world still holds an
    // effector that excepts the outside character and an uncompleted level.
    for (bool excepted : {false, true}) {
        TearDown();
        SetUp();
        effector = &Counting({excepted ? PlayerSelection::OUTSIDE_PLUM : PlayerSelection::INSIDE_PLUM});
        Front().SetEffectorSO(effector);
        // Both gates are opened first, so finding them closed afterwards can only come from the
        // arrival.
        Input().SetCanTap(true);
        Input().SetCanSwipe(true);
        EXPECT_EQ(Front().ExecuteNodeEffector(Mechanic()), !excepted);
        EXPECT_EQ(Input().CanTap(), excepted);
        EXPECT_EQ(Input().CanSwipe(), excepted);
        EXPECT_EQ(Input().LockSwipe(), !excepted);
        EXPECT_EQ(Mechanic().LevelCompleted(), !excepted);
    }
    Mechanic().SetCurrentSelected(&InsideTako().Owner());
    EXPECT_TRUE(Front().ExecuteNodeEffector(Mechanic()));
    EXPECT_TRUE(Mechanic().LevelCompleted());
    // One run in total, since the excepted arrival on this same effector added none.
    EXPECT_EQ(effector->runs, 1);
}

TEST_F(NodeBehaviour, AnEmptyEffectorLeavesTheInputGates) {
    Input().SetCanTap(true);
    Input().SetCanSwipe(true);
    EXPECT_FALSE(Front().ExecuteNodeEffector(Mechanic()));
    EXPECT_TRUE(Input().CanTap());
    EXPECT_TRUE(Input().CanSwipe());
    EXPECT_FALSE(Input().LockSwipe());
}

TEST_F(NodeBehaviour, NoEffectorWhileTheViewSwipes) {
    CountingEffector& effector = Counting();
    Front().SetEffectorSO(&effector);
    // A swiping view turns the arrival away entirely: nothing runs and the level stays open.
    TheSlider().SetIsSwiping(true);
    EXPECT_FALSE(Front().ExecuteNodeEffector(Mechanic()));
    EXPECT_FALSE(Mechanic().LevelCompleted());
    EXPECT_EQ(effector.runs, 0);
}

TEST_F(NodeBehaviour, ATapOnATappableNodeIsBuffered) {
    Node& node = Front();
    node.EnableNode(true, true, true);
    node.Update();
    ASSERT_TRUE(node.IsTappable());
    node.OnSelectEnd(Input());
    // An assertion that stops the test, because calling front() on an empty buffer would be
    // undefined.
    ASSERT_EQ(Mechanic().BufferedNodes().size(), 1u);
    EXPECT_EQ(Mechanic().BufferedNodes().front().Get(), &node.Owner());
    EXPECT_FALSE(MarkerBool(node, "isNodeStatic"));
    const SoundEventDirect& sound = *node.PointMeshObject()->GetComponent<SoundEventDirect>();
    // Comparing the whole list means that an extra or repeated sound fails as well.
    EXPECT_EQ(sound.PlayedEvents(), (std::vector<SoundEventDirect::EventType>{SoundEventDirect::EventType::Sound2}));

    // The covered node's tap must not join the buffer, so the size stays at 1.
    Covered().OnSelectEnd(Input());  // not tappable
    EXPECT_EQ(Mechanic().BufferedNodes().size(), 1u);
    Frames(1);
    EXPECT_TRUE(MarkerSelected(node));
}

}  // namespace
}  // namespace tako::test
