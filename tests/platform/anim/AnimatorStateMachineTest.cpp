/*
 * Pins down how AnimatorStateMachine chooses its state, advances time and reports clip events,
 * using controllers that are nearly all parsed from inline JSON. A test writes parameters or asks
 * for a state with Play, then calls StepNames, which runs one Step and returns the names of the
 * events fired in it. Step settles the state first, from a pending Play or else from at most one
 * transition, and only then adds the time. Exit times are therefore tested against the time
 * reached by earlier steps. Parameter writes can be read back at once, but state changes show only
 * after the next Step, except with Restart.
 */
#include "platform/anim/AnimatorStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/Log.h"

namespace tako {
namespace {

std::shared_ptr<AnimatorController> Controller(const std::string& json) {
    return AnimatorController::Parse(json, "test");
}

// Idle (loop, 1 s) -> Walk on isWalking; any state -> Pop on "pop"; Pop (0.5 s) -> Idle at its end.
const char* const kMarker = R"({
  "parameters": [
    {"name": "isWalking", "kind": "bool"},
    {"name": "pop", "kind": "trigger"},
    {"name": "other", "kind": "trigger"},
    {"name": "level", "kind": "int", "default": 2},
    {"name": "speed", "kind": "float", "default": 0.5}
  ],
  "clips": [
    {"name": "IdleClip", "length": 1.0},
    {"name": "WalkClip", "length": 1.0},
    {"name": "PopClip", "length": 0.5}
  ],
  "states": [
    {"name": "Idle", "clip": "IdleClip", "loop": true},
    {"name": "Walk", "clip": "WalkClip", "loop": true},
    {"name": "Pop", "clip": "PopClip"}
  ],
  "transitions": [
    {"from": "*", "to": "Pop", "conditions": [{"parameter": "pop"}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "isWalking", "mode": "true"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "isWalking", "mode": "false"}]},
    {"from": "Pop", "to": "Idle", "exitTime": 1.0}
  ]
})";

struct Recorder {
    std::vector<std::string> warnings;
    // The returned sink captures this Recorder by address, so the Recorder must stay alive and in
    // place for as long as the machine may still warn.
    AnimatorStateMachine::WarningSink Sink() {
        return [this](const std::string& text) { warnings.push_back(text); };
    }
};

// Runs one step and returns only what that step fired, since the event list starts empty on every
// call. The events are borrowed pointers, so their names are copied into strings that a test can
// compare and keep.
std::vector<std::string> StepNames(AnimatorStateMachine& m, float dt) {
    std::vector<const AnimationEvent*> events;
    m.Step(dt, events);
    std::vector<std::string> names;
    for (const AnimationEvent* e : events) names.push_back(e->Method);
    return names;
}

TEST(AnimatorStateMachine, StartsInTheDefaultStateWithAuthoredDefaults) {
    AnimatorStateMachine m(Controller(kMarker));
    EXPECT_EQ(m.CurrentState().Name, "Idle");
    EXPECT_EQ(m.NormalizedTime(), 0.0f);
    // isWalking has no authored default and reads false, while level and speed read the 2 and 0.5
    // given in the JSON.
    EXPECT_FALSE(m.GetBool("isWalking"));
    EXPECT_EQ(m.GetInt("level"), 2);
    EXPECT_EQ(m.GetFloat("speed"), 0.5f);
    ASSERT_EQ(m.Parameters().size(), 5u);
    EXPECT_EQ(m.Parameters()[0].Name, "isWalking");
    EXPECT_EQ(m.Parameters()[1].Kind, AnimatorParameterKind::Trigger);
    // Parameters keep their authored order: speed is the fifth entry of the JSON list and so has
    // index 4.
    EXPECT_EQ(m.Parameters()[4].Name, "speed");
    const auto clips = m.Clips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[2].Name, "PopClip");
    EXPECT_EQ(clips[2].Length, 0.5f);
}

