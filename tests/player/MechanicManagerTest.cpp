/*
 * Drives the mechanic manager in a built level without real input: taps go straight into its node
 * buffer, its selection and action machines are changed directly, and frames are run by hand. The
 * tests look at both characters, because a change of state places, locks or unlocks them as a
 * pair. The first fixture has an outside row and an inside room, a derived one adds the death
 * fade, and the last one lets control pass between two worlds that meet on screen. In the first
 * two, Start has to run before any tap, since it puts the outside character on a node.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundEvent_PlaySound.h"
#include "level/ActionSequenceRunner.h"
#include "level/ActionSequencer.h"
#include "level/LevelData.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateMachine.h"
#include "platform/physics/Collider.h"
#include "puzzle/PuzzleTypes.h"
#include "save/SavedData.h"
#include "tests/player/TakoFixture.h"
#include "tests/support/SoundRig.h"

namespace tako::test {
namespace {

// A row of four cubes outside and one room inside, both with cube managers; the outside character starts on
// "Top(0,0,0)". The mechanic manager's object carries a swap sound.
class MechanicManagerTest : public TakoFixture {
protected:
    // The base set-up comes first because the worlds and the manager's object used below depend on
    // the fixture being ready. The world pointers are plain references to what the builders
    // return; only the sound rig is owned here.
    void SetUp() override {
        TakoFixture::SetUp();
        RegisterPuzzleTypes();
        _world = &BuildOutside(Grid({{"####"}}));
        _room = &BuildInside(Grid({{"#"}}));
        AddCubeManager(*_world);
        AddCubeManager(*_room);
        _sounds = std::make_unique<testing::SoundRig>(std::vector<std::string>{"swap"});
        _sounds->AddPlayer(Mechanic().Owner(), SoundEvent::EventType::PlayerSwipe, "swap");
    }

    // Places the outside character and runs one frame, then checks the state the tests build on.
    // It returns void because the ASSERT macros need that.
    void Start() {
        PlaceOn(Outside(), At("Top(0,0,0)"));
        Frames(1);
        ASSERT_EQ(Mechanic().PlayerSelectionFSM.CurrentState(), PlayerSelection::OUTSIDE_PLUM);
        ASSERT_EQ(Outside().GetCurrentNode(), &At("Top(0,0,0)"));
    }

    // Looks only in the outside world; nodes of the room are not found through this helper or
    // through Tap.
    Node& At(const std::string& name) const { return _world->At(name); }
    // Appends to the manager's buffer without going through the input. The buffer holds the
    // objects that carry the nodes, and it is read when the next frame runs.
    void Tap(const std::string& name) { Mechanic().BufferedNodes().emplace_back(&At(name).Owner()); }
    // True while the trigger is set and the animator has not yet used it up, so it has to be asked
    // soon after the frame that set it.
    bool ShakeHeadPending(const Tako& tako) const { return AnimatorOf(tako).Machine().IsTriggerSet("shakeHead"); }
    // Gives direct access to the level's record, so tests can remove or overwrite saved values.
    // Both the level data and its record have to exist, since they are dereferenced unchecked.
    Ostrel::SceneManagement::SavedData& Record() const { return *Level().LevelData()->NonPersistentGameData(); }

    BuiltWorld* _world = nullptr;
    BuiltWorld* _room = nullptr;
    std::unique_ptr<testing::SoundRig> _sounds;
};

// One frame takes the manager from IDLE to WALK and back. Since the current state ends where it
// began, the previous state is what shows that WALK was entered.
TEST_F(MechanicManagerTest, AnUnreachableTapEntersWalkAndRevertsWithAHeadShake) {
    Start();
    // Start has already saved a selection. With the key removed, finding it again at the end
    // proves that a new save took place.
    Record().IntegerDictionary.Remove("MechanicManagerPlayerSelectionState");
    // Moves the character 0.3 off its node. Without this the snap checked below, with its
    // tolerance of 1e-4, would pass even if nothing had moved.
    Outside().GetTransform().SetPosition(At("Top(0,0,0)").GetTransform().Position() + Vec3{0.3f, 0.0f, 0.0f});
    Tap("WallZ(1,0,0)");  // walls are not linked to the ground
    Frames(1);
    EXPECT_EQ(Mechanic().CurrentActionState(), PlayerActionState::IDLE);
    EXPECT_EQ(Mechanic().PlayerActionFSM.PreviousState(), PlayerActionState::WALK);
    EXPECT_TRUE(Mechanic().BufferedNodes().empty()) << "the tap is dropped";
    EXPECT_TRUE(ShakeHeadPending(Outside()));
    EXPECT_FALSE(ShakeHeadPending(Inside()));
    const Animator* marker = At("WallZ(1,0,0)").PointMeshObject()->GetComponent<Animator>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->Machine().IsTriggerSet("isSelectFailed")) << "the refused node's marker shakes";
    // The exit of WALK snapped both characters onto their nodes.
    const Vec3 node = At("Top(0,0,0)").GetTransform().Position();
    EXPECT_LT(Distance(Outside().PivotTransform()->Position(), node), 1e-4f);
    // The character that is not selected is placed by the selected one: the node's position plus
    // the selected character's OtherOffset.
    EXPECT_LT(Distance(Inside().PivotTransform()->Position(), node + Outside().OtherOffset()), 1e-4f);
    // Entering IDLE again saved the safe state and the selection.
    EXPECT_TRUE(Record().IntegerDictionary.ContainsKey("MechanicManagerPlayerSelectionState"));
    EXPECT_TRUE(Outside().IsTappable());
    EXPECT_TRUE(Inside().IsTappable());
}

// The first tap leads to Top(2,0,0), two nodes from the start. The second would lead on to
// Top(3,0,0) and the third is unreachable, so the final node and the count of two nodes show that
// neither was tried later.
TEST_F(MechanicManagerTest, OnlyTheFirstOfSeveralBufferedTapsIsTriedAndAPathEmptiesTheBuffer) {
    Start();
    Tap("Top(2,0,0)");
    Tap("Top(3,0,0)");
    Tap("WallZ(1,0,0)");
    Frames(1);
    EXPECT_EQ(Mechanic().CurrentActionState(), PlayerActionState::WALK);
    EXPECT_TRUE(Mechanic().BufferedNodes().empty());
    EXPECT_TRUE(AnimatorOf(Outside()).GetBool("isWalking"));
    EXPECT_FALSE(Outside().IsTappable()) << "both characters are untappable while walking";
    EXPECT_FALSE(Inside().IsTappable());
    EXPECT_FALSE(Outside().CanSwipe());
    WalkUntilIdle();
    EXPECT_EQ(Outside().GetCurrentNode(), &At("Top(2,0,0)"));
    EXPECT_EQ(Tako::NodesWalked(), 2);
    EXPECT_FALSE(AnimatorOf(Outside()).GetBool("isWalking"));
    EXPECT_TRUE(Outside().CanSwipe()) << "swipeable again after the walk";
    EXPECT_TRUE(Inside().IsDisplayShadow());
}

// A forced state differs from an ordinary change in what it leaves behind: the previous state is
// IDLE as well, not WALK, and the walking flag stays set because the exit that clears it did not
// run.
TEST_F(MechanicManagerTest, ChangingTheSelectionSnapsBothCharactersAndForcesIdleWithoutExit) {
    Start();
    Tap("Top(3,0,0)");
    // Three frames are enough to start the walk but not to cover the three cubes, so the selection
    // changes in the middle of it.
    Frames(3);
    ASSERT_EQ(Mechanic().CurrentActionState(), PlayerActionState::WALK);
    ASSERT_TRUE(AnimatorOf(Outside()).GetBool("isWalking"));

    Mechanic().PlayerSelectionFSM.ChangeState(PlayerSelection::INSIDE_PLUM);
    EXPECT_EQ(Mechanic().CurrentActionState(), PlayerActionState::IDLE);
    EXPECT_EQ(Mechanic().PlayerActionFSM.PreviousState(), PlayerActionState::IDLE);
    EXPECT_TRUE(AnimatorOf(Outside()).GetBool("isWalking")) << "no exit of WALK ran";
    EXPECT_EQ(Mechanic().SelectedTako(), &Inside());
    ASSERT_NE(Inside().GetCurrentNode(), nullptr);
    const Vec3 insideNode = Inside().GetCurrentNode()->GetTransform().Position();
    EXPECT_LT(Distance(Inside().PivotTransform()->Position(), insideNode), 1e-4f);
    // The roles are now swapped: the inside character stands on its node and the outside one is
    // placed by Inside().OtherOffset().
    EXPECT_LT(Distance(Outside().PivotTransform()->Position(), insideNode + Inside().OtherOffset()), 1e-4f);
    EXPECT_TRUE(Inside().PopupTriggerCollider()->IsEnabled());
    EXPECT_FALSE(Outside().PopupTriggerCollider()->IsEnabled());
    EXPECT_TRUE(Inside().IsDisplayShadow());
    EXPECT_FALSE(Outside().IsDisplayShadow());

    // Selecting the selected world again changes nothing.
    Mechanic().SetCurrentActionState(PlayerActionState::FALL);
    Mechanic().PlayerSelectionFSM.ChangeState(PlayerSelection::INSIDE_PLUM);
    EXPECT_EQ(Mechanic().CurrentActionState(), PlayerActionState::FALL);
}

// The sound depends on the last plum world, not on the state just left. Going through the hermit
// back to the same world is silent, while going through it to the other world plays once.
TEST_F(MechanicManagerTest, TheSwapSoundPlaysOncePerPassBetweenThePlumWorlds) {
    struct Case {
        const char* what;
        std::vector<PlayerSelection> path;  // after starting outside
        int plays;
    };
    const std::vector<Case> cases = {
        {"outside to inside", {PlayerSelection::INSIDE_PLUM}, 1},
        {"there and back", {PlayerSelection::INSIDE_PLUM, PlayerSelection::OUTSIDE_PLUM}, 2},
        {"through the hermit back to outside", {PlayerSelection::HERMIT, PlayerSelection::OUTSIDE_PLUM}, 0},
        {"through the hermit to inside", {PlayerSelection::HERMIT, PlayerSelection::INSIDE_PLUM}, 1},
        {"to the conductor", {PlayerSelection::CONDUCTOR}, 0},
    };
    for (const Case& c : cases) {
        // Each case needs a new world that starts outside. The first pass tears down the one the
        // framework has set up, and the last one built is left for the framework's own TearDown.
        TearDown();
        SetUp();
        Start();
        Frames(2);
        // Makes sure that neither starting the level nor an earlier case has added to the count.
        ASSERT_EQ(testing::SoundRig::Starts("swap"), 0) << c.what;
        for (PlayerSelection state : c.path) {
            Mechanic().PlayerSelectionFSM.ChangeState(state);
            Frames(15);  // 0.3 s: longer than an effect is kept from repeating
        }
        EXPECT_EQ(testing::SoundRig::Starts("swap"), c.plays) << c.what;
    }
}

TEST_F(MechanicManagerTest, TheSelectedObjectFollowsTheSelectionState) {
    Start();
    struct Case {
        PlayerSelection state;
        const Tako* expected;
    };
    // The order matters: NO_SELECTION comes right after OUTSIDE_PLUM, so getting the inside
    // character there cannot be a leftover of the previous selection.
    const Case cases[] = {
        {PlayerSelection::INSIDE_PLUM, &Inside()}, {PlayerSelection::OUTSIDE_PLUM, &Outside()},
        {PlayerSelection::NO_SELECTION, &Inside()}, {PlayerSelection::HERMIT, &Inside()},
        {PlayerSelection::CONDUCTOR, nullptr},  // no conductor index chosen
    };
    for (const Case& c : cases) {
        Mechanic().PlayerSelectionFSM.ForceState(c.state);
        EXPECT_EQ(Mechanic().SelectedTako(), c.expected) << static_cast<int>(c.state);
    }
}

// Selecting the conductor takes swiping away from the character and from the slider. Both have to
// get it back on leaving, or the level could no longer be swiped.
TEST_F(MechanicManagerTest, FriendControlStopsSwipingAndGivesItBackOnExit) {
    Start();
    Mechanic().PlayerSelectionFSM.ChangeState(PlayerSelection::CONDUCTOR);
    EXPECT_TRUE(AnimatorOf(Outside()).GetBool("isSwiping"));
    EXPECT_FALSE(Outside().CanSwipe());
    EXPECT_FALSE(TheSlider().CanSwipe());
    Mechanic().PlayerSelectionFSM.ChangeState(PlayerSelection::OUTSIDE_PLUM);
    EXPECT_FALSE(AnimatorOf(Inside()).GetBool("isSwiping"));
    EXPECT_TRUE(Outside().CanSwipe());
    EXPECT_TRUE(TheSlider().CanSwipe());
}

TEST_F(MechanicManagerTest, TheSelectionIsSavedAndLoadedFromTheLevelRecord) {
    Start();
    EXPECT_EQ(Record().IntegerDictionary.Get("MechanicManagerPlayerSelectionState"),
              static_cast<int>(PlayerSelection::OUTSIDE_PLUM));
    // Overwrites the record by hand with a value that differs from the live selection, so the load
    // below can only get INSIDE_PLUM from the record.
    Record().IntegerDictionary.Set("MechanicManagerPlayerSelectionState", static_cast<int>(PlayerSelection::INSIDE_PLUM));
    Mechanic().LoadPlayerStates(Mechanic());
    EXPECT_EQ(Mechanic().PlayerSelectionFSM.CurrentState(), PlayerSelection::INSIDE_PLUM);
    Mechanic().SavePlayerStates(Mechanic());
    EXPECT_EQ(Record().IntegerDictionary.Get("MechanicManagerPlayerSelectionState"),
              static_cast<int>(PlayerSelection::INSIDE_PLUM));
}

TEST_F(MechanicManagerTest, SwippabilityIsPassedOnUnlessTheCharactersMayNotSwipe) {
    Start();
    Mechanic().SetTakoSwippable(false);
    EXPECT_FALSE(Outside().CanSwipe());
    EXPECT_FALSE(Inside().CanSwipe());
    // The permission is withdrawn while both characters are already unswippable, so the call with
    // true on the next line is the one that has to be refused.
    Mechanic().SetIsAllowSwipe(false);
    Mechanic().SetTakoSwippable(true);
    EXPECT_FALSE(Outside().CanSwipe());
    EXPECT_FALSE(Inside().CanSwipe());
}

// RevertToPreviousState returns false in both halves, even when it does revert, so only the states
// tell them apart. With FALL as both current and previous state nothing moves; with IDLE as
// previous state the two swap places.
TEST_F(MechanicManagerTest, TheActionMachineRevertsOnlyBetweenDifferentStates) {
    Start();
    // These setters write the states directly, which allows a pair such as FALL and FALL that is
    // set up here on purpose.
    Mechanic().PlayerActionFSM.SetCurrentState(PlayerActionState::FALL);
    Mechanic().PlayerActionFSM.SetPreviousState(PlayerActionState::FALL);
    EXPECT_FALSE(Mechanic().PlayerActionFSM.RevertToPreviousState());
    EXPECT_EQ(Mechanic().CurrentActionState(), PlayerActionState::FALL);
    Mechanic().PlayerActionFSM.SetPreviousState(PlayerActionState::IDLE);
    EXPECT_FALSE(Mechanic().PlayerActionFSM.RevertToPreviousState());
    EXPECT_EQ(Mechanic().CurrentActionState(), PlayerActionState::IDLE);
    EXPECT_EQ(Mechanic().PlayerActionFSM.PreviousState(), PlayerActionState::FALL);
}

// The death fade: the characters stay untappable until the fade's clip continues the queue.
class MechanicDeathTest : public MechanicManagerTest {
protected:
    // Adds what the death sequence works with: a sequencer, a runner on the manager's own object,
    // and a fader below the UIManager object. The base set-up has to come first, because it
    // provides the manager the runner is attached to.
    void SetUp() override {
        MechanicManagerTest::SetUp();
        SceneObject::Create("ActionSequencer").AddComponent<ActionSequencer>();
        _runner = &Mechanic().Owner().AddComponent<ActionSequenceRunner>();
        SceneObject& ui = SceneObject::Create("UIManager");
        SceneObject& fader = SceneObject::Create("ScreenFader", &ui);
        auto controller = std::make_shared<AnimatorController>("Fader");
        // The fader rests in Idle and no transition leads out of it, so finding it in the fade
        // state later means that something played that state.
        controller->SetDefaultState(controller->AddState({"Idle"}));
        controller->AddState({"OnPlayerDeathFadeIn001"});
        _fader = &fader.AddComponent<Animator>();
        _fader->SetController(controller);
    }
    ActionSequenceRunner* _runner = nullptr;
    Animator* _fader = nullptr;
};

TEST_F(MechanicDeathTest, DeadPlaysTheFadeAndHoldsUntilTheSequenceContinues) {
    Start();
    Mechanic().PlayerActionFSM.ChangeState(PlayerActionState::DEAD);
    EXPECT_FALSE(Outside().IsTappable());
    EXPECT_FALSE(Inside().IsTappable());
    // Thirty frames pass without the clip's event, which shows that time alone does not end the
    // DEAD state.
    Frames(30);
    EXPECT_TRUE(_fader->IsInState("OnPlayerDeathFadeIn001"));
    EXPECT_EQ(Mechanic().CurrentActionState(), PlayerActionState::DEAD);
    EXPECT_FALSE(Outside().IsTappable());
    _runner->ContinueSequence();  // the clip's animation event
    // Checked with no frame in between: continuing the sequence returns the manager to IDLE within
    // the call itself.
    EXPECT_EQ(Mechanic().CurrentActionState(), PlayerActionState::IDLE);
    EXPECT_TRUE(Outside().IsTappable());
    EXPECT_TRUE(Inside().IsTappable());
}

// Control passing between the worlds where they meet on screen (TakoFixture::StartWhereTheWorldsMeet): the
// outside character mirrors the inside floor (1,1,0) over empty space, on the line of sight of that floor.
class HandBackTest : public TakoFixture {
protected:
    void SetUp() override {
        TakoFixture::SetUp();
        const MeetingWorlds worlds = StartWhereTheWorldsMeet();
        _outsideWorld = worlds.outside;
        _insideWorld = worlds.inside;
    }

    // Hands control to the inside character and walks it to a floor.
    void WalkInsideTo(const std::string& floor) {
        // This is the handover itself, and it has to put the inside character on Floor(0,1,0). The
        // helper therefore works only from the starting position that SetUp builds.
        Inside().OnPlayerChangeLocation(Mechanic());
        ASSERT_EQ(Mechanic().SelectedTako(), &Inside());
        ASSERT_EQ(Inside().GetCurrentNode(), &_insideWorld->At("Floor(0,1,0)"));
        Mechanic().BufferedNodes().emplace_back(&_insideWorld->At(floor).Owner());
        // WalkUntilIdle returns the number of frames it ran; the limit of 600 makes a walk that
        // never ends fail here.
        ASSERT_LE(WalkUntilIdle(), 600);
        ASSERT_EQ(Inside().GetCurrentNode(), &_insideWorld->At(floor));
    }

    BuiltWorld* _outsideWorld = nullptr;
    BuiltWorld* _insideWorld = nullptr;
};

TEST_F(HandBackTest, ControlStaysWhereThePartnerHasNoNodeOfItsOwnWorld) {
    struct Case {
        const char* what;
        // Takes the character, manager and input as arguments because the world is rebuilt for
        // each case, after the table has been made. Lambdas without captures convert to this plain
        // function pointer.
        void (*handBack)(Tako& outside, MechanicManager& mechanic, PlayerInput& input);
    };
    const Case cases[] = {
        {"the view shows the outside world there",
         [](Tako& outside, MechanicManager& mechanic, PlayerInput&) { outside.OnPlayerChangeLocation(mechanic); }},
        {"the outside character is tapped",
         [](Tako& outside, MechanicManager&, PlayerInput& input) { outside.OnSelectEnd(input); }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        WalkInsideTo("Floor(1,1,0)");
        // Taken after the walk, since the outside character moves along with the inside one; only
        // the attempt to hand back must leave it unmoved.
        const Vec3 outsideBefore = Outside().PivotTransform()->Position();
        // The condition the whole case rests on: away from the meeting point the outside character
        // has no node to land on.
        ASSERT_EQ(Outside().GetLandingNode(), nullptr) << c.what;
        c.handBack(Outside(), Mechanic(), Input());
        EXPECT_EQ(Mechanic().PlayerSelectionFSM.CurrentState(), PlayerSelection::INSIDE_PLUM) << c.what;
        EXPECT_LT(Distance(Outside().PivotTransform()->Position(), outsideBefore), 1e-4f) << c.what;
        EXPECT_EQ(Outside().GetCurrentNode(), nullptr) << c.what << ": not put on the inside floor";
        EXPECT_EQ(Inside().GetCurrentNode(), &_insideWorld->At("Floor(1,1,0)")) << c.what;
    }
}

TEST_F(HandBackTest, ControlPassesBackWhereTheWorldsMeet) {
    WalkInsideTo("Floor(1,1,0)");
    // Walks back to the floor where the worlds meet. The way there and back shows that a place
    // without a landing node blocks the handover only while the characters are at it.
    Mechanic().BufferedNodes().emplace_back(&_insideWorld->At("Floor(0,1,0)").Owner());
    ASSERT_LE(WalkUntilIdle(), 600);
    Outside().OnPlayerChangeLocation(Mechanic());
    EXPECT_EQ(Mechanic().SelectedTako(), &Outside());
    EXPECT_EQ(Outside().GetCurrentNode(), &_outsideWorld->At("Top(0,0,0)"));
    const Vec3 top = _outsideWorld->At("Top(0,0,0)").GetTransform().Position();
    EXPECT_LT(Distance(Outside().PivotTransform()->Position(), top), 1e-4f);
    // The outside character is the reference again, so the inside one is placed from the outside
    // node with Outside().OtherOffset().
    EXPECT_LT(Distance(Inside().PivotTransform()->Position(), top + Outside().OtherOffset()), 1e-4f);
}

// A selection forced onto a character with no node of its own world below it leaves it where it is rather than
// on the other world's node on the same line of sight.
TEST_F(HandBackTest, AForcedSelectionNeverPutsACharacterOnTheOtherWorldsNode) {
    WalkInsideTo("Floor(1,1,0)");
    Mechanic().PlayerSelectionFSM.ChangeState(PlayerSelection::OUTSIDE_PLUM);
    const Node* current = Outside().GetCurrentNode();
    // Having no node is accepted as well as having one of its own world. The null test comes
    // first, so the cube is only asked when there is a node.
    EXPECT_TRUE(current == nullptr || current->ParentCube()->CubeLocationType() == PlayerSelection::OUTSIDE_PLUM);
    EXPECT_EQ(Inside().GetCurrentNode(), &_insideWorld->At("Floor(1,1,0)"));
}

}  // namespace
}  // namespace tako::test
