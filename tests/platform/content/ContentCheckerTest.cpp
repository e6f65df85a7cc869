/*
 * Checks what ContentChecker reports for scenes, both for the shipped samples and for small JSON
 * files written to a temporary folder. A test makes the folder, writes its files, points Resources
 * at it and then runs the check, whose issues are compared as text. Rules, registered types and
 * the content root are global, so the fixture sets them up before each test and clears rules,
 * animation assets and resources afterwards.
 */
#include <filesystem>
#include <fstream>

#include "../../../tools/contentcheck/PlatformChecks.h"
#include "ContentTestSupport.h"
#include "platform/anim/AnimationAssets.h"
#include "platform/content/ContentChecker.h"
#include "platform/core/MethodRegistry.h"
#include "platform/io/Resources.h"

namespace tako::test {
namespace {

// Target for the button bindings and animation events in the test scenes. The bodies are empty
// because only the names and parameter types matter; SetCode is there for its int parameter.
class Door : public Component {
    TAKO_COMPONENT(Door, Component)

public:
    void Open() {}
    void SetCode(int) {}
};

class CheckerTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterPlatformTypesForChecks();
        TypeRegistry::Register<Door>();
        // Registered methods outlive a single test, so they are added only once. Looking up Open
        // is enough, because the two are always registered together.
        if (MethodRegistry::Find("Door", "Open") == nullptr) {
            REGISTER_METHOD(Door, Open);
            REGISTER_METHOD(Door, SetCode);
        }
        // Starts from no rules, so the platform checks are not added twice and no rule of an
        // earlier test is left.
        ContentChecker::ClearRules();
        AddPlatformChecks();
    }
    void TearDown() override {
        ContentChecker::ClearRules();
        AnimationAssets::Clear();
        Resources::Reset();
        // root stays empty in tests that never call MakeFolder, and then there is nothing to
        // delete.
        if (!root.empty()) std::filesystem::remove_all(root);
        ContentTest::TearDown();
    }
    void MakeFolder() {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Anything left there by an earlier run is removed before the folders are made.
        root = std::filesystem::temp_directory_path() / ("tako-check-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        for (const char* dir : {"scenes", "prefabs", "anim"}) std::filesystem::create_directories(root / dir);
    }
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // checker reads it. The folder must exist already: the root, scenes, prefabs or anim.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

    std::filesystem::path root;
};

// The platform's own sample scenes use platform types only; the game's scenes are checked with the game's types
// by the level tests.
TEST_F(CheckerTest, ShippedPlatformScenesAreClean) {
    Resources::SetContentRoot(TAKO_CONTENT_DIR);
    for (const char* scene : {"Sandbox", "RenderDemo"}) {
        const ContentReport report = ContentChecker::CheckScene(scene);
        // Adds one failure per issue, so a single run lists everything that is wrong.
        for (const ContentIssue& issue : report.Issues()) ADD_FAILURE() << issue.Scene << ": " << issue.Text;
    }
}

TEST_F(CheckerTest, ReportsWhatDoesNotResolve) {
    MakeFolder();
    // Absent is listed here but never written, which gives the "no such scene file" issue.
    Write("build.json", R"({"scenes": ["Good", "Bad", "Broken", "Absent"]})");
    // Door has Open but no Slam, so of the two events only the second lacks a receiver.
    Write("anim/DoorAnim.json", R"({"name": "DoorAnim",
        "clips": [{"name": "Swing", "length": 1, "events": [{"time": 0.5, "method": "Open"}, {"time": 1, "method": "Slam"}]}],
        "states": [{"name": "Swing", "clip": "Swing"}]})");
    // The control case: both bindings resolve, one of them with an int argument for SetCode, and
    // the loop below accepts no issue from this scene.
    Write("scenes/Good.json", R"({"objects": [
        {"name": "Door", "components": [{"type": "Door"}]},
        {"name": "Ui", "rect": {}, "children": [{"name": "Button", "rect": {}, "components": [{"type": "Button", "fields": {
           "OnClick": {"Bindings": [{"Target": {"ref": "Door"}, "Type": "Door", "Method": "Open"},
                                    {"Target": {"ref": "Door"}, "Type": "Door", "Method": "SetCode", "Argument": "Int", "IntArgument": 3}]}}}]}]}]})");
    // Each entry breaks one thing: an event without receiver, a missing controller, then four
    // bindings with an unregistered method, a target without a Door, no target, and a string where
    // SetCode takes an int.
    Write("scenes/Bad.json", R"({"objects": [
        {"name": "Door", "components": [{"type": "Door"}, {"type": "Animator", "fields": {"Controller": "anim/DoorAnim"}}]},
        {"name": "Gate", "components": [{"type": "Animator", "fields": {"Controller": "anim/Missing"}}]},
        {"name": "Button", "rect": {}, "components": [{"type": "Button", "fields": {"OnClick": {"Bindings": [
           {"Target": {"ref": "Door"}, "Type": "Door", "Method": "Close"},
           {"Target": {"ref": "Gate"}, "Type": "Door", "Method": "Open"},
           {"Type": "Door", "Method": "Open"},
           {"Target": {"ref": "Door"}, "Type": "Door", "Method": "SetCode", "Argument": "String"}]}}}]}]})");
    // An unknown layer fails while the scene is being read, so its message gives the place in the
    // JSON, /objects/0/layer.
    Write("scenes/Broken.json", R"({"objects": [{"name": "X", "layer": "NoSuchLayer"}]})");
    Resources::SetContentRoot(root);

    const ContentReport report = ContentChecker::CheckBuild();
    std::vector<std::string> texts;
    for (const ContentIssue& issue : report.Issues()) {
        EXPECT_NE(issue.Scene, "Good") << issue.Text;
        texts.push_back(issue.Scene + ": " + issue.Text);
    }
    const std::vector<std::string> expected = {
        "Bad: scenes/Bad.json: object \"Door\", Animator: event \"Slam\" of clip \"Swing\" (anim/DoorAnim) has no receiver",
        "Bad: scenes/Bad.json: object \"Gate\", Animator: animator controller \"anim/Missing\" does not load",
        "Bad: scenes/Bad.json: object \"Button\", Button, OnClick.Bindings[0]: Door.Close is not in the method registry",
        "Bad: scenes/Bad.json: object \"Button\", Button, OnClick.Bindings[1]: \"Gate\" has no Door",
        "Bad: scenes/Bad.json: object \"Button\", Button, OnClick.Bindings[2]: the binding has no target",
        "Bad: scenes/Bad.json: object \"Button\", Button, OnClick.Bindings[3]: Door.SetCode takes int",
        "Broken: scenes/Broken.json object \"X\" (at /objects/0/layer): unknown layer \"NoSuchLayer\"",
        "Absent: scenes/Absent.json: no such scene file",
    };
    // Looks for each text inside the issues, so a message may say more and the order does not
    // matter. On a miss all the collected texts are printed.
    for (const std::string& fragment : expected) {
        bool found = false;
        for (const std::string& t : texts) found = found || t.find(fragment) != std::string::npos;
        EXPECT_TRUE(found) << "missing: " << fragment << "\n" << ::testing::PrintToString(texts);
    }
}

