/*
 * Feeds JSON text to the controller and clip parsers and checks the objects that come out, with no
 * engine or scene involved. One large controller covers the accepted forms and their defaults, a
 * table of small broken ones covers the error messages, and a clip parsed by itself covers
 * sampling, event collection and looping. Controllers refer to clips by name and to states by
 * index, so many expectations check that a name in the JSON became the right index or pointer.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace tako {
namespace {

TEST(AnimationFormat, ReadsAControllerWithInlineAndReferencedClips) {
    // Stands in for the content folder: the loader passed to Parse looks paths up here. A path
    // that is not in the map would give a null clip.
    std::map<std::string, std::shared_ptr<const AnimationClip>> files;
    files["anim/clips/Shared"] = AnimationClip::Parse(R"({"name": "Shared", "length": 2})", "anim/clips/Shared");
    // The text mixes the forms the parser accepts: a clip given by path and one written inline,
    // keys as arrays and as objects, and a state with no clip. The clip "Pop" leaves out its
    // length, and its events are out of time order on purpose.
    const auto controller = AnimatorController::Parse(R"({
      "name": "Marker",
      "parameters": [
        {"name": "isNodeActive", "kind": "bool", "default": true},
        {"name": "isSelected", "kind": "trigger"},
        {"name": "State", "kind": "int", "default": -3},
        {"name": "Blend", "kind": "float", "default": 0.25}
      ],
      "clips": [
        "anim/clips/Shared",
        {"name": "Pop", "curves": [
            {"property": "localScale.y", "interpolation": "hermite", "keys": [[0, 0], [0.5, 1, 2, 0]]},
            {"path": "Glow/Ring", "property": "active", "keys": [[0, 0], [0.25, 1]]},
            {"path": "Glow", "component": "MeshRenderer", "property": "color.a",
             "keys": [{"time": 0, "value": 1, "interpolation": "constant"}, {"time": 0.75, "value": 0}]},
            {"property": "fillAmount", "keys": [[0, 0]]}
          ],
          "events": [{"time": 0.75, "method": "OnDone", "int": 4}, {"time": 0.1, "method": "Ping", "string": "x"},
                     {"time": 0.1, "method": "Pong", "float": 1.5}, {"time": 0.2, "method": "Bare"}]}
      ],
      "states": [
        {"name": "Idle", "clip": "Shared", "loop": true, "speed": 0.5},
        {"name": "Selected", "clip": "Pop"},
        {"name": "Empty"}
      ],
      "defaultState": "Selected",
      "transitions": [
        {"from": "*", "to": "Selected", "conditions": [{"parameter": "isSelected"}], "duration": 0.1},
        {"from": "Selected", "to": "Idle", "exitTime": 0.9, "conditions": [
            {"parameter": "isNodeActive", "mode": "false"}, {"parameter": "State", "mode": "greater", "value": 1}]}
      ]
    })", "anim/Marker", [&](std::string_view path) { return files[std::string(path)]; });

    EXPECT_EQ(controller->Name(), "Marker");
    ASSERT_EQ(controller->Parameters().size(), 4u);
    EXPECT_TRUE(controller->Parameters()[0].DefaultBool);
    // The default is negative, so this also shows that the sign survives parsing.
    EXPECT_EQ(controller->Parameters()[2].DefaultInt, -3);
    EXPECT_EQ(controller->Parameters()[3].DefaultFloat, 0.25f);
    // The JSON names the default state "Selected", the second entry, which is stored as index 1.
    // Index 0 would also be the result of ignoring the key.
    EXPECT_EQ(controller->DefaultState(), 1);

    ASSERT_EQ(controller->States().size(), 3u);
    EXPECT_EQ(controller->States()[0].Speed, 0.5f);
    EXPECT_TRUE(controller->States()[0].Loop);
    EXPECT_EQ(controller->ClipOf(0), files["anim/clips/Shared"].get()) << "a referenced clip is shared";
    // A state without a clip is legal. It has a null clip and a length of 0, so callers must test
    // the pointer.
    EXPECT_EQ(controller->ClipOf(2), nullptr);
    EXPECT_EQ(controller->StateLength(2), 0.0f);

    const AnimationClip* pop = controller->ClipOf(1);
    // Asserted because the lines below dereference it.
    ASSERT_NE(pop, nullptr);
    // The latest key and the latest event are both at 0.75, so that becomes the length.
    EXPECT_EQ(pop->Length(), 0.75f) << "without a length, the latest key or event";
    ASSERT_EQ(pop->Curves().size(), 4u);
    EXPECT_EQ(pop->Curves()[0].Target, ClipTarget::LocalScale);
    // Axes count from 0 for x, so "localScale.y" is split into the LocalScale target and axis 1.
    EXPECT_EQ(pop->Curves()[0].Axis, 1);
    // In a four-number key the third number is the tangent coming in, here 2, after the time 0.5
    // and the value 1.
    EXPECT_EQ(pop->Curves()[0].Values.Keys()[1].InTangent, 2.0f);
    EXPECT_EQ(pop->Curves()[1].Target, ClipTarget::Active);
    EXPECT_EQ(pop->Curves()[1].Path, "Glow/Ring");
    // The keys are 0 at time 0 and 1 at 0.25. Linear sampling at 0.2 would give 0.8, while a step
    // keeps 0 until the second key.
    EXPECT_EQ(pop->Curves()[1].Values.Evaluate(0.2f), 0.0f) << "active curves step by default";
    EXPECT_EQ(pop->Curves()[2].Target, ClipTarget::ComponentProperty);
    EXPECT_EQ(pop->Curves()[2].Component, "MeshRenderer");
    EXPECT_EQ(pop->Curves()[2].Property, "color.a");
    // The first key is marked constant, so its value 1 holds until 0.75. A linear blend would be
    // about 0.33 at this time.
    EXPECT_EQ(pop->Curves()[2].Values.Evaluate(0.5f), 1.0f);
    // A property that is not a built-in target becomes a component property. With no component
    // named in the JSON, the name stays empty instead of being an error.
    EXPECT_EQ(pop->Curves()[3].Target, ClipTarget::ComponentProperty);
    EXPECT_EQ(pop->Curves()[3].Component, "");

    ASSERT_EQ(pop->Events().size(), 4u);
    // The authored order is OnDone, Ping, Pong, Bare. Sorting by time gives Ping and Pong at 0.1,
    // Bare at 0.2 and OnDone at 0.75. A sort that did not keep ties in place could swap the first
    // two.
    EXPECT_EQ(pop->Events()[0].Method, "Ping") << "sorted by time, ties in authored order";
    // The argument is a variant holding the type its JSON key named. Asking for another type
    // throws, so these lines check the type as well as the value.
    EXPECT_EQ(std::get<std::string>(pop->Events()[0].Argument), "x");
    EXPECT_EQ(pop->Events()[1].Method, "Pong");
    EXPECT_EQ(std::get<float>(pop->Events()[1].Argument), 1.5f);
    // Bare has no argument key, which is kept apart from an argument of 0 or an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(pop->Events()[2].Argument));
    EXPECT_EQ(std::get<int>(pop->Events()[3].Argument), 4);

    ASSERT_EQ(controller->Transitions().size(), 2u);
    // Transitions from "*" are listed apart from those of a single state. Both lists hold indices
    // into Transitions, so index 0 is the first one in the JSON.
    EXPECT_EQ(controller->AnyStateTransitions(), std::vector<int>{0});
    EXPECT_EQ(controller->TransitionsFrom(1), std::vector<int>{1});
    const AnimatorTransition& t = controller->Transitions()[1];
    EXPECT_TRUE(t.HasExitTime);
    EXPECT_EQ(t.ExitTime, 0.9f);
    ASSERT_EQ(t.Conditions.size(), 2u);
    EXPECT_EQ(t.Conditions[0].Mode, ConditionMode::False);
    EXPECT_EQ(t.Conditions[1].Threshold, 1.0);
    // The condition gives no mode, and the kind of its parameter decides: a trigger gets the
    // Trigger mode.
    EXPECT_EQ(controller->Transitions()[0].Conditions[0].Mode, ConditionMode::Trigger);
    EXPECT_EQ(controller->Transitions()[0].Duration, 0.1f);
}

// Each case must be refused with an AnimationFormatError that contains the case's fragment and
// begins with the file name given to Parse.
TEST(AnimationFormat, RejectsMalformedControllersWithTheEntryNamed) {
    struct Case {
        const char* json;
        // Only a part of the message, so the rest can be reworded without breaking the case. Where
        // the fragment holds a position such as "states[0].clip", that position is fixed too.
        const char* fragment;
    };
    // The inputs are kept as small as they can be, and many carry a lone state "A" just to satisfy
    // the rule that a controller needs a state. Otherwise that error could hide the one being
    // tested. A new rule in the parser should get a row here.
    const Case cases[] = {
        {"[1,2", "not valid JSON"},
        {R"({"states": []})", "at least one state"},
        {R"({})", "missing \"states\""},
        {R"({"states": [{"name": "A"}], "extra": 1})", "unknown key \"extra\""},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "state \"A\" defined twice"},
        {R"({"states": [{"name": "*"}]})", "any state"},
        {R"({"states": [{"name": "A", "clip": "Nope"}]})", "states[0].clip: unknown clip \"Nope\""},
        {R"({"states": [{"name": "A", "speed": -1}]})", "speed must not be negative"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "unknown state \"B\""},
        {R"({"parameters": [{"name": "p", "kind": "vector"}], "states": [{"name": "A"}]})", "unknown parameter kind"},
        {R"({"parameters": [{"name": "p", "kind": "bool"}, {"name": "p", "kind": "int"}], "states": [{"name": "A"}]})",
         "defined twice"},
        {R"({"parameters": [{"name": "p", "kind": "int", "default": 1.5}], "states": [{"name": "A"}]})",
         "parameters[0].default: expected an integer"},
        {R"({"parameters": [{"name": "p", "kind": "trigger", "default": true}], "states": [{"name": "A"}]})",
         "a trigger has no default"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]})",
         "transitions[0].to: unknown state \"Z\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "conditions or an exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "q"}]}]})", "unknown parameter \"q\""},
        {R"({"parameters": [{"name": "p", "kind": "bool"}], "states": [{"name": "A"}], "transitions": [
             {"from": "A", "to": "A", "conditions": [{"parameter": "p", "mode": "greater", "value": 1}]}]})",
         "does not fit the Bool parameter \"p\""},
        {R"({"parameters": [{"name": "p", "kind": "int"}], "states": [{"name": "A"}], "transitions": [
             {"from": "A", "to": "A", "conditions": [{"parameter": "p", "mode": "equals"}]}]})", "needs a \"value\""},
        {R"({"parameters": [{"name": "p", "kind": "trigger"}], "states": [{"name": "A"}], "transitions": [
             {"from": "A", "to": "A", "conditions": [{"parameter": "p", "mode": "true"}]}]})", "does not fit"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1,
             "canTransitionToSelf": true}]})", "only any-state transitions"},
        {R"({"clips": ["anim/clips/Missing"], "states": [{"name": "A"}]})", "could not be loaded"},
        {R"({"clips": [{"name": "c", "length": 0.5, "events": [{"time": 0.6, "method": "M"}]}], "states": [{"name": "A"}]})",
         "clips[0].events[0]: event time is past the clip's length"},
        {R"({"clips": [{"name": "c", "events": [{"time": 0, "method": "M", "int": 1, "float": 2}]}], "states": [{"name": "A"}]})",
         "at most one argument"},
        {R"({"clips": [{"name": "c", "curves": [{"property": "active", "keys": []}]}], "states": [{"name": "A"}]})",
         "at least one key"},
        {R"({"clips": [{"name": "c", "curves": [{"property": "active", "keys": [[0, 1, 2]]}]}], "states": [{"name": "A"}]})",
         "curves[0].keys[0]: a key is"},
        {R"({"clips": [{"name": "c", "curves": [{"property": "active", "keys": [[-1, 1]]}]}], "states": [{"name": "A"}]})",
         "must not be negative"},
        {R"({"clips": [{"name": "c", "curves": [{"property": "x", "interpolation": "bezier", "keys": [[0, 1]]}]}],
             "states": [{"name": "A"}]})", "unknown interpolation"},
        {R"({"clips": [{"name": "c", "curves": [{"path": "/Abs", "property": "active", "keys": [[0, 1]]}]}],
             "states": [{"name": "A"}]})", "a path is relative"},
        {R"({"clips": [{"name": "c"}, {"name": "c"}], "states": [{"name": "A"}]})", "clip \"c\" defined twice"},
    };
    for (const Case& c : cases) {
        try {
            // No loader is passed, and the case that refers to "anim/clips/Missing" expects the
            // load to fail.
            AnimatorController::Parse(c.json, "anim/Bad");
            // Reached only when Parse did not throw. The failure is recorded and the loop goes on
            // to the next case. An exception of another type is not caught here and would end the
            // test as failed.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AnimationFormatError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message << "\n  for: " << c.json;
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(message.rfind("anim/Bad", 0), 0u) << "errors name the file: " << message;
        }
    }
}

TEST(AnimationFormat, BareClipFileAndCollectEventsDirectly) {
    const auto clip = AnimationClip::Parse(R"({"name": "MoveUp", "length": 1,
        "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 10]]}],
        "events": [{"time": 1, "method": "OnCompleteMove"}]})", "anim/clips/MoveUp");
    EXPECT_EQ(clip->Name(), "MoveUp");
    // The line from 0 to 10 over one second passes 3 at 0.3. The tolerance allows for float
    // rounding.
    EXPECT_NEAR(clip->Curves()[0].Values.Evaluate(0.3f), 3.0f, 1e-5f) << "linear by default";
    std::vector<const AnimationEvent*> out;
    // The interval leaves out its start and includes its end, so an event at exactly 1 belongs to
    // the step that arrives there.
    clip->CollectEvents(0.5, 1.0, false, false, out);
    ASSERT_EQ(out.size(), 1u);
    out.clear();
    // The next step starts where the last one ended. If the start were included as well, the event
    // at 1 would fire twice.
    clip->CollectEvents(1.0, 1.0, false, false, out);
    EXPECT_TRUE(out.empty()) << "an empty interval (1, 1] fires nothing";
    // A pathological loop: a tiny clip stepped far still returns, capped in passes.
    AnimationClip tiny("tiny", 1e-6f);
    tiny.AddEvent({0.0f, "t", {}});
    // Ten seconds over a clip of a millionth of a second would be about ten million passes. The
    // cap bounds both the time spent and the size of the output, which is empty before this call.
    tiny.CollectEvents(0.0, 10.0, true, true, out);
    EXPECT_LE(out.size(), static_cast<std::size_t>(AnimationClip::kMaxLoopsPerStep) + 1);
    // At 2.5 seconds a one-second clip stays at its end when it does not loop. When it loops, two
    // whole passes are dropped and 0.5 remains.
    EXPECT_EQ(clip->ClipTime(2.5, false), 1.0);
    EXPECT_NEAR(clip->ClipTime(2.5, true), 0.5, 1e-9);
}

}  // namespace
}  // namespace tako