TEST(AnimatorStateMachine, TakesAtMostOneTransitionPerUpdate) {
    // A -> B -> C, all conditions true from the start.
    AnimatorStateMachine m(Controller(R"({
      "parameters": [{"name": "go", "kind": "bool", "default": true}],
      "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
      "transitions": [
        {"from": "A", "to": "B", "conditions": [{"parameter": "go"}]},
        {"from": "B", "to": "C", "conditions": [{"parameter": "go"}]}
      ]})"));
    // The first step stops in B although the condition from B to C already holds. The second step
    // takes that transition, and the third stays in C because no transition leaves it.
    const std::vector<std::string> expected = {"B", "C", "C"};
    for (const std::string& state : expected) {
        StepNames(m, 0.1f);
        EXPECT_EQ(m.CurrentState().Name, state);
    }
}

TEST(AnimatorStateMachine, AnyStateTransitionsComeFirstThenAuthoredOrder) {
    AnimatorStateMachine m(Controller(R"({
      "parameters": [{"name": "t", "kind": "trigger"}, {"name": "b", "kind": "bool", "default": true}],
      "states": [{"name": "Start"}, {"name": "First"}, {"name": "Second"}, {"name": "Any"}],
      "transitions": [
        {"from": "Start", "to": "First", "conditions": [{"parameter": "b"}]},
        {"from": "Start", "to": "Second", "conditions": [{"parameter": "b"}]},
        {"from": "*", "to": "Any", "conditions": [{"parameter": "t"}]}
      ]})"));
    // Now all three transitions out of Start hold, because b is true by default, so the result
    // depends on the order of testing alone.
    m.SetTrigger("t");
    StepNames(m, 0.1f);
    EXPECT_EQ(m.CurrentState().Name, "Any") << "the any-state transition is listed last but is tested first";

    // A second machine on the same controller begins again in Start with t unset. That rules out
    // the any-state transition and leaves two that both hold, of which the one listed first must
    // win.
    AnimatorStateMachine n(m.Controller());
    StepNames(n, 0.1f);
    EXPECT_EQ(n.CurrentState().Name, "First") << "state transitions in authored order";
}

TEST(AnimatorStateMachine, AnyStateDoesNotReenterItsTargetUnlessAllowed) {
    const char* json = R"({
      "parameters": [{"name": "b", "kind": "bool", "default": true}],
      "clips": [{"name": "c", "length": 1.0}],
      "states": [{"name": "S", "clip": "c"}, {"name": "T", "clip": "c"}],
      "transitions": [{"from": "*", "to": "T", "conditions": [{"parameter": "b"}], "canTransitionToSelf": SELF}]
    })";
    // Both runs enter T in the first step and reach 0.25. In the second step b still holds:
    // without self transitions T simply runs on to 0.5, with them it is entered again from 0 and
    // ends at 0.25.
    for (bool self : {false, true}) {
        std::string text = json;
        // The search is case-sensitive, so it skips the key canTransitionToSelf and finds the
        // four-letter placeholder. The replacement is bare true or false, which JSON reads as a
        // boolean.
        text.replace(text.find("SELF"), 4, self ? "true" : "false");
        AnimatorStateMachine m(Controller(text));
        StepNames(m, 0.25f);
        StepNames(m, 0.25f);
        EXPECT_EQ(m.CurrentState().Name, "T");
        EXPECT_FLOAT_EQ(m.NormalizedTime(), self ? 0.25f : 0.5f) << "self=" << self;
    }
}