TEST_F(CheckerTest, GameRulesJoinTheChecks) {
    MakeFolder();
    Write("build.json", R"({"scenes": ["Level"]})");
    Write("scenes/Level.json", R"({"objects": [{"name": "MapManager"}, {"name": "Cube", "tag": "Cub"}]})");
    Resources::SetContentRoot(root);
    // Works on the whole scene and reports at most once. Level has no InputManager root, so it
    // gives one issue.
    ContentChecker::AddSceneRule("needs InputManager", [](const CheckedScene& scene, ContentReport& report) {
        for (SceneObject* r : scene.Roots) {
            if (r->Name() == "InputManager") return;
        }
        report.Add(scene.Name, "no \"InputManager\" root");
    });
    ContentChecker::AddComponentRule("known tags", [](const CheckedScene& scene, Component& c, ContentReport& report) {
        const std::string& tag = c.Owner().Tag();
        // The rule is called for components, and an object can have several. Acting only on the
        // Transform reports a bad tag once per object. MapManager sets no tag and passes as
        // "Untagged".
        if (dynamic_cast<Transform*>(&c) != nullptr && tag != "Untagged" && tag != "Cube") {
            report.Add(scene.Name, ContentChecker::PathOf(c.Owner()) + ": unknown tag \"" + tag + "\"");
        }
    });
    const ContentReport report = ContentChecker::CheckBuild();
    // Stops the test unless there are exactly two issues, since the next lines index them. The
    // scene rule's issue comes before the component rule's.
    ASSERT_EQ(report.Issues().size(), 2u);
    EXPECT_EQ(report.Issues()[0].Text, "no \"InputManager\" root");
    EXPECT_EQ(report.Issues()[1].Text, "Cube: unknown tag \"Cub\"");
    // Nothing of the checked scene is left in the game.
    EXPECT_EQ(SceneObject::Find("MapManager"), nullptr);
}

}  // namespace
}  // namespace tako::test
