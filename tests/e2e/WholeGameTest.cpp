// The whole game on a small level: the level scene (compiled from a three-cube level and checked in as
// content/scenes/TestLevelWalk.json) is played headless by taps alone through the real runner, from the start
// pipe to the end button; the completion sequence asks for the next level, the progress record is raised and
// written to the data directory, and the next scene of the build list loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "LevelPlay.h"
#include "app/HeadlessRunner.h"
#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "support/FreshGame.h"

#ifndef TAKO_SOURCE_DIR
#error "TAKO_SOURCE_DIR must name the source tree"
#endif

namespace tako {
namespace {

constexpr const char* kNode = "MapManager/OutsideMap/OutsideCubeManager/Cube_2_0_0/Node_top";

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("tako-whole-game-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "data");
        RuntimeOptions runtime;
        runtime.contentDir = std::string(TAKO_SOURCE_DIR) + "/content";
        runtime.dataDir = (_dir / "data").string();
        runtime.platformKind = "Android";
        ASSERT_TRUE(InstallRuntime(runtime));
        Engine::Instance().Reset();
        // Start scene, the level, and the scene after it.
        testing::RegisterFreshGameScene("WholeGameStart");
        Scenes::SetBuildList({"WholeGameStart", "TestLevelWalk", "Level001"});
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Scenes::Unregister("WholeGameStart");
        if (std::getenv("TAKO_KEEP_E2E") == nullptr) std::filesystem::remove_all(_dir);
    }

    int Run(const std::string& script) {
        std::ofstream(_dir / "play.script") << script;
        RunnerOptions options;
        options.scene = "WholeGameStart";
        options.scriptPath = (_dir / "play.script").string();
        options.tracePath = (_dir / "trace.jsonl").string();
        options.touchInput = true;
        HeadlessRunner runner(options);
        return runner.Run();
    }

    std::string Read(const std::filesystem::path& path) const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // An integer of the progress record as written to the data directory, or -1.
    int SavedInt(const std::string& key) const {
        const std::filesystem::path file = _dir / "data" / "PersistentGameData.json";
        if (!std::filesystem::exists(file)) return -1;
        const nlohmann::json record = nlohmann::json::parse(Read(file));
        const auto& keys = record.at("IntegerDictionary").at("_keys");
        const auto& values = record.at("IntegerDictionary").at("_values");
        for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
            if (keys[i] == key) return values[i].get<int>();
        }
        return -1;
    }

    std::filesystem::path _dir;
};

TEST_F(WholeGameTest, ALevelPlayedByTapsLoadsTheNextSceneAndSavesTheProgress) {
    const std::string script = std::string() +
                               "frames 1\n"
                               "expect saved-int PersistentGameData CurrentLevel 1\n"
                               "load TestLevelWalk\n"
                               "expect scene TestLevelWalk\n"
                               "expect saved-int PersistentGameData CurrentLevel 1\n"
                               "expect input-gate tap false\n"  // the start pipe holds the input
                               "wait 2.5\n"
                               "expect input-gate tap true\n"
                               "expect selected OUTSIDE_PLUM\n"
                               "expect action IDLE\n"
                               "tap node " + kNode + "\n"
                               "wait 0.2\n"
                               "expect action WALK\n"
                               "wait 6\n"
                               "expect node-under OUTSIDE " + kNode + "\n"
                               "expect level-completed true\n"
                               "expect steps 2\n"
                               "expect input-gate tap false\n"
                               "expect input-gate lockswipe true\n"
                               "expect saved-int PersistentGameData CurrentLevel 2\n"
                               "wait 12\n"
                               "expect scene Level001\n"
                               "expect saved-int PersistentGameData CurrentLevel 2\n";
    EXPECT_EQ(Run(script), RunnerOk) << Read(_dir / "trace.jsonl");
    EXPECT_EQ(SavedInt("CurrentLevel"), 2) << "the next level is recorded as reached in the saved file";
    EXPECT_EQ(SavedInt("DashTest"), 2) << "the steps walked are saved as the level's achievement";
}

TEST_F(WholeGameTest, AnUnreachableTapShakesTheHeadAndLeavesTheLevelRunning) {
    const std::string script = std::string() +
                               "load TestLevelWalk\n"
                               "wait 2.5\n"
                               "tap node MapManager/OutsideMap/OutsideCubeManager/Cube_1_0_0/SideWallZ\n"
                               "wait 1\n"
                               "expect action IDLE\n"
                               "expect level-completed false\n"
                               "expect steps 0\n"
                               "expect scene TestLevelWalk\n";
    EXPECT_EQ(Run(script), RunnerOk) << Read(_dir / "trace.jsonl");
}

}  // namespace
}  // namespace tako