TEST(AnimatorStateMachine, TriggerStaysLatchedUntilATransitionTestingItIsTaken) {
    AnimatorStateMachine m(Controller(kMarker));
    m.SetBool("isWalking", true);
    StepNames(m, 0.1f);
    ASSERT_EQ(m.CurrentState().Name, "Walk");

    // "other" is tested by no transition: it stays latched for ever.
    m.SetTrigger("other");
    // Five updates without a transition that tests the trigger must not clear it: a trigger does
    // not expire with time or with the number of steps.
    for (int i = 0; i < 5; ++i) StepNames(m, 0.1f);
    EXPECT_TRUE(m.IsTriggerSet("other"));

    m.SetTrigger("pop");
    EXPECT_TRUE(m.IsTriggerSet("pop"));
    // Only the trigger that the taken transition tests is used up. The unrelated trigger "other"
    // must survive the same step.
    StepNames(m, 0.1f);
    EXPECT_EQ(m.CurrentState().Name, "Pop");
    EXPECT_FALSE(m.IsTriggerSet("pop")) << "taking the transition clears the trigger";
    EXPECT_TRUE(m.IsTriggerSet("other"));

    m.ResetTrigger("other");
    EXPECT_FALSE(m.IsTriggerSet("other"));
}

TEST(AnimatorStateMachine, ResetTriggerClearsBeforeTheUpdateAndIgnoresOtherKinds) {
    Recorder rec;
    AnimatorStateMachine m(Controller(kMarker));
    m.SetWarningSink(rec.Sink());
    m.SetBool("isWalking", true);
    m.SetTrigger("pop");
    // The way callers clear stale triggers: every parameter reset "as a trigger".
    for (const AnimatorParameterDef& p : m.Parameters()) m.ResetTrigger(p.Name);
    // The loop also passed the names of a bool, an int and a float to ResetTrigger. Those calls
    // must leave the values alone and, unlike a setter of the wrong kind, must not warn, or the
    // check for an empty warning list below would fail.
    EXPECT_TRUE(m.GetBool("isWalking"));
    EXPECT_EQ(m.GetInt("level"), 2);
    EXPECT_FALSE(m.IsTriggerSet("pop"));
    EXPECT_TRUE(rec.warnings.empty());
    // With pop cleared before the update, the any-state transition fails and the step falls
    // through to Idle -> Walk. Had the trigger survived, the state would be Pop.
    StepNames(m, 0.1f);
    EXPECT_EQ(m.CurrentState().Name, "Walk");
}

TEST(AnimatorStateMachine, QueriesSeeTriggersAndPlayOnlyAfterTheUpdate) {
    AnimatorStateMachine m(Controller(kMarker));
    StepNames(m, 0.1f);
    m.SetTrigger("pop");
    // Setting a trigger only records it. The current state stays Idle until the next Step
    // evaluates the transitions.
    EXPECT_EQ(m.CurrentState().Name, "Idle");
    EXPECT_FALSE(m.IsInState("Pop"));
    StepNames(m, 0.1f);
    EXPECT_TRUE(m.IsInState("Pop"));

    m.Play("Walk");
    EXPECT_TRUE(m.HasPendingPlay());
    EXPECT_TRUE(m.IsInState("Pop"));
    // Play has not touched the running state yet. Pop's clip lasts 0.5 s, so the single 0.1 s step
    // since entering it gives 0.1 / 0.5 = 0.2.
    EXPECT_FLOAT_EQ(m.NormalizedTime(), 0.2f);
    StepNames(m, 0.1f);
    EXPECT_TRUE(m.IsInState("Walk"));
    // Walk was entered at 0 and then advanced by the whole 0.1 s of this step, which on a 1 s clip
    // is 0.1.
    EXPECT_FLOAT_EQ(m.NormalizedTime(), 0.1f);
}

TEST(AnimatorStateMachine, PlayOverridesTransitionsAndRestartsTheSameState) {
    AnimatorStateMachine m(Controller(kMarker));
    StepNames(m, 0.4f);
    // Both a trigger and a Play are waiting for the same step. Play takes the place of the
    // transition test, so pop is not used up and moves the machine to Pop one step later. Idle
    // restarts from 0, which gives 0.1 instead of 0.4 + 0.1 = 0.5.
    m.SetTrigger("pop");
    m.Play("Idle");
    StepNames(m, 0.1f);
    EXPECT_EQ(m.CurrentState().Name, "Idle");
    EXPECT_FLOAT_EQ(m.NormalizedTime(), 0.1f) << "Play restarts the state even when it is current";
    EXPECT_TRUE(m.IsTriggerSet("pop")) << "no transition was taken, the trigger stays";
    StepNames(m, 0.1f);
    EXPECT_EQ(m.CurrentState().Name, "Pop");
}

