/*
 * Drives the animator component through whole engine frames and checks the states it reports, the
 * events it sends, the values it writes to the scene and the warnings it logs. A fixture parses
 * one JSON controller per test and hands it to the animators the test creates. Helper components
 * on the same objects receive the clip events and append a line of text for each call to a list
 * the fixture owns, so expectations compare both content and order. Parameter writes and Play are
 * requests that take effect when a frame is run, so tests issue them first, then run a frame, then
 * look at the outcome.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/IAnimatable.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"

namespace tako {
namespace {

// Points at the running fixture's list from SetUp until TearDown and is null otherwise, in which
// case Record drops its text.
std::vector<std::string>* gCalls = nullptr;

void Record(const std::string& text) {
    if (gCalls) gCalls->push_back(text);
}

// Its methods are called by the name a clip event carries, which works only for those registered
// in SetUpTestSuite. Each one records Tag, method and argument, so receivers with different tags
// can be told apart in a single list.
class EventReceiver : public Component {
    TAKO_COMPONENT(EventReceiver, Component)
public:
    std::string Tag = "r";
    void OnDone() { Record(Tag + ".OnDone " + Owner().Name()); }
    void TakeInt(int v) { Record(Tag + ".TakeInt " + std::to_string(v)); }
    // std::to_string prints a float with six decimals, so an event value of 1.5 is expected as
    // "1.500000".
    void TakeFloat(float v) { Record(Tag + ".TakeFloat " + std::to_string(v)); }
    void TakeString(std::string v) { Record(Tag + ".TakeString " + v); }
    void Vanish() {
        Record(Tag + ".Vanish");
        // Deactivates the object while its animator is still delivering events, so later events of
        // the same frame meet an inactive owner.
        Owner().SetActive(false);
    }
};

// Disables another animator from an animation event.
class Switcher : public Component {
    TAKO_COMPONENT(Switcher, Component)
public:
    // Must be set before a frame runs the event, because DisableOther dereferences it without a
    // check. The pointer is not owned.
    Animator* Other = nullptr;
    void DisableOther() {
        Record("DisableOther");
        Other->SetEnabled(false);
    }
};

// Adds no methods and has none registered under its own type, so a call that reaches it shows that
// registrations for EventReceiver also apply to derived components.
class DerivedReceiver : public EventReceiver {
    TAKO_COMPONENT(DerivedReceiver, EventReceiver)
};

// Runs test code in the frame hooks around the animator phase.
class Driver : public Component {
    TAKO_COMPONENT(Driver, Component)
public:
    // Either hook may stay empty. A lambda that captures test locals by reference must not be
    // called after the test body ends, so frames are run only inside it.
    std::function<void()> OnUpdate;
    std::function<void()> OnLateUpdate;
    void Update() override {
        if (OnUpdate) OnUpdate();
    }
    void LateUpdate() override {
        if (OnLateUpdate) OnLateUpdate();
    }
};

class Tint : public Component, public IAnimatable {
    TAKO_COMPONENT(Tint, Component)
public:
    float Alpha = 1.0f;
    float Fill = 0.0f;
    // The return value tells the caller whether the property was taken. Names must match exactly,
    // and an unknown one changes nothing.
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property == "color.a") {
            Alpha = value;
            return true;
        }
        if (property == "fillAmount") {
            Fill = value;
            return true;
        }
        return false;
    }
};

// Takes only its own property, so a clip's "fillAmount" must pass it by.
class Dimmer : public Component, public IAnimatable {
    TAKO_COMPONENT(Dimmer, Component)
public:
    float Dim = 0.0f;
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property != "dim") return false;
        Dim = value;
        return true;
    }
};

// Idle (loops, 1 s) <-> Pop (0.5 s, events) by trigger; Walk on a bool; "Moves" animates the hierarchy.
const char* const kController = R"({
  "parameters": [
    {"name": "pop", "kind": "trigger"},
    {"name": "walk", "kind": "bool"},
    {"name": "level", "kind": "int"}
  ],
  "clips": [
    {"name": "Idle", "length": 1.0},
    {"name": "Walk", "length": 1.0, "events": [{"time": 0.0, "method": "TakeString", "string": "walk"}]},
    {"name": "Pop", "length": 0.5, "events": [
      {"time": 0.0, "method": "TakeInt", "int": 7},
      {"time": 0.25, "method": "TakeFloat", "float": 1.5},
      {"time": 0.5, "method": "OnDone"}]},
    {"name": "Moves", "length": 1.0, "curves": [
      {"property": "localPosition.y", "keys": [[0, 0], [1, 10]]},
      {"property": "localRotation.y", "keys": [[0, 0], [1, 90]]},
      {"path": "Child", "property": "localScale.x", "keys": [[0, 1], [1, 3]]},
      {"path": "Child/Glow", "property": "active", "keys": [[0, 0], [0.5, 1]]},
      {"path": "Child", "component": "Tint", "property": "color.a", "keys": [[0, 1], [1, 0]]},
      {"path": "Child", "property": "fillAmount", "keys": [[0, 0], [1, 1]]}]},
    {"name": "Broken", "length": 1.0, "events": [{"time": 0.1, "method": "Nobody"}, {"time": 0.2, "method": "TakeInt"}],
     "curves": [{"path": "Missing", "property": "active", "keys": [[0, 1]]},
                {"property": "color.a", "keys": [[0, 1]]}]},
    {"name": "Gone", "length": 1.0, "events": [{"time": 0.1, "method": "Vanish"}, {"time": 0.2, "method": "OnDone"}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle", "loop": true},
    {"name": "Pop", "clip": "Pop"},
    {"name": "Walk", "clip": "Walk", "loop": true},
    {"name": "Moves", "clip": "Moves"},
    {"name": "Broken", "clip": "Broken"},
    {"name": "Gone", "clip": "Gone"}
  ],
  "transitions": [
    {"from": "*", "to": "Pop", "conditions": [{"parameter": "pop"}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "walk", "mode": "true"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "walk", "mode": "false"}]},
    {"from": "Pop", "to": "Idle", "exitTime": 1.0}
  ]
})";

class AnimatorComponentTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the registrations have to outlive the engine reset made
    // around each test. Apart from "Nobody", which is left out on purpose to provoke a warning,
    // each method named by a clip event needs its line here.
    static void SetUpTestSuite() {
        RegisterCoreTypes();
        RegisterAnimTypes();
        REGISTER_METHOD(EventReceiver, OnDone);
        REGISTER_METHOD(EventReceiver, TakeInt);
        REGISTER_METHOD(EventReceiver, TakeFloat);
        REGISTER_METHOD(EventReceiver, TakeString);
        REGISTER_METHOD(EventReceiver, Vanish);
        REGISTER_METHOD(Switcher, DisableOther);
    }
    // The engine is reset before recording starts, so a test begins with an empty list and its own
    // freshly parsed controller.
    void SetUp() override {
        Engine::Instance().Reset();
        gCalls = &calls;
        controller = AnimatorController::Parse(kController, "test/Controller");
    }
    // The scene is reset while the list still exists, then the pointer is cleared, because the
    // list dies with the fixture and the global would dangle.
    void TearDown() override {
        Engine::Instance().Reset();
        gCalls = nullptr;
    }

    // Creates an object with an animator that uses the fixture's controller. Animators made this
    // way share that controller, while state, time and parameter values are expected to be
    // separate for each.
    Animator& MakeAnimator(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = SceneObject::Create(name, parent);
        Animator& a = o.AddComponent<Animator>();
        a.SetController(controller);
        return a;
    }
    // Advances the engine by dt seconds. A state started by Play just before is expected to have
    // moved by the full dt afterwards: 0.25 s into "Moves" gives y = 2.5.
    static void Frame(double dt = 0.1) { Engine::Instance().Frame(dt); }

    std::shared_ptr<AnimatorController> controller;
    std::vector<std::string> calls;
};

TEST_F(AnimatorComponentTest, QueriesSeeTriggersAndPlayOnlyAfterTheAnimatorPhase) {
    Animator& a = MakeAnimator("Marker");
    Driver& d = a.Owner().AddComponent<Driver>();
    std::vector<std::string> seen;
    int frame = 0;
    d.OnUpdate = [&] {
        ++frame;
        if (frame == 2) a.SetTrigger("pop");
        if (frame == 4) a.Play("Walk");
        // The query comes after SetTrigger or Play in the same Update and still has to see the old
        // state. In frame 2 this gives U2:Idle and then L2:Pop; in frame 4, U4:Pop and then
        // L4:Walk.
        seen.push_back("U" + std::to_string(frame) + ":" + a.CurrentState().Name);
    };
    d.OnLateUpdate = [&] { seen.push_back("L" + std::to_string(frame) + ":" + a.CurrentState().Name); };
    for (int i = 0; i < 4; ++i) Frame(0.1);
    const std::vector<std::string> expected = {"U1:Idle", "L1:Idle", "U2:Idle", "L2:Pop",
                                               "U3:Pop",  "L3:Pop",  "U4:Pop",  "L4:Walk"};
    EXPECT_EQ(seen, expected);
}

TEST_F(AnimatorComponentTest, EventsCallEveryRegisteredReceiverOnTheObject) {
    Animator& a = MakeAnimator("Obstacle");
    SceneObject& o = a.Owner();
    o.AddComponent<EventReceiver>().Tag = "first";
    o.AddComponent<Driver>();  // registers nothing
    o.AddComponent<DerivedReceiver>().Tag = "derived";
    SceneObject& child = SceneObject::Create("Child", &o);
    child.AddComponent<EventReceiver>().Tag = "child";  // not on the animated object: never called

    a.Play("Pop");
    // Covers the events at 0 and 0.25 but not the one at 0.5. Delivery goes event by event, and
    // within an event in the order the components were added, hence both TakeInt lines before the
    // TakeFloat lines.
    Frame(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first.TakeInt 7", "derived.TakeInt 7", "first.TakeFloat 1.500000",
                                               "derived.TakeFloat 1.500000"}));
    calls.clear();
    // Reaches 0.6 s in a 0.5 s clip, so the event placed exactly at the clip's end must fire, and
    // only once.
    Frame(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first.OnDone Obstacle", "derived.OnDone Obstacle"}));
    calls.clear();
    Frame(0.1);  // exit time reached: back to Idle, which has no events
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnimatorComponentTest, EventWithoutReceiverOrWithTheWrongArgumentWarns) {
    LogCapture capture;
    Animator& a = MakeAnimator("Fader");
    a.Owner().AddComponent<EventReceiver>();
    a.Play("Broken");
    // Passes both events, at 0.1 and 0.2. The second names a real method but has no "int" value,
    // so TakeInt must be skipped with a warning instead of being called with a default, which is
    // why the call list stays empty.
    Frame(0.5);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "\"Nobody\" has no receiver on \"Fader\""));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "\"TakeInt\" carries an argument"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "animates \"Missing\", which does not exist"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "animates \"color.a\" on \"Fader\", but no component there can be animated"));
    EXPECT_TRUE(capture.GameEntries().empty()) << "diagnostics are platform entries";
    EXPECT_TRUE(calls.empty());
    const int warnings = capture.Count(LogLevel::Warning);
    // Entering the state again repeats the same failed lookups and events, yet the warning count
    // must not grow.
    a.Play("Broken");
    Frame(0.5);
    EXPECT_EQ(capture.Count(LogLevel::Warning), warnings) << "each diagnostic once per animator";
}

TEST_F(AnimatorComponentTest, PoseIsWrittenToTheHierarchy) {
    Animator& a = MakeAnimator("Mesh");
    SceneObject& child = SceneObject::Create("Child", &a.Owner());
    child.AddComponent<Dimmer>();  // animatable, but not for "fillAmount"
    Tint& tint = child.AddComponent<Tint>();
    SceneObject& glow = SceneObject::Create("Glow", &child);
    // The object is inactive when the clip starts, so the path "Child/Glow" has to resolve to
    // inactive objects too; otherwise the key at 0.5 could never switch it on.
    glow.SetActive(false);
    // Nonzero x and z make it visible if writing the animated y overwrites the other axes with
    // zero.
    a.Owner().GetTransform().SetLocalPosition({5, 0, 7});

    a.Play("Moves");
    Frame(0.25);
    const Transform& t = a.Owner().GetTransform();
    // A quarter of the way through the clip: y is 10 * 0.25 = 2.5, the angle 90 * 0.25 = 22.5, the
    // scale 1 + 2 * 0.25 = 1.5, alpha 1 - 0.25 = 0.75 and fill 0.25.
    EXPECT_NEAR(t.LocalPosition().y, 2.5f, 1e-4f);
    EXPECT_EQ(t.LocalPosition().x, 5.0f) << "axes the clip does not animate are kept";
    EXPECT_EQ(t.LocalPosition().z, 7.0f);
    EXPECT_NEAR(t.LocalEulerAngles().y, 22.5f, 1e-3f);
    EXPECT_NEAR(child.GetTransform().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_EQ(child.GetTransform().LocalScale().y, 1.0f);
    EXPECT_FALSE(glow.ActiveSelf());
    EXPECT_NEAR(tint.Alpha, 0.75f, 1e-5f);
    EXPECT_NEAR(tint.Fill, 0.25f, 1e-5f);

    Frame(0.125);
    EXPECT_FALSE(glow.ActiveSelf()) << "the step is at 0.5";
    // 0.25 + 0.125 + 0.125 is exact in binary floating point, so the time lands on the key at 0.5
    // with no rounding doubt.
    Frame(0.125);
    EXPECT_TRUE(glow.ActiveSelf()) << "active from its key at 0.5";
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);  // holds at the end
    EXPECT_NEAR(t.LocalPosition().y, 10.0f, 1e-4f);
    EXPECT_NEAR(t.LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(tint.Alpha, 0.0f, 1e-5f);
}

TEST_F(AnimatorComponentTest, AMissingTargetIsLookedForAgainWhenTheStateIsEntered) {
    LogCapture capture;
    Animator& a = MakeAnimator("Mesh");
    a.Play("Moves");
    Frame(0.25);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "animates \"Child\", which does not exist"));
    SceneObject& child = SceneObject::Create("Child", &a.Owner());
    // Time is now 0.5, where the clip would give a scale of 2. The value stays at 1 because the
    // child did not exist when the state was entered.
    Frame(0.25);
    EXPECT_EQ(child.GetTransform().LocalScale().x, 1.0f) << "not searched every frame";
    // Restarts the state from 0 and repeats the target search, so the next quarter second yields 1
    // + 2 * 0.25 = 1.5.
    a.Play("Moves");
    Frame(0.25);
    EXPECT_NEAR(child.GetTransform().LocalScale().x, 1.5f, 1e-4f);
}

TEST_F(AnimatorComponentTest, MissingParameterWarnsOncePerAnimator) {
    LogCapture capture;
    Animator& a = MakeAnimator("A");
    Animator& b = MakeAnimator("B");
    // Six accesses on A and three on B must leave one entry each, in order of first use. Reading
    // an unknown bool returns false.
    for (int i = 0; i < 3; ++i) {
        a.SetBool("isNodeActive", true);
        EXPECT_FALSE(a.GetBool("isNodeActive"));
        b.SetBool("isNodeActive", true);
    }
    a.SetInt("walk", 3);  // a bool
    const auto entries = capture.PlatformEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "Animator on \"A\": parameter \"isNodeActive\" does not exist");
    EXPECT_EQ(entries[1].text, "Animator on \"B\": parameter \"isNodeActive\" does not exist");
    EXPECT_EQ(entries[2].text, "Animator on \"A\": parameter \"walk\" is Bool, not Int");
}

TEST_F(AnimatorComponentTest, DisabledAnimatorStoresWritesAndKeepsItsState) {
    Animator& a = MakeAnimator("Marker");
    a.Owner().AddComponent<EventReceiver>();
    a.SetBool("walk", true);
    Frame(0.1);
    // The first frame makes the transition to Walk; this one moves its time forward, so a restart
    // would show up as a changed NormalizedTime.
    Frame(0.2);
    ASSERT_TRUE(a.IsInState("Walk"));
    const float before = a.NormalizedTime();
    calls.clear();

    a.SetEnabled(false);
    a.SetTrigger("pop");
    a.SetInt("level", 4);
    Frame(0.3);
    Frame(0.3);
    EXPECT_TRUE(a.IsInState("Walk")) << "no update while disabled";
    EXPECT_EQ(a.NormalizedTime(), before);
    EXPECT_EQ(a.GetInt("level"), 4);
    EXPECT_TRUE(calls.empty());

    a.SetEnabled(true);
    EXPECT_TRUE(a.IsInState("Walk")) << "enabling again does not restart";
    EXPECT_EQ(a.NormalizedTime(), before);
    Frame(0.1);
    EXPECT_TRUE(a.IsInState("Pop")) << "the trigger stayed latched";
    EXPECT_EQ(calls, (std::vector<std::string>{"r.TakeInt 7"}));
}

TEST_F(AnimatorComponentTest, InactiveObjectKeepsParametersAndRestartsAtTheDefaultState) {
    SceneObject& parent = SceneObject::Create("Node");
    Animator& a = MakeAnimator("Marker", &parent);
    a.Owner().AddComponent<EventReceiver>();
    a.SetBool("walk", true);
    Frame(0.1);
    Frame(0.3);
    ASSERT_TRUE(a.IsInState("Walk"));
    calls.clear();

    parent.SetActive(false);  // the animator's object becomes inactive through its parent
    // With "walk" false, the trigger is the only condition that can take the animator out of Idle
    // once it is active again.
    a.SetBool("walk", false);
    a.SetTrigger("pop");
    a.SetInt("level", 2);
    Frame(0.5);
    EXPECT_TRUE(calls.empty()) << "no events while inactive";
    EXPECT_TRUE(a.IsInState("Walk")) << "no update while inactive";
    EXPECT_FALSE(a.GetBool("walk"));
    EXPECT_EQ(a.GetInt("level"), 2);

    parent.SetActive(true);
    EXPECT_TRUE(a.IsInState("Idle")) << "reactivation restarts at the default state";
    EXPECT_EQ(a.NormalizedTime(), 0.0f);
    Frame(0.1);
    EXPECT_TRUE(a.IsInState("Pop")) << "the latched trigger is evaluated from the stored parameters";
    EXPECT_EQ(calls, (std::vector<std::string>{"r.TakeInt 7"}));
}

TEST_F(AnimatorComponentTest, AnimatorOnAHiddenObjectIsWrittenWhileHidden) {
    // A marker created hidden and written before it is ever shown.
    SceneObject& marker = SceneObject::Create("Marker");
    // Hidden before the animator is added, so the component has never been active when it receives
    // its controller and parameter.
    marker.SetActive(false);
    Animator& a = marker.AddComponent<Animator>();
    a.SetController(controller);
    a.SetBool("walk", true);
    Frame(0.1);
    marker.SetActive(true);
    Frame(0.1);
    EXPECT_TRUE(a.IsInState("Walk"));
}

TEST_F(AnimatorComponentTest, AnimatorsUpdateInIdOrder) {
    // The first animator is made on an inactive object, so it joins the phase after the second.
    SceneObject& early = SceneObject::Create("Early");
    early.SetActive(false);
    Animator& first = early.AddComponent<Animator>();
    first.SetController(controller);
    early.AddComponent<EventReceiver>().Tag = "early";
    Animator& second = MakeAnimator("Late");
    second.Owner().AddComponent<EventReceiver>().Tag = "late";
    ASSERT_LT(first.Id(), second.Id());
    early.SetActive(true);
    // Play follows the activation because becoming active puts an animator at its default state.
    first.Play("Walk");
    second.Play("Walk");
    Frame(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"early.TakeString walk", "late.TakeString walk"}));
}

TEST_F(AnimatorComponentTest, AnAnimatorDisabledEarlierInThePhaseIsSkipped) {
    Animator& first = MakeAnimator("First");
    // Replaces the shared controller with one that has a single state. It is entered without Play,
    // so its event at time 0 runs in the first frame, before the second animator's turn.
    first.SetController(AnimatorController::Parse(R"({
      "clips": [{"name": "c", "length": 1, "events": [{"time": 0, "method": "DisableOther"}]}],
      "states": [{"name": "S", "clip": "c"}]})", "test/Switch"));
    Switcher& switcher = first.Owner().AddComponent<Switcher>();
    Animator& second = MakeAnimator("Second");
    second.Owner().AddComponent<EventReceiver>().Tag = "second";
    switcher.Other = &second;
    second.Play("Walk");
    Frame(0.1);
    EXPECT_EQ(calls, std::vector<std::string>{"DisableOther"});
    EXPECT_TRUE(second.IsInState("Idle")) << "disabled before its turn: skipped";
    second.SetEnabled(true);
    Frame(0.1);
    // The Play request made before the animator was disabled is still pending and runs now.
    // "DisableOther" is not repeated, as state S does not loop and its event time has passed.
    EXPECT_EQ(calls, (std::vector<std::string>{"DisableOther", "second.TakeString walk"}));
}

TEST_F(AnimatorComponentTest, AnEventThatDeactivatesItsObjectDropsTheRest) {
    Animator& a = MakeAnimator("Popup");
    a.Owner().AddComponent<EventReceiver>();
    a.Play("Gone");
    // One step spans both events, Vanish at 0.1 and OnDone at 0.2, so the second is already due
    // when the first deactivates the object.
    Frame(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Vanish"}));
    EXPECT_FALSE(a.Owner().ActiveSelf());
}

TEST_F(AnimatorComponentTest, ControllerFromContentAndStopPlayback) {
    Animator& a = MakeAnimator("Marker");
    a.StopPlayback();
    EXPECT_EQ(a.Parameters().size(), 3u);
    EXPECT_EQ(a.Parameters()[2].Name, "level");
    const auto clips = a.Clips();
    ASSERT_EQ(clips.size(), 6u);
    EXPECT_EQ(clips[2].Name, "Pop");
    EXPECT_EQ(clips[2].Length, 0.5f);

    LogCapture capture;
    // A failed load leaves no controller, not the previous one, and parameter reads must still
    // work and return false.
    a.SetControllerPath("anim/DoesNotExist");
    EXPECT_EQ(a.Controller(), nullptr);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "anim/DoesNotExist"));
    EXPECT_FALSE(a.GetBool("walk"));
    const TypeInfo& type = Animator::StaticTypeInfo();
    ASSERT_NE(type.FindField("Controller"), nullptr);
    EXPECT_EQ(type.FindField("Controller")->Kind(), FieldKind::String);
}

TEST_F(AnimatorComponentTest, SpeedScalesStateTimeAndItsEvents) {
    struct Case {
        float speed;
        float y;          // localPosition.y of "Moves" after 0.25 s
        bool popDone;     // the 0.5 s clip "Pop" ran its end event within 0.3 s
    };
    // Expected y is 10 * 0.25 * speed, so speed 2 gives 5. In 0.3 s Pop advances 0.6 s at speed 2
    // and passes its end at 0.5, but only 0.3 s at speed 1. A negative speed must behave like 0.
    const Case cases[] = {{1.0f, 2.5f, false}, {2.0f, 5.0f, true}, {0.0f, 0.0f, false}, {-1.0f, 0.0f, false}};
    for (const Case& c : cases) {
        Animator& a = MakeAnimator("Mover");
        a.Owner().AddComponent<EventReceiver>();
        a.SetSpeed(c.speed);
        EXPECT_GE(a.Speed(), 0.0f);
        a.Play("Moves");
        Frame(0.25);
        EXPECT_NEAR(a.Owner().GetTransform().LocalPosition().y, c.y, 1e-4f) << "speed " << c.speed;
        calls.clear();
        a.SetTrigger("pop");
        // A tiny step lets the trigger's transition happen first, so the next frame counts almost
        // wholly as time inside Pop.
        Frame(0.0001);
        Frame(0.3);
        const bool done = std::find(calls.begin(), calls.end(), "r.OnDone Mover") != calls.end();
        EXPECT_EQ(done, c.popDone) << "speed " << c.speed;
        // Each case reuses the object name and tag, so an animator left from an earlier case could
        // record the same text and blur the result.
        Destroy(a.Owner());
        Frame(0.0001);
    }
}

}  // namespace
}  // namespace tako
