/*
 * Checks the shipped levels against the files that must agree with them: the checked-in scenes,
 * the build list and the stored solutions. Most tests go through the level files in sorted order,
 * compile each one again and compare the result with what is on disk. The fixture points Resources
 * at the shipped content and registers the game types and check rules, then undoes this after each
 * test. One test switches to a temporary content root to show what the build layout check reports
 * for a bad list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../tools/contentcheck/PlatformChecks.h"
#include "GameContent.h"
#include "LevelFixture.h"
#include "app/RunnerScript.h"
#include "platform/content/ContentChecker.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"

namespace tako::levelc {
namespace {

namespace fs = std::filesystem;

const fs::path Content(TAKO_CONTENT_DIR);

std::vector<fs::path> LevelFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(Content / "levels")) {
        if (e.path().extension() == ".level") files.push_back(e.path());
    }
    // Directory iteration has no specified order; the test that compares the full list of names
    // relies on this sort.
    std::sort(files.begin(), files.end());
    return files;
}

CompiledLevel CompileShipped(const fs::path& file) {
    // Only the text is passed on, so the compiled name comes from the level's own "name:" key and
    // has to be compared with the file name separately.
    return test::Compile(Files::ReadAllText(file));
}

class ShippedLevels : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypesForChecks();
        Resources::SetContentRoot(Content);
    }
    // Rules and content root are global state, so they are cleared here to keep them from leaking
    // into the next test.
    void TearDown() override {
        ContentChecker::ClearRules();
        Resources::Reset();
    }
};

TEST_F(ShippedLevels, ChapterOneHasSixLevelsAndChapterTwoBegins) {
    std::vector<std::string> names;
    for (const fs::path& f : LevelFiles()) names.push_back(f.stem().string());
    EXPECT_EQ(names, (std::vector<std::string>{"Level001", "Level002", "Level003", "Level004", "Level005", "Level006",
                                               "Level007", "Level008", "Level009"}));
}

TEST_F(ShippedLevels, CheckedInScenesMatchTheirLevelFiles) {
    for (const fs::path& file : LevelFiles()) {
        const CompiledLevel level = CompileShipped(file);
        EXPECT_EQ(level.name, file.stem().string());
        const fs::path scene = Content / "scenes" / (level.name + ".json");
        ASSERT_TRUE(fs::exists(scene)) << scene;
        // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print both scene
        // texts in full. The comparison is exact, so a difference in formatting alone also counts
        // as out of date.
        EXPECT_TRUE(Files::ReadAllText(scene) == SceneText(level.scene))
            << scene << " is out of date with " << file << "; build the tako_levels target";
    }
}

TEST_F(ShippedLevels, TheBuildListHasTheChapterLayoutAndEverySceneIsClean) {
    const ContentReport report = CheckAllContent();
    std::string issues;
    for (const ContentIssue& i : report.Issues()) issues += i.Scene + ": " + i.Text + "\n";
    EXPECT_TRUE(report.Ok()) << issues;
    const auto doc = nlohmann::json::parse(Files::ReadAllText(Content / "build.json"));
    for (const fs::path& file : LevelFiles()) {
        const CompiledLevel level = CompileShipped(file);
        // Stops the test before an index past the end of the list is used below.
        ASSERT_LT(level.buildIndex, static_cast<int>(doc["scenes"].size()));
        EXPECT_EQ(doc["scenes"][level.buildIndex]["name"], level.name);
        // A missing "placeholder" key counts as false, so a level with a level file passes with or
        // without the key but not with the value true.
        EXPECT_FALSE(doc["scenes"][level.buildIndex].value("placeholder", false)) << level.name;
    }
}

TEST_F(ShippedLevels, TheBuildLayoutCheckNamesMisplacedScenes) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("tako-levels-build-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "build.json") << R"({"scenes": ["InitScene", "Cutscene1a", "Level002",
  {"name": "Level001", "placholder": true},
  {"name": "Level003", "placeholder": "yes"}]})";
    // Replaces the root set in SetUp; the reset in TearDown ends its use.
    Resources::SetContentRoot(root);
    std::string issues;
    const ContentReport report = CheckBuildLayout();
    for (const ContentIssue& i : report.Issues()) issues += i.Text + "\n";
    EXPECT_NE(issues.find("index 2 must be \"Level001\", found \"Level002\""), std::string::npos) << issues;
    EXPECT_NE(issues.find("index 50 must be \"MainMenu\", but the list ends before it"), std::string::npos) << issues;
    EXPECT_NE(issues.find("build.json:2: unknown key \"placholder\" in the entry of \"Level001\" (known: \"name\", \"placeholder\")"),
              std::string::npos) << issues;
    EXPECT_NE(issues.find("build.json:3: \"placeholder\" of \"Level003\" must be true or false"), std::string::npos) << issues;
    fs::remove_all(root);
}

TEST_F(ShippedLevels, EverySolutionTapsLiveNodesOfItsLevel) {
    for (const fs::path& file : LevelFiles()) {
        const CompiledLevel level = CompileShipped(file);
        const fs::path script = Content / "levels" / "solutions" / (level.name + ".script");
        ASSERT_TRUE(fs::exists(script)) << script;
        const std::vector<ScriptCommand> commands = ParseRunnerScript(Files::ReadAllText(script));
        int taps = 0;
        for (const ScriptCommand& c : commands) {
            // Only commands of the form "tap node <path>" are looked at; other commands are passed
            // over.
            if (c.kind != ScriptCommand::Kind::Tap || c.args.size() != 2 || c.args[0] != "node") continue;
            ++taps;
            // A popup the level places is tapped by its path too.
            bool found = false;
            for (const PopupElement& p : level.description.popups) {
                found = found || c.args[1] == PopupPath(p);
            }
            for (const WorldGeometry* g : {&level.outside, &level.inside}) {
                for (const LevelNode& n : g->nodes) {
                    NodeAddress a{n.world, n.cell, n.face, 0};
                    // The path alone is not enough: a node that exists in the geometry but is not
                    // live does not count as found.
                    found = found || (n.live && NodePath(a) == c.args[1]);
                }
            }
            EXPECT_TRUE(found) << script << ":" << c.line << " taps " << c.args[1] << ", which is no live node";
        }
        // Without this, a script with no node taps would pass, as the loop above would have
        // nothing to check.
        EXPECT_GT(taps, 0) << script;
        // Popup taps were counted too, so one tap for each placed popup is taken off. With 5 taps
        // and 1 popup the target must be at least 4. This is only a lower bound, so a larger
        // target passes.
        EXPECT_GE(level.target, taps - static_cast<int>(level.description.popups.size()))
            << level.name << ": the target is below the number of node taps";
    }
}

}  // namespace
}  // namespace tako::levelc
