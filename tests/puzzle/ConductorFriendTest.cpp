/*
 * Tests a turntable piece, the conductor, which lifts what stands around it, turns it a quarter
 * round and sets it down, while a mirror pivot does the same in the other world. A tap gathers the
 * things in range, reads their surfaces before and after a trial rotation, and parents them to the
 * turntable; the following frames play the turn, and its end restores the parents. The helper
 * components here record these calls, so tests can check their order and number. Tappability is
 * worked out anew as frames run, which is why many tests run one frame before they tap.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/SoundEventDirect.h"
#include "level/GameLevelManager.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/CloudServices.h"
#include "platform/services/FakeCloudService.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "puzzle/ConductorFriend.h"
#include "puzzle/CornerBending.h"
#include "puzzle/Obstacle.h"
#include "puzzle/SliderSwitchObstacle.h"
#include "puzzle/TeleportFriend.h"
#include "tests/player/TakoFixture.h"
#include "tests/support/SoundRig.h"

namespace tako::test {

// A carried thing as an obstacle or a cage is one: tagged "Obstacle", standing on the ground, with a
// counterpart in the other world that the mirror turntable carries.
class CarriedBlock : public Component, public IConductorFriendEffectee {
    TAKO_COMPONENT(CarriedBlock, Component)

public:
    NodeSurface SurfaceType() const override { return surface; }
    Transform* OriginalParentTransform() const override { return _parent.Get(); }
    void SetOriginalParentTransform(Transform* parent) override { _parent = parent; }
    void OnLift(ConductorFriend& conductor, NodeSurface nodeSurface) override {
        (void)nodeSurface;
        ++lifts;
        // The parent is noted before the block moves under the turntable, because OnDrop gives it
        // back from here. A second lift without a drop would overwrite it with the turntable
        // itself.
        _parent = GetTransform().Parent();
        GetTransform().SetParent(&conductor.ThisTransform());
        if (Transform* other = counterpart.Get()) {
            _counterpartParent = other->Parent();
            // This is the way from the block to the conductor. The mirror pivot is placed by it,
            // so that it stands to the counterpart as the conductor stands to the block.
            const Vec3 offset = conductor.GetTransform().Position() - GetTransform().Position();
            other->SetParent(&conductor.GetOtherTransform(*other, offset));
        }
    }
    void OnDrop(ConductorFriend& conductor, NodeSurface nodeSurface) override {
        (void)conductor;
        (void)nodeSurface;
        ++drops;
        GetTransform().SetParent(_parent.Get());
        // A counterpart that had no parent returns to none, since the noted reference is then
        // null.
        if (Transform* other = counterpart.Get()) other->SetParent(_counterpartParent.Get());
    }
    // Where the conductor read the surfaces: the block's position at each read.
    NodeSurface ReadTurnSurface() override {
        readsAt.push_back(GetTransform().Position());
        // The first read gives the surface before the turn and later ones the surface after it, so
        // a test can pretend a change without building real nodes. The list is never cleared, so
        // in a second turn both reads would give the later surface.
        return readsAt.size() == 1 ? surface : surfaceAfter;
    }
    NodeCornerType ReadTurnCorner() override { return cornerAfter; }
    bool TurnsWithTurntable() const override { return turnsWith; }
    void OnTurnRoutineEnd(ConductorFriend& conductor, bool isMirror) override {
        (void)conductor;
        // Called once for the turntable with false and once for the mirror with true; keeping the
        // values in order lets a test check both.
        routineEnds.push_back(isMirror);
    }

    NodeSurface surface = NodeSurface::GROUND;
    NodeSurface surfaceAfter = NodeSurface::GROUND;
    NodeCornerType cornerAfter = NodeCornerType::NONE;
    bool turnsWith = false;
    Ref<Transform> counterpart;
    int lifts = 0;
    int drops = 0;
    std::vector<Vec3> readsAt;
    std::vector<bool> routineEnds;

private:
    Ref<Transform> _parent;
    Ref<Transform> _counterpartParent;
};

// Notes the bending calls it gets.
class BendingRecorder : public Component, public CornerBending {
    TAKO_COMPONENT(BendingRecorder, Component)

public:
    void PlayBendingAnimation(NodeSurface current, NodeSurface next, NodeCornerType corner) override {
        // The enum values are written as numbers, so "play 1>2 1" means surface 1 to surface 2
        // with corner type 1.
        calls.push_back("play " + std::to_string(static_cast<int>(current)) + ">" +
                        std::to_string(static_cast<int>(next)) + " " + std::to_string(static_cast<int>(corner)));
    }
    void RotateMeshOverDuration(Transform& conductor, NodeSurface current, NodeSurface next, float duration) override {
        (void)conductor;
        // std::to_string writes a float with six decimals, so a duration of 0.1 appears as
        // "0.100000" in the expected text.
        calls.push_back("tilt " + std::to_string(static_cast<int>(current)) + ">" +
                        std::to_string(static_cast<int>(next)) + " " + std::to_string(duration));
    }
    std::vector<std::string> calls;
};

namespace {

constexpr float kNear = 1e-3f;

bool Near(Vec3 a, Vec3 b) { return (a - b).Magnitude() < kNear; }

// Four cubes outside, their tops meeting at one vertex where the conductor stands, and the same four inside.
// Tako starts on "Top(1,0,1)", away from the conductor's area... which the conductor's area reaches: each test
// moves what it needs.
class ConductorFriendTest : public TakoFixture {
protected:
    void SetUp() override {
        TakoFixture::SetUp();
        // The fake service goes in before the worlds and characters are built, so that unlocks
        // made during a turn can be counted.
        _cloud = &CloudServices::Install<FakeCloudService>();
        _outside = &BuildOutside(Grid({{"###", "###"}}));
        _inside = &BuildInside(Grid({{"###", "###"}}));
        AddCubeManager(*_outside);
        AddCubeManager(*_inside);
        // The player collider the conductor looks for.
        Outside().Owner().SetLayer(LayerMask::NameToLayer("Player"));
        // The radius is small against the 10 units between nodes, so the character is found near
        // the node it stands on and not from a neighbour.
        Outside().Owner().AddComponent<SphereCollider>().SetRadius(0.5f);
    }

    Vec3 Top(int x, int z) const {
        return _outside->At("Top(" + std::to_string(x) + ",0," + std::to_string(z) + ")").GetTransform().Position();
    }
    // The vertex where the tops of cells (0,0), (1,0), (0,1), (1,1) meet.
    Vec3 Vertex() const { return (Top(0, 0) + Top(1, 1)) * 0.5f; }

    // With `withSound`, a direct sound child plays "appear" (sound 0 of the audio manager) for FriendAppear.
    ConductorFriend& AddConductor(const std::string& name, Vec3 at, bool withSound = false) {
        SceneObject& object = SceneObject::Create(name, &Mechanic().Owner());
        // The object stays inactive while its collider, sound and turntable are put together, so
        // the conductor does not start up half configured. It is switched on as the last step.
        object.SetActive(false);
        object.SetLayer(LayerMask::NameToLayer("Friend"));
        object.GetTransform().SetPosition(at);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize({1.0f, 1.0f, 1.0f});
        box.SetCenter({0.0f, 1.0f, 0.0f});
        SceneObject& turntable = SceneObject::Create("Parent", &object);
        if (withSound) {
            SoundEventDirect& sound = SceneObject::Create("Sound", &object).AddComponent<SoundEventDirect>();
            // The three settings belong together: one entry, with the event type and the sound
            // index at the same place in their lists.
            sound.EditorSize = 1;
            sound.EditorEventTypes = {SoundEventDirect::EventType::FriendAppear};
            sound.EditorSoundIndexes = {0};
        }
        ConductorFriend& conductor = object.AddComponent<ConductorFriend>();
        // The child is what rotates and carries things. The conductor's own object stays still, so
        // its collider and area do not turn along.
        conductor.SetThisTransform(&turntable.GetTransform());
        conductor.SetOverlapMask(LayerMask::GetMask("Player", "Friend", "Obstacle"));
        object.SetActive(true);
        return conductor;
    }

    CarriedBlock& AddBlock(const std::string& name, Vec3 at, bool withCounterpart = false) {
        SceneObject& object = SceneObject::Create(name);
        object.SetTag("Obstacle");
        object.SetLayer(LayerMask::NameToLayer("Obstacle"));
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().SetRadius(0.5f);
        CarriedBlock& block = object.AddComponent<CarriedBlock>();
        if (withCounterpart) {
            SceneObject& other = SceneObject::Create(name + "Other");
            // The counterpart stands exactly one map offset away, the same distance that separates
            // the two worlds.
            other.GetTransform().SetPosition(at + GameLevelManager::MapOffset);
            block.counterpart = &other.GetTransform();
        }
        return block;
    }

    TeleportFriend& AddTeleportFriend(const std::string& name, Vec3 at) {
        SceneObject& object = SceneObject::Create(name, &Mechanic().Owner());
        object.SetLayer(LayerMask::NameToLayer("Friend"));
        object.GetTransform().SetPosition(at);
        object.AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
        return object.AddComponent<TeleportFriend>();
    }

    // Starts the level with Tako at `takoAt` (a node's position), runs the first frame.
    void Start(Vec3 takoAt) {
        // The character is first placed properly on a node and then moved to the wanted spot, so
        // it has a valid node even before the frame runs.
        PlaceOn(Outside(), _outside->At("Top(2,0,1)"));
        Outside().GetTransform().SetPosition(takoAt);
        Frames(1);
    }
    // Top(2,1) is 15 units from the vertex along x, beyond the 8 units the conductor's area
    // reaches, so the character does not block the tap.
    void StartAway() { Start(Top(2, 1)); }

    // Taps the conductor and lets its turn run out.
    void Turn(ConductorFriend& conductor) {
        // The frame brings the tappable state up to date with whatever the test arranged. The turn
        // lasts 0.1 s and twelve frames of 0.02 s give 0.24 s, so it is over well before the last
        // check.
        Frames(1);
        ASSERT_TRUE(conductor.IsTappable());
        conductor.OnSelectEnd(Input());
        Frames(12);
        ASSERT_FALSE(conductor.IsLifted());
    }

    // Where a point lands after a quarter turn about the vertex.
    Vec3 QuarterTurn(Vec3 point) const { return Vertex() + Quat::Euler(0.0f, 90.0f, 0.0f) * (point - Vertex()); }

    FakeCloudService* _cloud = nullptr;
    BuiltWorld* _outside = nullptr;
    BuiltWorld* _inside = nullptr;
};

TEST_F(ConductorFriendTest, StartsWithTheLevelAndMakesItsMirrorPivot) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    ConductorFriend& second = AddConductor("Conductor2", Top(2, 0));
    StartAway();

    ASSERT_NE(conductor.OtherConductor(), nullptr);
    EXPECT_EQ(conductor.OtherConductor()->Name(), "OtherConductor" + std::to_string(conductor.Id()));
    EXPECT_EQ(conductor.OtherTransform()->Name(), "OtherConductorNest" + std::to_string(conductor.Id()));
    EXPECT_EQ(conductor.OtherTransform()->Parent(), conductor.OtherConductor());
    EXPECT_EQ(conductor.Index(), 0);
    // Indexes follow the order in which the conductors were added, starting at 0.
    EXPECT_EQ(second.Index(), 1);
    EXPECT_EQ(Mechanic().ConductorFriend().size(), 2u);
    bool observing = false;
    // The input has other observers too, so the whole list is searched instead of relying on a
    // position in it.
    for (const Ref<ISwippableObserver>& observer : Input().Observers()) {
        observing = observing || observer.Get() == &conductor;
    }
    EXPECT_TRUE(observing) << "the conductor hears the swipe steps";
}

TEST_F(ConductorFriendTest, ItSoundsOnTheSwipeStepThatFindsItTappableAgain) {
    testing::SoundRig sounds{{"appear"}};
    ConductorFriend& conductor = AddConductor("Conductor", Vertex(), true);
    Start(Top(0, 0));
    Frames(30);  // past the sound's quiet time
    ASSERT_FALSE(conductor.IsTappable());
    // This step finds the conductor blocked and makes no sound, but it gives the next one a state
    // to compare with.
    conductor.OnSwiping(Input());
    EXPECT_EQ(testing::SoundRig::Starts("appear"), 0);

    Outside().GetTransform().SetPosition(Top(2, 1));
    // Moving the character away is not enough by itself; the frame has to run so that the
    // conductor sees its area free.
    Frames(1);
    conductor.OnSwiping(Input());
    conductor.OnSwiping(Input());
    EXPECT_EQ(testing::SoundRig::Starts("appear"), 1) << "once, when it comes back";
}

TEST_F(ConductorFriendTest, ATurnCarriesThingsAQuarterRoundAndSetsThemDown) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    TeleportFriend& teleport = AddTeleportFriend("TeleportFriend", Top(0, 0));
    CarriedBlock& block = AddBlock("Block", Top(1, 0), true);
    Transform* blockParent = block.GetTransform().Parent();
    const Quat blockRotation = block.GetTransform().Rotation();
    // Noted before the tap, since the expected end position is worked out from where the
    // counterpart began.
    const Vec3 counterpartStart = block.counterpart->Position();
    StartAway();
    EXPECT_EQ(teleport.SurfaceType(), NodeSurface::GROUND);

    conductor.OnSelectEnd(Input());
    // The lift happens inside the tap itself, before any frame, so the parents can be checked
    // straight away.
    ASSERT_TRUE(conductor.IsLifted());
    EXPECT_EQ(conductor.Lifted(), (std::vector<Component*>{&teleport, &block}));
    EXPECT_EQ(teleport.GetTransform().Parent(), &conductor.ThisTransform());
    EXPECT_EQ(block.counterpart->Parent(), conductor.OtherTransform());
    Frames(12);

    EXPECT_FALSE(conductor.IsLifted());
    EXPECT_TRUE(conductor.Lifted().empty());
    EXPECT_TRUE(Near(teleport.GetTransform().Position(), QuarterTurn(Top(0, 0))));
    EXPECT_TRUE(Near(QuarterTurn(Top(0, 0)), Top(0, 1))) << "the turn lands on the next node round";
    EXPECT_EQ(teleport.GetCurrentNode(), &_outside->At("Top(0,0,1)"));
    EXPECT_TRUE(Near(block.GetTransform().Position(), QuarterTurn(Top(1, 0))));
    EXPECT_EQ(teleport.GetTransform().Parent(), &Mechanic().GetTransform()) << "parents restored";
    EXPECT_EQ(block.GetTransform().Parent(), blockParent);
    EXPECT_EQ(block.counterpart->Parent(), nullptr);
    EXPECT_EQ(block.lifts, 1);
    EXPECT_EQ(block.drops, 1);
    // The forward vectors are compared and not the quaternions, because q and -q stand for the
    // same rotation and would differ in a direct comparison.
    EXPECT_TRUE(Near(block.GetTransform().Rotation() * Vec3::Forward(), blockRotation * Vec3::Forward()))
        << "carried things keep their orientation";
    // The counterpart turned about the mirror pivot, which stands to it as the conductor to the block.
    const Vec3 mirrorVertex = counterpartStart + (Vertex() - Top(1, 0));
    EXPECT_TRUE(Near(block.counterpart->Position(),
                     mirrorVertex + Quat::Euler(0.0f, 90.0f, 0.0f) * (counterpartStart - mirrorVertex)));
    // The turntable finishes first and the mirror second, and each reports exactly once.
    EXPECT_EQ(block.routineEnds, (std::vector<bool>{false, true}));
}

TEST_F(ConductorFriendTest, ANodeObstacleAndItsCounterpartAndASwitchBlockAreCarriedAndSetDown) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    // The obstacle pair under its worlds' managers: present outside on Top(1,0), its copy inside absent.
    SceneObject& outsideManager = SceneObject::Create("OutsideObstacleManager");
    SceneObject& insideManager = SceneObject::Create("InsideObstacleManager");
    // Builds one copy of the obstacle under its world's manager. Both copies get the same position
    // value, outside, so that one is present and the other absent, and each is switched on only
    // after its location and collider are set.
    const auto copy = [](SceneObject& manager, PlayerSelection location, Vec3 at) -> Obstacle& {
        SceneObject& o = SceneObject::Create("Obstacle", &manager);
        o.SetActive(false);
        o.SetTag("Obstacle");
        o.SetLayer(LayerMask::NameToLayer("Obstacle"));
        o.GetTransform().SetPosition(at);
        o.AddComponent<SphereCollider>().SetRadius(0.5f);
        Obstacle& obstacle = o.AddComponent<Obstacle>();
        obstacle.SetLocation(location);
        obstacle.SetPosition(PlayerSelection::OUTSIDE_PLUM);
        o.SetActive(true);
        return obstacle;
    };
    Obstacle& present = copy(outsideManager, PlayerSelection::OUTSIDE_PLUM, Top(1, 0));
    Obstacle& absent = copy(insideManager, PlayerSelection::INSIDE_PLUM, Top(1, 0) + GameLevelManager::MapOffset);
    // The link has to go both ways, because whichever copy is lifted finds the other through it.
    present.SetOther(&absent);
    absent.SetOther(&present);
    absent.SetEnabled(false);
    const Vec3 counterpartStart = absent.GetTransform().Position();

    // A raised switch block across Top(0,1) and Top(0,0), lying along z.
    SceneObject& switchParent = SceneObject::Create("Switch");
    SceneObject& blockObject = SceneObject::Create("Block", &switchParent);
    blockObject.SetActive(false);
    blockObject.SetLayer(LayerMask::NameToLayer("Obstacle"));
    // The block lies halfway between two nodes with one end on each, so its surface comes from the
    // nodes under its ends and not from one below its centre.
    blockObject.GetTransform().SetPosition((Top(0, 0) + Top(0, 1)) * 0.5f);
    blockObject.AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    SceneObject& left = SceneObject::Create("Left", &blockObject);
    left.GetTransform().SetPosition(Top(0, 1));
    SceneObject& right = SceneObject::Create("Right", &blockObject);
    right.GetTransform().SetPosition(Top(0, 0));
    SliderSwitchObstacle& block = blockObject.AddComponent<SliderSwitchObstacle>();
    block.SetEnds(&left.GetTransform(), &right.GetTransform());
    blockObject.SetActive(true);
    StartAway();
    ASSERT_TRUE(block.IsRaised());
    ASSERT_EQ(block.SurfaceType(), NodeSurface::GROUND);

    conductor.OnSelectEnd(Input());
    ASSERT_TRUE(conductor.IsLifted());
    // The order in which an overlap search finds things is no part of what is tested here, so the
    // list is compared without regard to order.
    EXPECT_THAT(conductor.Lifted(), ::testing::UnorderedElementsAre(&block, &present))
        << "the absent copy's collider is off: only the present copy is lifted";
    EXPECT_EQ(present.GetTransform().Parent(), &conductor.ThisTransform());
    EXPECT_EQ(present.OriginalParentTransform(), &outsideManager.GetTransform());
    EXPECT_EQ(absent.GetTransform().Parent(), conductor.OtherTransform());
    EXPECT_EQ(block.GetTransform().Parent(), &conductor.ThisTransform());
    Frames(12);

    ASSERT_FALSE(conductor.IsLifted());
    EXPECT_EQ(present.GetTransform().Parent(), &outsideManager.GetTransform()) << "parents restored";
    EXPECT_EQ(absent.GetTransform().Parent(), &insideManager.GetTransform());
    EXPECT_EQ(block.GetTransform().Parent(), &switchParent.GetTransform());
    EXPECT_TRUE(absent.IsEnabled()) << "the counterpart is enabled on the drop";
    EXPECT_TRUE(Near(present.GetTransform().Position(), QuarterTurn(Top(1, 0))));
    EXPECT_TRUE(Near(present.GetTransform().Forward(), Vec3::Forward())) << "an obstacle keeps its orientation";
    // The counterpart turned the same quarter about the mirror pivot.
    const Vec3 mirrorVertex = counterpartStart + (Vertex() - Top(1, 0));
    EXPECT_TRUE(Near(absent.GetTransform().Position(),
                     mirrorVertex + Quat::Euler(0.0f, 90.0f, 0.0f) * (counterpartStart - mirrorVertex)));
    // The block turned with the turntable: it now lies along x across Top(1,1) and Top(0,1).
    EXPECT_TRUE(Near(block.GetTransform().Forward(), Quat::Euler(0.0f, 90.0f, 0.0f) * Vec3::Forward()));
    // About the vertex, the left end goes from (-5, 5) to (5, 5) and the right end from (-5, -5)
    // to (-5, 5). The right end therefore stands where the left one stood before.
    EXPECT_TRUE(Near(left.GetTransform().Position(), Top(1, 1)));
    EXPECT_TRUE(Near(right.GetTransform().Position(), Top(0, 1)));
    EXPECT_EQ(block.GetRightNode(), &_outside->At("Top(0,0,1)")) << "it found its nodes again where it landed";
    EXPECT_EQ(block.SurfaceType(), NodeSurface::GROUND);
}

TEST_F(ConductorFriendTest, SurfacesAreReadBeforeAndUnderTheNextRotationAndTheTurntableIsPutBack) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    CarriedBlock& block = AddBlock("Block", Top(0, 0));
    block.surfaceAfter = NodeSurface::CORNER;
    block.cornerAfter = NodeCornerType::BENDOUT;
    BendingRecorder& bending = block.Owner().AddComponent<BendingRecorder>();
    CarriedBlock& flat = AddBlock("Flat", Top(1, 0));
    BendingRecorder& flatBending = flat.Owner().AddComponent<BendingRecorder>();
    StartAway();

    conductor.OnSelectEnd(Input());
    // Both reads are already done when the tap returns, with no frame in between: one in place and
    // one with the turntable set a quarter ahead for a moment.
    ASSERT_EQ(block.readsAt.size(), 2u);
    EXPECT_TRUE(Near(block.readsAt[0], Top(0, 0)));
    EXPECT_TRUE(Near(block.readsAt[1], QuarterTurn(Top(0, 0))));
    // If the turntable were left ahead after the second read, the visible turn would begin from
    // its own end.
    EXPECT_TRUE(Near(block.GetTransform().Position(), Top(0, 0))) << "the turntable is back before the turn";
    // Ground is 1, corner is 2 and the outward bend is 1. The mesh tilt is asked for first, over
    // the 0.1 s of the turn, and the bending clip after it.
    EXPECT_EQ(bending.calls, (std::vector<std::string>{"tilt 1>2 0.100000", "play 1>2 1"}));
    EXPECT_TRUE(flatBending.calls.empty()) << "the same surface after the turn bends nothing";
    Frames(12);
}

TEST_F(ConductorFriendTest, TappabilityNeedsEveryCondition) {
    struct Case {
        const char* name;
        std::function<void(ConductorFriend&)> arrange;
        bool tappable;
    };
    const Case cases[] = {
        {"nothing in the way", [](ConductorFriend&) {}, true},
        {"Tako in the area", [this](ConductorFriend&) { Outside().GetTransform().SetPosition(Top(0, 0)); }, false},
        {"Tako shut in a cage in the area",
         [this](ConductorFriend&) {
             Outside().GetTransform().SetPosition(Top(0, 0));
             AddBlock("Cage", Top(0, 0));
         },
         true},
        {"a cage in the area but not round Tako",
         [this](ConductorFriend&) {
             Outside().GetTransform().SetPosition(Top(0, 0));
             AddBlock("Cage", Top(1, 0));
         },
         false},
        {"Tako walking", [this](ConductorFriend&) { Mechanic().SetCurrentActionState(PlayerActionState::WALK); },
         false},
        {"another conductor turning", [](ConductorFriend& c) { c.NearbyConductorIsRotating = true; }, false},
        {"taps held by a script", [](ConductorFriend& c) { c.SetIsManualControlTap(false); }, false},
        {"a node of the area hidden by the view", [this](ConductorFriend&) { Destroy(OutsideFace()); }, false},
    };
    // Each case needs a fresh world, because one of them destroys a face and others add blocks.
    // The arrange functions reach the world through the fixture's members, which the new setup
    // fills again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ConductorFriend& conductor = AddConductor("Conductor", Vertex());
        StartAway();
        c.arrange(conductor);
        // While the character is marked as walking, the conductor is updated directly. A whole
        // frame would let other code run between setting the state and checking the result.
        if (Mechanic().CurrentActionState() == PlayerActionState::WALK) {
            conductor.Update();
        } else {
            Frames(1);
        }
        EXPECT_EQ(conductor.IsTappable(), c.tappable);
    }
}

TEST_F(ConductorFriendTest, ACagedTakoTurnsWithItsCageAndTheTurnIsOneStep) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    Start(Top(0, 0));
    // The cage stands exactly where the character does, and that is what counts as being shut in;
    // the table above shows that a cage on another node of the area does not help.
    AddBlock("Cage", Top(0, 0));
    // Set after Start, which resets the counter, and to a value other than zero, so that adding
    // one can be told apart from setting it to one.
    Tako::SetNodesWalked(4);

    Turn(conductor);
    EXPECT_EQ(Tako::NodesWalked(), 5);
    EXPECT_TRUE(Near(Outside().GetTransform().Position(), Top(0, 1)));
    EXPECT_EQ(Outside().GetTransform().Parent(), &Mechanic().GetTransform());
    EXPECT_TRUE(Near(Inside().GetTransform().Position(), Top(0, 1) + Outside().OtherOffset())) << "the partner follows";
    // The fake service counts calls by name, so this checks both that the right unlock was sent
    // and that the other one was not.
    EXPECT_EQ(_cloud->CallCount("Unlock(spinTako)"), 1);
    EXPECT_EQ(_cloud->CallCount("Unlock(spinBros)"), 0);

    // After the first turn the character and its cage stand on Top(0,1), still inside the area, so
    // the same pair can be turned again.
    Turn(conductor);
    EXPECT_EQ(Tako::NodesWalked(), 6);
    EXPECT_EQ(_cloud->CallCount("Unlock(spinTako)"), 1) << "unlocked once";
}

TEST_F(ConductorFriendTest, AThingWithTwoCollidersInTheAreaIsLiftedOnce) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    Start(Top(0, 0));
    CarriedBlock& cage = AddBlock("Cage", Top(0, 0));
    SceneObject& cageObject = cage.Owner();
    // A second collider on the cage and one more on the character make an overlap search meet the
    // same object more than once.
    cageObject.AddComponent<BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
    Outside().Owner().AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    Transform* cageParent = cage.GetTransform().Parent();

    EXPECT_EQ(conductor.ThingsInRange().size(), 2u) << "Tako and the cage, each once";
    Turn(conductor);
    EXPECT_EQ(cage.lifts, 1);
    // This would fail after a double lift: the second call would note the turntable as the parent,
    // and the drop would put the cage back there.
    EXPECT_EQ(cage.GetTransform().Parent(), cageParent);
    EXPECT_EQ(Outside().GetTransform().Parent(), &Mechanic().GetTransform())
        << "Tako comes back to the mechanic manager";
    EXPECT_EQ(Tako::NodesWalked(), 1) << "one turn, one step";
}

TEST_F(ConductorFriendTest, AFriendOffTheNodesIsCarriedWithoutASurfaceAndLogged) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    // 2.5 units above the top there is no node to stand on, yet the friend is still inside the
    // area, which reaches 4 units up.
    TeleportFriend& stray = AddTeleportFriend("TeleportStray", Top(0, 0) + Vec3{0.0f, 2.5f, 0.0f});
    stray.Owner().AddComponent<BendingRecorder>();
    StartAway();
    // Capturing begins after the start, so a message found here comes from the turn.
    LogCapture log;

    Turn(conductor);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TeleportStray stands on no node; its surface is not read"));
    EXPECT_TRUE(stray.Owner().GetComponent<BendingRecorder>()->calls.empty());
    EXPECT_EQ(stray.GetTransform().Parent(), &Mechanic().GetTransform());
    EXPECT_EQ(_cloud->CallCount("Unlock(spinBros)"), 1) << "a name with \"Teleport\"";
}

TEST_F(ConductorFriendTest, FourTurnsComeRoundTheShortWay) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    StartAway();
    // The index names the target of the next turn, not the present one: it stands at 1 before the
    // first tap, then goes to 2 and 3 and wraps to 0 after the third.
    const std::vector<int> indices{2, 3, 0, 1};
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        Frames(1);
        conductor.OnSelectEnd(Input());
        // Two frames are 0.04 s of a turn that lasts 0.1 s, so the angle is read on the way and
        // shows the direction.
        Frames(2);  // part of the way round
        const float angle = conductor.ThisTransform().LocalEulerAngles().y;
        const float from = 90.0f * static_cast<float>(turn);
        EXPECT_GT(angle, from - 0.5f);
        // In the last turn the angle has to lie between 269.5 and 360. Going back from 270 to 0
        // would drop below the lower limit.
        EXPECT_LT(angle, from + 90.0f) << "the last quarter runs from 270 up to 360, not back down to 0";
        Frames(12);
        EXPECT_EQ(conductor.TargetEulerRotationIndex(), indices[static_cast<std::size_t>(turn)]);
    }
    // After a full circle the angle may read as 0 or 360, so the forward vector is compared
    // instead.
    EXPECT_TRUE(Near(conductor.ThisTransform().LocalRotation() * Vec3::Forward(), Vec3::Forward()));
}

TEST_F(ConductorFriendTest, DuringATurnSwipingIsOffAndOtherConductorsWait) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    // More than 40 units away, the second conductor shares no area with the first, so it can be
    // blocked only by being told of the turn.
    ConductorFriend& far = AddConductor("FarConductor", Top(2, 0) + Vec3{40.0f, 0.0f, 0.0f});
    StartAway();
    Frames(1);
    ASSERT_TRUE(far.IsTappable());

    conductor.OnSelectEnd(Input());
    Frames(1);
    EXPECT_FALSE(Input().CanSwipe());
    EXPECT_TRUE(far.NearbyConductorIsRotating);
    EXPECT_FALSE(far.IsTappable()) << "however far away";
    conductor.OnSelectEnd(Input());
    EXPECT_TRUE(conductor.IsLifted()) << "a tap while lifted starts no new turn";
    Frames(12);
    EXPECT_TRUE(Input().CanSwipe());
    EXPECT_FALSE(far.NearbyConductorIsRotating);
    EXPECT_TRUE(far.IsTappable());
    // The index moved on by one, from 1 to 2, so the tap during the turn was dropped and not saved
    // for later.
    EXPECT_EQ(conductor.TargetEulerRotationIndex(), 2);
}

TEST_F(ConductorFriendTest, ASliderSwitchTurnsWithTheTurntableOthersKeepTheirOrientation) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    CarriedBlock& turning = AddBlock("Switch", Top(0, 0));
    turning.turnsWith = true;
    CarriedBlock& steady = AddBlock("Block", Top(1, 0));
    StartAway();

    Turn(conductor);
    // A quarter turn about y takes forward from z to x, so the two blocks are easy to tell apart
    // by their forward vectors.
    EXPECT_TRUE(Near(turning.GetTransform().Forward(), Quat::Euler(0.0f, 90.0f, 0.0f) * Vec3::Forward()));
    EXPECT_TRUE(Near(steady.GetTransform().Forward(), Vec3::Forward()));
    EXPECT_TRUE(Near(steady.GetTransform().Position(), QuarterTurn(Top(1, 0))));
}

TEST_F(ConductorFriendTest, TheAreaFollowsTheSurfaceAndAnUnknownSurfaceIsAnError) {
    ConductorFriend& conductor = AddConductor("Conductor", Vertex());
    StartAway();
    struct Case {
        NodeSurface surface;
        Vec3 inside;
        Vec3 outside;
    };
    // The collider's centre is 1 unit up: the area is pushed 1 unit up on the ground and 1 unit toward -x or
    // -z on the walls; it is 8 units wide and 3 deep.
    const Case cases[] = {
        {NodeSurface::GROUND, {7.5f, 3.5f, -7.5f}, {0.0f, -2.5f, 0.0f}},
        {NodeSurface::WALLX, {-3.5f, 7.5f, 7.5f}, {3.0f, 0.0f, 0.0f}},
        {NodeSurface::WALLZ, {7.5f, -7.5f, -3.5f}, {0.0f, 0.0f, 3.0f}},
    };
    // The 8 and the 3 are distances to each side of the centre. On the ground the area spans -8 to
    // 8 in x and z and, pushed up by 1, -2 to 4 in y, so 3.5 is inside and -2.5 outside. On the x
    // wall it spans -4 to 2 in x, which takes in -3.5 and leaves out 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        conductor.SetSurfaceType(c.surface);
        CarriedBlock& in = AddBlock("In", Vertex() + c.inside);
        in.surface = c.surface;
        CarriedBlock& out = AddBlock("Out", Vertex() + c.outside);
        out.surface = c.surface;
        // The blocks are made nearly point-sized. With the usual radius of 0.5 the outer ground
        // block at -2.5 would just touch the area's edge at -2 and blur the result.
        in.GetComponent<SphereCollider>()->SetRadius(0.1f);
        out.GetComponent<SphereCollider>()->SetRadius(0.1f);
        EXPECT_EQ(conductor.ThingsInRange(), (std::vector<IConductorFriendEffectee*>{&in}));
        // Both blocks go before the next case, whose area overlaps this one and could find them
        // again.
        Destroy(in.Owner());
        Destroy(out.Owner());
    }
    conductor.SetSurfaceType(NodeSurface::WALLZ);
    CarriedBlock& corner = AddBlock("OnCorner", Vertex());
    corner.surface = NodeSurface::CORNER;
    // The same block at the same place is used for both checks, so the conductor's surface alone
    // makes the difference.
    EXPECT_EQ(conductor.ThingsInRange().size(), 1u) << "a wall conductor takes corner things along";
    conductor.SetSurfaceType(NodeSurface::GROUND);
    EXPECT_TRUE(conductor.ThingsInRange().empty()) << "a ground conductor does not";

    LogCapture log;
    // A surface without a known area is reported as an error in the log, and the call still
    // returns normally.
    conductor.SetSurfaceType(NodeSurface::FRIEND);
    (void)conductor.ThingsInRange();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Surface not identified. Please select GROUND, WALLX or WALLZ only"));
    conductor.SetSurfaceType(NodeSurface::GROUND);
}

}  // namespace
}  // namespace tako::test