TEST(AnimatorStateMachine, LatestPlayWinsAndUnknownStatesWarnOnce) {
    Recorder rec;
    AnimatorStateMachine m(Controller(kMarker));
    m.SetWarningSink(rec.Sink());
    // Only one request is kept: Walk replaces Pop. The unknown name is refused with a warning and
    // leaves the pending Walk in place, and repeating it adds no second warning.
    m.Play("Pop");
    m.Play("Walk");
    m.Play("Nowhere");
    m.Play("Nowhere");
    ASSERT_EQ(rec.warnings.size(), 1u);
    EXPECT_NE(rec.warnings[0].find("Nowhere"), std::string::npos);
    StepNames(m, 0.1f);
    EXPECT_EQ(m.CurrentState().Name, "Walk");
}

TEST(AnimatorStateMachine, MissingOrWrongKindParametersWarnOncePerName) {
    Recorder rec;
    AnimatorStateMachine m(Controller(kMarker));
    m.SetWarningSink(rec.Sink());

    m.SetBool("missing", true);
    // Reading a missing parameter gives the zero value of the requested type, so callers get false
    // or 0 and no failure.
    EXPECT_FALSE(m.GetBool("missing"));
    EXPECT_EQ(m.GetInt("missing"), 0);
    m.SetTrigger("missing");
    EXPECT_EQ(rec.warnings.size(), 1u) << "one warning per name, whatever the call";

    m.SetInt("isWalking", 5);  // a bool
    // This read has the wrong kind too and gives 0, but isWalking has already been warned about in
    // SetInt, so the count does not grow.
    EXPECT_EQ(m.GetInt("isWalking"), 0);
    EXPECT_FALSE(m.GetBool("isWalking")) << "the wrong-kind write was ignored";
    EXPECT_EQ(m.GetFloat("level"), 0.0f);  // an int
    EXPECT_EQ(m.GetInt("level"), 2);
    m.SetBool("pop", true);  // a trigger
    EXPECT_FALSE(m.IsTriggerSet("pop"));
    EXPECT_FALSE(m.GetBool("pop"));
    // One warning each for missing, isWalking, level and pop, in the order of first misuse. That
    // order is why index 1 below is the message about isWalking, worded after the SetInt call that
    // came first.
    EXPECT_EQ(rec.warnings.size(), 4u);
    EXPECT_NE(rec.warnings[1].find("\"isWalking\" is Bool, not Int"), std::string::npos) << rec.warnings[1];

    // Without a controller there are no parameters at all, so even a name that is valid elsewhere
    // counts as missing and is reported.
    AnimatorStateMachine empty;
    Recorder rec2;
    empty.SetWarningSink(rec2.Sink());
    EXPECT_FALSE(empty.GetBool("isWalking"));
    EXPECT_EQ(rec2.warnings.size(), 1u);
}

