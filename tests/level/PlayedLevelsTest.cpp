// Shipped levels played through the real runner, after a start scene that leaves a fresh game's progress
// record, for what only whole play shows: when the input opens at the start of a level, and control passing
// back between the worlds where a character has no node of its own world to land on.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Files.h"
#include "platform/services/System.h"
#include "save/PersistentDataManager.h"
#include "save/SavedData.h"

#ifndef TAKO_CONTENT_DIR
#error "TAKO_CONTENT_DIR must name the content folder"
#endif

namespace tako::leveltest {
namespace {

namespace fs = std::filesystem;
using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::SavedData;

class ProgressRecord : public Component {
    TAKO_COMPONENT(ProgressRecord, Component)

public:
    void Start() override {
        PersistentDataManager::Instance().IsSaveToCloud = false;
        PersistentDataManager::Instance().SaveToManager(std::make_shared<SavedData>("PersistentGameData"));
    }
};

const std::string kOutside = "MapManager/OutsideMap/OutsideCubeManager/";
const std::string kInside = "MapManager/InsideMap/InsideCubeManager/";

class PlayedLevels : public ::testing::TestWithParam<PlatformKind> {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("tako-played-levels-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
        RuntimeOptions runtime;
        runtime.contentDir = TAKO_CONTENT_DIR;
        runtime.dataDir = (_dir / "data").string();
        ASSERT_TRUE(InstallRuntime(runtime));
        System::SetPlatform(GetParam());
        Engine::Instance().Reset();
        Scenes::Register("PlayedLevelsStart", [] { SceneObject::Create("Progress").AddComponent<ProgressRecord>(); });
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Scenes::Unregister("PlayedLevelsStart");
        System::SetPlatform(std::nullopt);
        fs::remove_all(_dir);
    }

    // Loads the level from the start scene and plays the script; the runner's status.
    int Play(const std::string& level, const std::string& script) {
        std::ofstream(_dir / "play.script") << "frames 1\nload " << level << "\n" << script;
        RunnerOptions options;
        options.scene = "PlayedLevelsStart";
        options.scriptPath = (_dir / "play.script").string();
        options.tracePath = (_dir / "trace.jsonl").string();
        options.touchInput = GetParam() == PlatformKind::Android;
        return HeadlessRunner(options).Run();
    }
    std::string Trace() const { return Files::ReadAllText(_dir / "trace.jsonl"); }

    fs::path _dir;
};

// The start pipe holds taps and swipes for 2.1 s; the entry wipe ends long before and must not open them.
TEST_P(PlayedLevels, TheInputOpensWhenTheStartPipeGivesItBack) {
    const std::string script =
        "wait 1\n"
        "expect input-gate tap false\n"
        "expect input-gate swipe false\n"
        "wait 0.9\n"
        "expect input-gate tap false\n"
        "expect input-gate swipe false\n"
        "wait 0.4\n"
        "expect input-gate tap true\n"
        "expect input-gate swipe true\n";
    EXPECT_EQ(Play("Level003", script), RunnerOk) << Trace();
}

// Walk outside to the row's end, turn inside, walk the inside character past the end of the outside row, turn
// back toward the outside: the outside character mirrors over empty space, so control stays inside and
// nobody is put on the other world's node; turning inside again, the level is finished.
TEST_P(PlayedLevels, TurningBackWhereThePartnerHasNoNodeKeepsTheLevelFinishable) {
    const std::string script =
        "wait 2.5\n"
        "tap node " + kOutside + "Cube_2_0_0/Node_top\n"
        "wait 7\n"
        "swipe 1200 0 0.6\n"
        "wait 3\n"
        "expect selected INSIDE_PLUM\n"
        "tap node " + kInside + "Cube_3_1_0/Node_floor\n"
        "wait 5\n"
        "expect node-under OUTSIDE none\n"
        "swipe -1200 0 0.6\n"
        "wait 3\n"
        "swipe -1200 0 0.6\n"
        "wait 3\n"
        "expect face-at 640 360 outside\n"
        "expect selected INSIDE_PLUM\n"
        "expect own-world SELECTED true\n"
        "expect node-under INSIDE " + kInside + "Cube_3_1_0/Node_floor\n"
        "expect own-world OUTSIDE false\n"
        "expect position MechanicManager/OutsideTako 25 10 -5\n"
        "swipe 1200 0 0.6\n"
        "wait 3\n"
        "tap node " + kInside + "Cube_3_1_2/Node_floor\n"
        "wait 8\n"
        "expect level-completed true\n";
    EXPECT_EQ(Play("Level003", script), RunnerOk) << Trace();
}

INSTANTIATE_TEST_SUITE_P(Platforms, PlayedLevels, ::testing::Values(PlatformKind::Android, PlatformKind::Desktop),
                         [](const ::testing::TestParamInfo<PlatformKind>& kind) {
                             return kind.param == PlatformKind::Android ? std::string("Android")
                                                                        : std::string("Desktop");
                         });

}  // namespace
}  // namespace tako::leveltest
