/*
 * Executes scripted event steps directly, without a sequencer, and checks their effect, their
 * return value and, for steps that take time, their IsDone flag. StepOn() puts each step on an
 * object of its own, and Level() builds a GameLevelManager with a main camera for the steps that
 * need one. FakeObstacleManager and FakeCage answer with preset values and record the calls made
 * to them. In the animator and camera tests Execute() clears IsDone and later frames set it, so
 * those tests advance frames before reading it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/CameraAPI.h"
#include "camera/CameraZoom.h"
#include "level/AnimationEventObject.h"
#include "level/CageObstacleEventObject.h"
#include "level/CameraTrackerEventObject.h"
#include "level/GameLevelManager.h"
#include "level/GameObectEventObject.h"
#include "level/IObstacleEvents.h"
#include "level/LizerdEventObject.h"
#include "level/NodeObstacleEventObject.h"
#include "level/RotateEventObject.h"
#include "level/SlideByPositionEvent.h"
#include "level/SlideEventObject.h"
#include "level/TakoEventObject.h"
#include "level/TeleportEventObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "player/SliderPlane.h"
#include "player/Tako.h"
#include "puzzle/Friend.h"
#include "tests/level/LevelTestSupport.h"

namespace tako::leveltest {

// An obstacle manager as the scripted events see it: a fixed number of node obstacles that may move, cages.
class FakeObstacleManager : public Component, public IEventObstacleManager {
    // The level manager receives its obstacle managers as Component pointers, so the fake has to
    // be a component as well as an implementation of the event interface.
    TAKO_COMPONENT(FakeObstacleManager, Component)

public:
    bool moving = false;
    // The number MoveValidNodeObstacles() reports as moved; 0 plays a manager that has nothing to
    // move.
    int movable = 0;
    int moveCalls = 0;
    // Starts at ALL, so a different value read later must have been passed in by a call.
    NodeObstacleTypes askedType = NodeObstacleTypes::ALL;
    // Not owned: the cages live on the test's stack and must still exist when the step runs.
    std::vector<IEventCageObstacle*> cages;

    bool IsMoving() const override { return moving; }
    void SetIsMoving(bool isMoving) override { moving = isMoving; }
    // Only records the request and leaves `moving` as it is. A changed flag after a step therefore
    // comes from the step calling SetIsMoving().
    int MoveValidNodeObstacles(const Camera& mainCamera, NodeObstacleTypes activationType) override {
        (void)mainCamera;
        ++moveCalls;
        askedType = activationType;
        return movable;
    }
    std::vector<IEventCageObstacle*> CageObstacles() override { return cages; }
};

namespace {

// A cage with two fixed selections that records each Move() as an {enter, exit} pair. It keeps a
// reference to the transform, so the scene object that owns the transform has to stay alive while
// the cage is used.
class FakeCage : public IEventCageObstacle {
public:
    FakeCage(Transform& transform, PlayerSelection position, PlayerSelection location)
        : _transform(transform), _position(position), _location(location) {}
    Transform& CageTransform() override { return _transform; }
    PlayerSelection Position() const override { return _position; }
    PlayerSelection Location() const override { return _location; }
    void Move(bool enter, bool exit) override { moves.push_back({enter, exit}); }
    std::vector<std::pair<bool, bool>> moves;

private:
    Transform& _transform;
    PlayerSelection _position;
    PlayerSelection _location;
};

class EventStepTest : public ::testing::Test {
protected:
    // The object's name matters: the error messages quote it, and the tests search the log for it.
    template <class T>
    T& StepOn(const std::string& name) {
        return SceneObject::Create(name).AddComponent<T>();
    }
    // A level manager with a main camera looking along +z and the given obstacle managers.
    GameLevelManager& Level(Component* inside, Component* outside) {
        SceneObject& cameraObject = SceneObject::Create("MainCamera");
        Camera& camera = cameraObject.AddComponent<Camera>();
        auto& level = SceneObject::Create("GameLevelManager").AddComponent<GameLevelManager>();
        level.SetMainCamera(&camera);
        // Both sides may be the same object. The cage test does this, and its manager is then
        // asked once for each side.
        level.SetInsideObstacleManager(inside);
        level.SetOutsideObstacleManager(outside);
        return level;
    }

    EngineScope _engine;
    // Captures from the start of each test, so a check can find a message logged at any earlier
    // point in it.
    LogCapture _log;
};

// The labels are compared exactly, so the spelling "Lizerd Friend" is part of what is checked. The
// list is filled by emplace_back in a lambda because unique_ptr cannot be copied out of an
// initializer list.
TEST_F(EventStepTest, EveryKindNamesItself) {
    const std::vector<std::pair<std::unique_ptr<EventObject>, std::string>> kinds = [] {
        std::vector<std::pair<std::unique_ptr<EventObject>, std::string>> k;
        k.emplace_back(std::make_unique<EventObject>(), "NONE");
        k.emplace_back(std::make_unique<AnimationEventObject>(), "Animator");
        k.emplace_back(std::make_unique<CameraTrackerEventObject>(), "Camera Tracker");
        k.emplace_back(std::make_unique<LizerdEventObject>(), "Lizerd Friend");
        k.emplace_back(std::make_unique<TakoEventObject>(), "Tako");
        k.emplace_back(std::make_unique<SlideEventObject>(), "Slider");
        k.emplace_back(std::make_unique<SlideByPositionEvent>(), "Slider By Position");
        k.emplace_back(std::make_unique<TeleportEventObject>(), "Teleporter");
        k.emplace_back(std::make_unique<NodeObstacleEventObject>(), "NodeObstacle");
        k.emplace_back(std::make_unique<CageObstacleEventObject>(), "CageObstacle");
        k.emplace_back(std::make_unique<RotateEventObject>(), "Rotate");
        return k;
    }();
    for (const auto& [kind, label] : kinds) EXPECT_EQ(kind->StringInfo(), label);
}

// The object's own active flag has changed by the time Execute() returns; no frame is advanced.
// The bridge starts inactive, so both directions are real changes.
TEST_F(EventStepTest, TheToggleSwitchesItsObjectAtOnce) {
    SceneObject& target = SceneObject::Create("Bridge");
    target.SetActive(false);
    auto& on = StepOn<GameObectEventObject>("On");
    on._toggleObject = &target;
    on._toggleValue = true;
    EXPECT_TRUE(on.Execute(nullptr, nullptr));
    EXPECT_TRUE(target.ActiveSelf());
    auto& off = StepOn<GameObectEventObject>("Off");
    off._toggleObject = &target;
    off._toggleValue = false;
    EXPECT_TRUE(off.Execute(nullptr, nullptr));
    EXPECT_FALSE(target.ActiveSelf());

    // With no object set, the step returns false and logs an error instead of dereferencing null.
    auto& none = StepOn<GameObectEventObject>("Nothing");
    EXPECT_FALSE(none.Execute(nullptr, nullptr));
    EXPECT_TRUE(_log.ContainsFragment(LogLevel::Error, "\"Nothing\" has no object to switch"));
}

// A door that opens on "Open" and reaches "Opened" after a 0.25 s clip.
std::shared_ptr<AnimatorController> DoorController() {
    // "Closed" is left only through the trigger. "Opening" has no condition and leaves at exit
    // time 1.0, the end of its clip, so "Opened" is reached by time alone. "isLit" drives no
    // transition and exists only to be read back.
    return AnimatorController::Parse(R"({"name": "Door",
        "parameters": [{"name": "Open", "kind": "trigger"}, {"name": "isLit", "kind": "bool"}],
        "clips": [{"name": "Swing", "length": 0.25, "curves": [], "events": []}],
        "states": [{"name": "Closed"}, {"name": "Opening", "clip": "Swing"}, {"name": "Opened"}],
        "defaultState": "Closed",
        "transitions": [{"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open"}]},
                        {"from": "Opening", "to": "Opened", "exitTime": 1.0}]})",
                                     "Door");
}

// Follows one run from start to end: the trigger opens the door, IsDone stays false while the clip
// plays, and turns true after the destination state is reached.
TEST_F(EventStepTest, TheAnimatorStepIsDoneOnceTheDestinationStateIsReached) {
    auto& animator = SceneObject::Create("Door").AddComponent<Animator>();
    animator.SetController(DoorController());
    auto& step = StepOn<AnimationEventObject>("Open");
    step._targetAnimator = &animator;
    step._animatorTriggerParameterName = "Open";
    step._animatorBoolParameterName = "isLit";  // a trigger is named: the bool is left alone
    step._animatorBoolParameter = true;
    step._destStateName = "Opened";
    // Set beforehand to show that Execute() clears a flag left over from an earlier run.
    step.IsDone = true;
    EXPECT_TRUE(step.Execute(nullptr, nullptr));
    EXPECT_FALSE(step.IsDone);
    EXPECT_FALSE(animator.GetBool("isLit"));
    // Three frames of 1/32 s are about 0.09 s, well inside the 0.25 s clip. The twelve further
    // frames below bring the total to about 0.47 s, past its end.
    EngineScope::Frames(3);
    EXPECT_TRUE(animator.IsInState("Opening"));
    EXPECT_FALSE(step.IsDone);
    EngineScope::Frames(12);
    EXPECT_TRUE(animator.IsInState("Opened"));
    // The flag is not expected in the very frame in which the animator arrives; the step gets one
    // more frame to notice the new state.
    EngineScope::Frames(1);
    EXPECT_TRUE(step.IsDone);
}

// With no trigger name set, the step writes the bool instead. With no destination state there is
// nothing to wait for, so IsDone stays false even though the step has had its effect.
TEST_F(EventStepTest, TheAnimatorStepSetsTheBoolWithoutATriggerAndIsNeverDoneWithoutADestination) {
    auto& animator = SceneObject::Create("Door").AddComponent<Animator>();
    animator.SetController(DoorController());
    auto& step = StepOn<AnimationEventObject>("Light");
    step._targetAnimator = &animator;
    step._animatorBoolParameterName = "isLit";
    step._animatorBoolParameter = true;
    step.Execute(nullptr, nullptr);
    EngineScope::Frames(4);
    EXPECT_TRUE(animator.GetBool("isLit"));
    EXPECT_FALSE(step.IsDone);
}

// The camera step hands its settings to the main camera's zoom (a negative number keeps the zoom's own) and is
// done when the camera has arrived, or at once when it tracks nothing; without a zoom it is reported.
TEST_F(EventStepTest, TheCameraStepSetsTheZoomAndIsDoneWhenTheCameraArrives) {
    SceneObject& cameraObject = SceneObject::Create("MainCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    auto& level = SceneObject::Create("GameLevelManager").AddComponent<GameLevelManager>();
    level.SetMainCamera(&camera);
    auto& step = StepOn<CameraTrackerEventObject>("Zoom");
    // The camera has no zoom yet, so the step returns false and names itself in the log.
    EXPECT_FALSE(step.Execute(&level, nullptr));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Event step \"Zoom\" finds no camera zoom on the main camera; skipped"));

    cameraObject.AddComponent<CameraAPI>();
    auto& zoom = cameraObject.AddComponent<CameraZoom>();
    SceneObject& target = SceneObject::Create("Target");
    // One frame lets the newly added components start before the zoom is given its values.
    EngineScope::Frames(1);
    // The zoom's own damper. The step carries -1.0 for it, so 0.5 must survive, while the size of
    // 20 and the duration of 0.25 are taken over.
    zoom.ZoomDamper = 0.5f;
    step.NewZoomToSize = 20.0f;
    step.NewZoomDuration = 0.25f;
    step.NewZoomDamper = -1.0f;
    step.NewIsTrackObject = true;
    step.NewTrackedObject = &target;
    ASSERT_TRUE(step.Execute(&level, nullptr));
    EXPECT_EQ(zoom.ZoomToSize, 20.0f);
    EXPECT_EQ(zoom.ZoomDuration, 0.25f);
    EXPECT_EQ(zoom.ZoomDamper, 0.5f);
    EXPECT_EQ(zoom.TrackedObject.Get(), &target);
    EXPECT_TRUE(zoom.IsCameraMoving());
    EXPECT_FALSE(step.IsDone);
    // The number of frames until arrival depends on the zoom's damping, so the loop waits for the
    // flag. The limit of 600 turns a camera that does not arrive into a failed check instead of an
    // endless loop.
    for (int frame = 0; frame < 600 && !step.IsDone; ++frame) EngineScope::Frames(1);
    EXPECT_TRUE(step.IsDone);
    EXPECT_FALSE(zoom.IsCameraMoving());

    // A second run of the same step: Execute() clears the flag left by the first one. With
    // tracking off there is no arrival to wait for, and two frames are enough.
    step.NewIsTrackObject = false;
    ASSERT_TRUE(step.Execute(&level, nullptr));
    EXPECT_FALSE(step.IsDone);
    EngineScope::Frames(2);
    EXPECT_TRUE(step.IsDone);
}

// The step writes its value in both directions, so one step can lock the friend and a later one
// release it. It works with neither a level manager nor a source.
TEST_F(EventStepTest, TheFriendStepSwitchesManualTaps) {
    auto& lizard = SceneObject::Create("CageLizard").AddComponent<Friend>();
    auto& step = StepOn<LizerdEventObject>("Lock");
    step.LizerdFriend = &lizard;
    step.NewTappability = false;
    EXPECT_TRUE(step.Execute(nullptr, nullptr));
    EXPECT_FALSE(lizard.IsManualControlTap());
    step.NewTappability = true;
    step.Execute(nullptr, nullptr);
    EXPECT_TRUE(lizard.IsManualControlTap());
}

TEST_F(EventStepTest, TheTakoStepAppliesToThePartnerOnlyWhenAsked) {
    auto& outside = SceneObject::Create("OutsideTako").AddComponent<Tako>();
    auto& inside = SceneObject::Create("InsideTako").AddComponent<Tako>();
    // The link is made in this direction only. That is enough, since the step starts from the
    // outside character and reaches the partner through it.
    outside.SetOther(&inside);
    auto& step = StepOn<TakoEventObject>("Hold");
    step.Tako = &outside;
    step.CanWalk = false;
    step.ApplyToOther = false;
    EXPECT_TRUE(step.Execute(nullptr, nullptr));
    EXPECT_FALSE(outside.CanWalk());
    EXPECT_TRUE(inside.CanWalk());
    step.ApplyToOther = true;
    step.Execute(nullptr, nullptr);
    EXPECT_FALSE(inside.CanWalk());
}

// The step asks the managers to move only if neither is moving already, and marks just those that
// report a moved obstacle.
TEST_F(EventStepTest, NodeObstaclesMoveOnlyWhenBothManagersRestAndSomethingMoves) {
    // The marked fields are the managers' moving flags after the step. In {false, 2, 0, ...} the
    // inside reports 2 moved and is marked, the outside reports 0 and stays unmarked, and the
    // result is true because one side moved. In the first case the moving inside also holds back
    // the outside, which could have moved.
    struct Case {
        bool insideMoving;
        int insideMovable, outsideMovable;
        bool result;
        bool insideMarked, outsideMarked;
    };
    for (const Case c : {Case{true, 1, 1, false, true, false}, Case{false, 0, 0, false, false, false},
                         Case{false, 2, 0, true, true, false}, Case{false, 1, 3, true, true, true}}) {
        // A scope for each case, because every pass creates objects with the same names.
        EngineScope engine;
        auto& inside = SceneObject::Create("InsideObstacles").AddComponent<FakeObstacleManager>();
        auto& outside = SceneObject::Create("OutsideObstacles").AddComponent<FakeObstacleManager>();
        inside.moving = c.insideMoving;
        inside.movable = c.insideMovable;
        outside.movable = c.outsideMovable;
        GameLevelManager& level = Level(&inside, &outside);
        auto& step = StepOn<NodeObstacleEventObject>("Hop");
        // Differs from the ALL the fake starts with, so finding TYPE2 there proves that the type
        // was passed on.
        step.SetActivationType(NodeObstacleTypes::TYPE2);
        EXPECT_EQ(step.Execute(&level, nullptr), c.result);
        EXPECT_EQ(inside.moving, c.insideMarked);
        EXPECT_EQ(outside.moving, c.outsideMarked);
        EXPECT_EQ(inside.moveCalls, c.insideMoving ? 0 : 1) << "a moving manager holds every move back";
        // In the case where the inside is already moving it is not asked, and its recorded type is
        // still the initial one.
        if (inside.moveCalls > 0) {
            EXPECT_EQ(inside.askedType, NodeObstacleTypes::TYPE2);
        }
    }
}

TEST_F(EventStepTest, CagesMoveWhenPresentInTheirOwnWorldAndSeenThere) {
    // The camera looks along +z; a slider face of the outside world stands between it and the cages.
    SceneObject& face = SceneObject::Create("Face");
    face.SetLayer(LayerMask::NameToLayer("SliderPlane"));
    face.GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    face.AddComponent<BoxCollider>().SetSize({100.0f, 100.0f, 1.0f});
    face.AddComponent<SliderPlane>().SetLocation(PlayerSelection::OUTSIDE_PLUM);

    auto& manager = SceneObject::Create("Obstacles").AddComponent<FakeObstacleManager>();
    Transform& here = SceneObject::Create("Cage").GetTransform();
    // All three cages share one transform, so only their two selections differ. The first has both
    // on the outside, like the face. The second has a position that does not match its location.
    // The third matches itself, but belongs to the inside while the face belongs to the outside.
    FakeCage present(here, PlayerSelection::OUTSIDE_PLUM, PlayerSelection::OUTSIDE_PLUM);
    FakeCage away(here, PlayerSelection::INSIDE_PLUM, PlayerSelection::OUTSIDE_PLUM);
    FakeCage unseen(here, PlayerSelection::INSIDE_PLUM, PlayerSelection::INSIDE_PLUM);
    manager.cages = {&present, &away, &unseen};
    GameLevelManager& level = Level(&manager, &manager);

    auto& step = StepOn<CageObstacleEventObject>("Cages");
    EXPECT_TRUE(step.Execute(&level, nullptr));
    // Two moves, because the same manager was given as the inside and the outside one and hands
    // out its cages for each.
    EXPECT_EQ(present.moves, (std::vector<std::pair<bool, bool>>{{true, true}, {true, true}}));
    EXPECT_TRUE(away.moves.empty());
    EXPECT_TRUE(unseen.moves.empty());
}

// The source decides what is teleported. A plain object and a null source both make the step
// return false, and the message names the object that was passed.
TEST_F(EventStepTest, ATeleportForSomethingOtherThanATeleportFriendIsReported) {
    auto& step = StepOn<TeleportEventObject>("Teleport");
    SceneObject& popup = SceneObject::Create("Popup");
    EXPECT_FALSE(step.Execute(nullptr, &popup));
    EXPECT_FALSE(step.Execute(nullptr, nullptr));
    EXPECT_TRUE(_log.ContainsFragment(LogLevel::Error, "runs for \"Popup\", which is no teleport friend"));
}

}  // namespace
}  // namespace tako::leveltest