TEST(AnimatorStateMachine, NumberConditions) {
    struct Case {
        const char* kind;
        const char* mode;
        const char* threshold;
        float value;  // written as int for int parameters
        bool taken;
    };
    // Each mode is tried on both sides of its limit or exactly on it. Greater and less are strict:
    // 2 is neither greater than 2 nor less than 2. The float equality rows use 0.5, which binary
    // floating point holds exactly.
    const Case cases[] = {
        {"int", "greater", "1", 2, true},    {"int", "greater", "2", 2, false}, {"int", "less", "2", 1, true},
        {"int", "less", "2", 2, false},      {"int", "equals", "1", 1, true},   {"int", "equals", "1", 2, false},
        {"int", "notEquals", "1", 2, true},  {"int", "notEquals", "1", 1, false},
        {"float", "greater", "0.5", 0.6f, true}, {"float", "greater", "0.5", 0.5f, false},
        {"float", "less", "0.5", 0.4f, true},    {"float", "less", "0.5", 0.5f, false},
        {"float", "equals", "0.5", 0.5f, true},  {"float", "notEquals", "0.5", 0.5f, false},
    };
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"parameters": [{"name": "p", "kind": ")") + c.kind +
                                 R"("}], "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B",
                                 "conditions": [{"parameter": "p", "mode": ")" + c.mode + R"(", "value": )" + c.threshold + "}]}]}";
        AnimatorStateMachine m(Controller(json));
        // The setter has to match the kind of the parameter. A write of the wrong kind is ignored,
        // and the row would then test the default value instead of c.value.
        if (std::string(c.kind) == "int") {
            m.SetInt("p", static_cast<int>(c.value));
        } else {
            m.SetFloat("p", c.value);
        }
        StepNames(m, 0.1f);
        EXPECT_EQ(m.IsInState("B"), c.taken) << c.kind << " " << c.mode << " " << c.threshold << " with " << c.value;
    }
}

TEST(AnimatorStateMachine, ExitTimeTransitionsWaitForTheStateTime) {
    AnimatorStateMachine m(Controller(kMarker));
    m.Play("Pop");  // 0.5 s, not looping, back to Idle at exit time 1
    // The times in Pop run 0.2, 0.4, then 0.5, where the clip is held. The third step still tests
    // 0.4 / 0.5 = 0.8 and stays. The fourth tests 1.0, leaves for Idle and spends its whole 0.2 s
    // there.
    const std::vector<std::pair<float, std::string>> steps = {
        {0.2f, "Pop"}, {0.2f, "Pop"}, {0.2f, "Pop"}, {0.2f, "Idle"}};
    for (const auto& [dt, state] : steps) {
        StepNames(m, dt);
        EXPECT_EQ(m.CurrentState().Name, state);
    }
    EXPECT_FLOAT_EQ(m.NormalizedTime(), 0.2f);

    // On a looping state an exit time below 1 comes round in every pass.
    AnimatorStateMachine loop(Controller(R"({
      "clips": [{"name": "c", "length": 1.0}],
      "states": [{"name": "L", "clip": "c", "loop": true}, {"name": "Out"}],
      "transitions": [{"from": "L", "to": "Out", "exitTime": 0.75}]})"));
    StepNames(loop, 0.5f);
    StepNames(loop, 0.5f);  // tested at 0.5: no; now 1.0, the start of the second pass
    StepNames(loop, 0.5f);  // tested at 0.0 of the second pass: no; now 0.5 of it
    // This separates time within the pass from total time. The third step started at a total of
    // 1.0, which is past 0.75, so comparing the total would already have left the state.
    EXPECT_TRUE(loop.IsInState("L"));
    StepNames(loop, 0.3f);  // tested at 0.5 of the pass: no; now 0.8
    StepNames(loop, 0.1f);  // tested at 0.8: yes
    EXPECT_TRUE(loop.IsInState("Out"));
}

TEST(AnimatorStateMachine, NonLoopingClipsHoldAndLoopingClipsWrap) {
    AnimatorStateMachine m(Controller(kMarker));  // Idle: 1 s, looping
    StepNames(m, 0.75f);
    StepNames(m, 0.5f);
    // After 1.25 s the clip time has wrapped to 0.25, while the normalized time keeps the finished
    // pass and reads 1.25.
    EXPECT_NEAR(m.ClipTime(), 0.25, 1e-6);
    EXPECT_NEAR(m.NormalizedTime(), 1.25f, 1e-6f) << "normalized time counts whole passes";

    AnimatorStateMachine hold(Controller(R"({
      "clips": [{"name": "c", "length": 0.5}], "states": [{"name": "S", "clip": "c"}]})"));
    // The steps add up to 1.2 s on a 0.5 s clip. Time stops at the clip's end, so the normalized
    // time is exactly 1 and not 2.4.
    for (int i = 0; i < 4; ++i) StepNames(hold, 0.3f);
    EXPECT_EQ(hold.ClipTime(), 0.5);
    EXPECT_EQ(hold.NormalizedTime(), 1.0f);
}

