/*
 * Tests levels with scripts: sequences of steps, and the popups and triggers that run them.
 * Scripted adds both parts to a small level text, and Compile turns that text into a JSON scene or
 * throws LevelError. One test covers texts the compiler refuses, and one covers the components
 * that steps compile to. The last one damages a correctly compiled scene and expects the content
 * checker to report it, which covers faults that the compiler itself would not produce.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LevelFixture.h"

namespace tako::levelc {
namespace {

using test::Compile;
using test::LevelWorld;

// The small test level with a friend, its hidden popup, a trigger that shows it and one that turns the view.
std::string Scripted(const std::string& sequences, const std::string& elements) {
    std::string text = test::SmallLevel();
    text.insert(text.find("elements:"), "sequences:\n" + sequences);
    return text + elements;
}
const std::string Sequences =
    "  greet: [{do: show, object: popup hello}]\n"
    "  turn: [{do: pause, seconds: 0.5}, {do: slide, dir: 1, speed: 9000, time: 0.6, lock: true, when: now}]\n";
// These refer to each other and to the sequences: the trigger runs greet, greet shows the popup
// hello, and the popup runs turn. Removing or renaming one of them breaks a reference elsewhere.
const std::string Elements =
    "  friend: {name: Ika, at: outside (1,0,0) top}\n"
    "  popup: {name: hello, over: outside (1,0,0) top, run: turn, hidden: true}\n"
    "  trigger: {box: outside (0,1,0) top, enter: greet, count: 1}\n";

TEST(ScriptedLevelTest, ScriptsNamingWhatTheLevelLacksAreRefusedWithTheirLine) {
    struct Case {
        std::string sequences, elements;
        int line;
        std::string problem;
    };
    // The popup hello runs turn, so cases that replace greet must still define turn; otherwise a
    // second missing name could be reported first.
    const std::string turn = "  turn: [{do: rotate}]\n";
    const std::string hello = "  popup: {name: hello, over: outside (1,0,0) top, run: turn, hidden: true}\n";
    const Case cases[] = {
        {Sequences, hello + "  trigger: {box: outside (0,1,0) top, enter: wave}\n", 22, "missing sequence \"wave\""},
        {Sequences, hello + "  popup: {name: hi, over: outside (1,0,0) top, run: wave}\n", 22, "runs the missing sequence \"wave\""},
        {"  greet: [{do: show, object: popup bye}]\n" + turn, Elements, 16, "names the missing popup bye"},
        {"  greet: [{do: dance}]\n" + turn, Elements, 16, "unknown step \"dance\""},
        {"  greet: [{do: teleport}]\n" + turn, Elements, 16, "not supported by the level compiler yet"},
        {"  greet: [{do: slide, dir: 2}]\n" + turn, Elements, 16, "dir is 1, -1 or 0"},
        {Sequences, hello + "  trigger: {box: outside (0,0,0) top, enter: greet}\n", 22, "is no node"},
        {Sequences, Elements + "  friend: {name: Ika, at: outside (2,0,0) top}\n", 24, "friend \"Ika\" is given twice"},
    };
    for (const Case& c : cases) {
        const std::string text = Scripted(c.sequences, c.elements);
        try {
            Compile(text);
            ADD_FAILURE() << "no error for:\n" << text;
        } catch (const LevelError& e) {
            EXPECT_EQ(e.File(), "test.level");
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptedLevelTest, StepsCompileToTheirKindsAndSchedules) {
    const CompiledLevel level = Compile(Scripted(Sequences, Elements));
    // Points into level.scene, so `level` must stay alive and unchanged while it is used.
    const Json* turn = nullptr;
    for (const Json& root : level.scene["objects"]) {
        if (root["name"] != "EventObjectSequencers") continue;
        for (const Json& s : root["children"]) {
            if (s["name"] == "turn") turn = &s;
        }
    }
    ASSERT_NE(turn, nullptr);
    ASSERT_EQ((*turn)["children"].size(), 2u);
    // Returns a copy of the first component of the given type, or a null value when the step has
    // none.
    const auto component = [](const Json& step, const std::string& type) {
        for (const Json& c : step["components"]) {
            if (c["type"] == type) return c;
        }
        return Json();
    };
    const Json& pause = (*turn)["children"][0];
    EXPECT_FALSE(component(pause, "RotateEventObject").is_null());
    // A pause has no component type of its own: it compiles to a RotateEventObject whose schedule
    // waits, with the 0.5 seconds stored as delayTime.
    EXPECT_EQ(component(pause, "EventObjectSequenceDetail")["fields"]["sequenceType"], "AFTERDELAY");
    EXPECT_EQ(component(pause, "EventObjectSequenceDetail")["fields"]["delayTime"], 0.5);
    const Json& slide = (*turn)["children"][1];
    EXPECT_EQ(component(slide, "SlideEventObject")["fields"]["SliderSpeed"], 9000.0);
    EXPECT_EQ(component(slide, "SlideEventObject")["fields"]["IsLockSwipe"], true);
    // "when: now" in the text is stored as the sequence type WHENDONE.
    EXPECT_EQ(component(slide, "EventObjectSequenceDetail")["fields"]["sequenceType"], "WHENDONE");
}

// Searches only the given list, not the children of its objects, and returns null when the name is
// absent. The pointer allows the scene to be edited in place.
Json* FindObject(Json& list, const std::string& name) {
    for (Json& o : list) {
        if (o["name"] == name) return &o;
    }
    return nullptr;
}
// The root object must exist, since the result of the search is dereferenced unchecked.
Json& Root(Json& scene, const std::string& name) { return *FindObject(scene["objects"], name); }
// Returns the first component of that type, not the whole list. It throws when there is none, so a
// mutation cannot silently change nothing.
Json& Components(Json& object, const std::string& type) {
    for (Json& c : object["components"]) {
        if (c["type"] == type) return c;
    }
    throw std::runtime_error("no " + type);
}

TEST_F(LevelWorld, TheCheckerRefusesScriptsThatWouldFailWhenTheyRun) {
    const CompiledLevel level = Compile(Scripted(Sequences, Elements));
    // One way to damage the scene. An empty `problem` means the checker must report nothing at
    // all.
    struct Mutation {
        const char* what;
        std::function<void(Json&)> apply;
        const char* problem;
    };
    const auto trigger = [](Json& s) -> Json& {
        Json& map = *FindObject(Root(s, "MapManager")["children"], "OutsideMap");
        return (*FindObject(map["children"], "OutsideEventTriggers"))["children"][0];
    };
    const auto sequence = [](Json& s, const std::string& name) -> Json& {
        return *FindObject(Root(s, "EventObjectSequencers")["children"], name);
    };
    // The first entry changes nothing and must give no issues, which shows that the issues in the
    // other cases come from their mutations.
    const Mutation mutations[] = {
        {"clean", [](Json&) {}, ""},
        {"trigger without its sequence",
         [&](Json& s) { Components(trigger(s), "EventTrigger")["fields"].erase("_colliderTriggerEnterEvent"); },
         "dispatches on entry but names no sequence"},
        {"step without its schedule",
         [&](Json& s) {
             // Index 1 is the schedule component, which follows the component that does the step's
             // work.
             Json& components = sequence(s, "greet")["children"][0]["components"];
             components.erase(components.begin() + 1);
         },
         "has no EventObjectSequenceDetail"},
        {"teleport for a popup",
         [&](Json& s) {
             // Index 0 is the working component. The sequence turn is run by the popup, so a
             // teleport step placed in it has no friend to move.
             Json& step = sequence(s, "turn")["children"][0];
             step["components"][0] = Json{{"type", "TeleportEventObject"}};
         },
         "runs the teleport steps of \"turn\" for itself, which is no teleport friend"},
    };
    for (const Mutation& m : mutations) {
        // Each mutation works on a fresh copy, so damage from one case does not reach the next.
        Json scene = level.scene;
        m.apply(scene);
        // The scene has to be installed first because Check finds it by name.
        Install(level.name, scene);
        std::string issues;
        const ContentReport report = Check(level.name);
        for (const ContentIssue& i : report.Issues()) issues += i.Text + "\n";
        if (std::string(m.problem).empty()) {
            EXPECT_EQ(issues, "") << m.what;
        } else {
            EXPECT_NE(issues.find(m.problem), std::string::npos) << m.what << ":\n" << issues;
        }
    }
}

}  // namespace
}  // namespace tako::levelc
