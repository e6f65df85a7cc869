// The whole game on a small level: the level scene (compiled from a three-cube level and checked in as
// content/scenes/TestLevelWalk.json) is played headless by taps alone through the real runner, from the start
// pipe to the end button; the completion sequence asks for the next level, the progress record is raised and
// written to the data directory, and the next scene of the build list loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "platform/core/Scenes.h"
#include "platform/io/Files.h"
#include "support/ScriptedGame.h"

#ifndef TAKO_SOURCE_DIR
#error "TAKO_SOURCE_DIR must name the source tree"
#endif

namespace tako {
namespace {

// The goal of the walk, two steps from where the character starts, as the steps expectation below
// counts them.
constexpr const char* kNode = "MapManager/OutsideMap/OutsideCubeManager/Cube_2_0_0/Node_top";

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeOptions runtime;
        runtime.contentDir = std::string(TAKO_SOURCE_DIR) + "/content";
        runtime.platformKind = "Android";
        _game = std::make_unique<testing::ScriptedGame>("tako-whole-game", "WholeGameStart", runtime);
        ASSERT_TRUE(_game->Installed());
        // Start scene, the level, and the scene after it.
        Scenes::SetBuildList({"WholeGameStart", "TestLevelWalk", "Level001"});
    }
    void TearDown() override { _game.reset(); }

    int Run(const std::string& script) { return _game->Run(script, true); }
    std::string Trace() const { return _game->Trace(); }

    // An integer of the progress record as written to the data directory, or -1.
    int SavedInt(const std::string& key) const {
        const std::filesystem::path file = _game->Dir() / "data" / "PersistentGameData.json";
        if (!std::filesystem::exists(file)) return -1;
        const nlohmann::json record = nlohmann::json::parse(Files::ReadAllText(file));
        const auto& keys = record.at("IntegerDictionary").at("_keys");
        const auto& values = record.at("IntegerDictionary").at("_values");
        for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
            if (keys[i] == key) return values[i].get<int>();
        }
        return -1;
    }

    std::unique_ptr<testing::ScriptedGame> _game;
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
    EXPECT_EQ(Run(script), RunnerOk) << Trace();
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
    EXPECT_EQ(Run(script), RunnerOk) << Trace();
}

}  // namespace
}  // namespace tako