TEST(AnimatorStateMachine, SpeedScalesStateTime) {
    AnimatorStateMachine m(Controller(R"({
      "clips": [{"name": "c", "length": 2.0}], "states": [{"name": "S", "clip": "c", "speed": 2.5}]})"));
    // State time is already scaled by the speed: 0.2 s * 2.5 = 0.5 s, and 0.5 s of a 2 s clip is
    // 0.25.
    StepNames(m, 0.2f);
    EXPECT_NEAR(m.StateTime(), 0.5, 1e-6);
    EXPECT_NEAR(m.NormalizedTime(), 0.25f, 1e-6f);
}

// One clip with events at 0, 0.25, 0.5 and 1.0 (its end), played looping or not.
std::shared_ptr<AnimatorController> EventController(bool loop) {
    // The events are listed out of time order, while the tests expect them in time order, so the
    // order in the JSON must not leak into the order of firing.
    return Controller(std::string(R"({
      "clips": [{"name": "c", "length": 1.0, "events": [
        {"time": 0.5, "method": "half"}, {"time": 0.0, "method": "start"},
        {"time": 1.0, "method": "end"}, {"time": 0.25, "method": "quarter"}]}],
      "states": [{"name": "S", "clip": "c", "loop": )") + (loop ? "true" : "false") + "}]}");
}

TEST(AnimatorStateMachine, EventsFireInTheCrossedInterval) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<float> steps;
        std::vector<std::vector<std::string>> fired;  // per step
    };
    using V = std::vector<std::string>;
    // A step fires the events after its start time up to and including its end time, and the first
    // step in a state also includes time 0. Looping from 0.9 by 0.4 ends at 1.3 and so crosses the
    // end at 1.0, the start of the next pass at the same moment, and quarter at 1.25, but not half
    // at 1.5.
    const Case cases[] = {
        {"first update includes time 0", false, {0.1f}, {V{"start"}}},
        {"first update with zero delta still fires time 0", false, {0.0f, 0.0f}, {V{"start"}, V{}}},
        {"(previous, current]: an event exactly at the end of a step fires once", false, {0.25f, 0.25f},
         {V{"start", "quarter"}, V{"half"}}},
        {"a large step crosses several in time order", false, {0.01f, 2.0f}, {V{"start"}, V{"quarter", "half", "end"}}},
        {"a held clip fires nothing more", false, {1.0f, 0.5f, 0.5f}, {V{"start", "quarter", "half", "end"}, V{}, V{}}},
        {"a wrap fires the end, then the start of the next pass", true, {0.9f, 0.2f},
         {V{"start", "quarter", "half"}, V{"end", "start"}}},
        {"a step over a whole pass fires every event of it", true, {0.6f, 1.0f},
         {V{"start", "quarter", "half"}, V{"end", "start", "quarter", "half"}}},
        {"events after the wrap in the same step", true, {0.9f, 0.4f},
         {V{"start", "quarter", "half"}, V{"end", "start", "quarter"}}},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh machine, because time 0 is included only in the first step after
        // a state is entered.
        AnimatorStateMachine m(EventController(c.loop));
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(StepNames(m, c.steps[i]), c.fired[i]) << c.name << ", step " << i;
        }
    }
}

