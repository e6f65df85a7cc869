// Every shipped level played headless through the real runner by its stored solution, on a phone (touches) and on
// the desktop (mouse): the level completes and the steps walked equal the level's target.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelFixture.h"
#include "LevelPlay.h"
#include "app/HeadlessRunner.h"
#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Files.h"
#include "platform/services/System.h"
#include "support/FreshGame.h"

namespace tako::levelc {
namespace {

namespace fs = std::filesystem;

struct InputKind {
    const char* name;
    PlatformKind platform;
    bool touchInput;
};

class PlayLevels : public ::testing::TestWithParam<InputKind> {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("tako-play-levels-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
        RuntimeOptions runtime;
        runtime.contentDir = TAKO_CONTENT_DIR;
        runtime.dataDir = (_dir / "data").string();
        ASSERT_TRUE(InstallRuntime(runtime));
        // The runtime is installed once per process: the platform kind is set per run.
        System::SetPlatform(GetParam().platform);
        Engine::Instance().Reset();
        testing::RegisterFreshGameScene("LevelPlayStart");
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Scenes::Unregister("LevelPlayStart");
        System::SetPlatform(std::nullopt);
        fs::remove_all(_dir);
    }

    int Play(const std::string& level, const std::string& solution) {
        std::ofstream(_dir / "play.script") << "frames 1\nload " << level << "\n" << solution;
        RunnerOptions options;
        options.scene = "LevelPlayStart";
        options.scriptPath = (_dir / "play.script").string();
        options.tracePath = (_dir / "trace.jsonl").string();
        options.touchInput = GetParam().touchInput;
        return HeadlessRunner(options).Run();
    }

    std::string Trace() const { return Files::ReadAllText(_dir / "trace.jsonl"); }

    fs::path _dir;
};

TEST_P(PlayLevels, EveryLevelIsPlayedToTheEndByItsSolution) {
    const fs::path content(TAKO_CONTENT_DIR);
    for (const auto& entry : fs::directory_iterator(content / "levels")) {
        if (entry.path().extension() != ".level") continue;
        const CompiledLevel level = test::Compile(Files::ReadAllText(entry.path()));
        const std::string solution = Files::ReadAllText(content / "levels" / "solutions" / (level.name + ".script")) +
                                     "expect level-completed true\nexpect steps " + std::to_string(level.target) + "\n";
        EXPECT_EQ(Play(level.name, solution), RunnerOk) << level.name << ":\n" << Trace();
        Engine::Instance().Reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, PlayLevels, 
                         ::testing::Values(InputKind{"Android", PlatformKind::Android, true},
                                           InputKind{"Desktop", PlatformKind::Desktop, false}),
                         [](const ::testing::TestParamInfo<InputKind>& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace tako::levelc