TEST(AnimatorStateMachine, EnteringAStateFiresItsEventsFromZero) {
    AnimatorStateMachine m(Controller(R"({
      "parameters": [{"name": "go", "kind": "trigger"}],
      "clips": [{"name": "a", "length": 1.0, "events": [{"time": 0.0, "method": "aStart"}]},
                {"name": "b", "length": 1.0, "events": [{"time": 0.0, "method": "bStart"}, {"time": 0.2, "method": "bLater"}]}],
      "states": [{"name": "A", "clip": "a", "loop": true}, {"name": "B", "clip": "b"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "go"}]}]})"));
    EXPECT_EQ(StepNames(m, 0.5f), std::vector<std::string>{"aStart"});
    m.SetTrigger("go");
    // The step that takes the transition spends its 0.1 s in B, from 0 to 0.1. It fires B's event
    // at time 0 and nothing more from A.
    EXPECT_EQ(StepNames(m, 0.1f), std::vector<std::string>{"bStart"});
    EXPECT_EQ(StepNames(m, 0.1f), std::vector<std::string>{"bLater"});
    // B is already current, yet Play enters it anew, so the events at 0 and 0.2 fire a second time
    // within the one step from 0 to 0.3.
    m.Play("B");
    EXPECT_EQ(StepNames(m, 0.3f), (std::vector<std::string>{"bStart", "bLater"}));
}

TEST(AnimatorStateMachine, RestartKeepsParametersAndReturnsToTheDefaultState) {
    AnimatorStateMachine m(Controller(kMarker));
    m.SetBool("isWalking", true);
    StepNames(m, 0.3f);
    StepNames(m, 0.3f);
    ASSERT_TRUE(m.IsInState("Walk"));
    m.SetTrigger("other");
    // Unlike Play, Restart acts at once: the state is Idle again before any Step. It resets only
    // the state and its time, so the bool and the latched trigger keep their values.
    m.Restart();
    EXPECT_TRUE(m.IsInState("Idle"));
    EXPECT_EQ(m.NormalizedTime(), 0.0f);
    EXPECT_TRUE(m.GetBool("isWalking"));
    EXPECT_TRUE(m.IsTriggerSet("other"));
    StepNames(m, 0.1f);
    EXPECT_TRUE(m.IsInState("Walk")) << "the next update evaluates transitions from the kept parameters";
}

TEST(AnimatorStateMachine, NoControllerDoesNothing) {
    AnimatorStateMachine m;
    std::vector<const AnimationEvent*> events;
    m.Step(0.1f, events);
    EXPECT_TRUE(events.empty());
    // Without a controller CurrentState still gives a state that can be read, with an empty name,
    // so callers need no check before asking for it.
    EXPECT_EQ(m.CurrentState().Name, "");
    EXPECT_TRUE(m.Parameters().empty());
    EXPECT_TRUE(m.Clips().empty());
}

TEST(AnimatorStateMachine, RefusesAnInvalidControllerBuiltInCode) {
    // The capture has to exist before the machine is constructed, because the error is logged
    // during construction.
    LogCapture capture;
    auto controller = std::make_shared<AnimatorController>("code");
    controller->AddState({"A", -1, 1.0f, false});
    controller->AddTransition({0, 5, {}, true, 1.0f, 0.0f, false});  // enters a state that does not exist
    // A controller assembled in code has not gone through Parse, so the machine checks it on
    // construction. On failure it logs an error and keeps no controller, and from then on acts
    // like a machine that was never given one.
    AnimatorStateMachine m(controller);
    EXPECT_EQ(m.Controller(), nullptr);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "enters an unknown state"));
    std::vector<const AnimationEvent*> events;
    m.Step(0.1f, events);  // harmless
}

TEST(AnimatorStateMachine, DefaultWarningsArePlatformWarnings) {
    LogCapture capture;
    // No sink is set here, so the warning takes the default route to the log. It is still given
    // once per name, and it is filed under the platform's entries, not the game's.
    AnimatorStateMachine m(Controller(kMarker));
    m.SetBool("nope", true);
    m.SetBool("nope", true);
    const auto entries = capture.PlatformEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_TRUE(capture.GameEntries().empty());
}

}  // namespace
}  // namespace tako
