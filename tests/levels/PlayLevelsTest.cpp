// Every shipped level played headless through the real runner by its stored solution, on a phone (touches) and on
// the desktop (mouse): the level completes and the steps walked equal the level's target.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "LevelFixture.h"
#include "LevelPlay.h"
#include "app/HeadlessRunner.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/services/System.h"
#include "support/InputKinds.h"
#include "support/ScriptedGame.h"

namespace tako::levelc {
namespace {

namespace fs = std::filesystem;

using testing::InputKind;

class PlayLevels : public ::testing::TestWithParam<InputKind> {
protected:
    void SetUp() override {
        RuntimeOptions runtime;
        runtime.contentDir = TAKO_CONTENT_DIR;
        _game = std::make_unique<testing::ScriptedGame>("tako-play-levels", "LevelPlayStart", runtime);
        ASSERT_TRUE(_game->Installed());
        // The runtime is installed once per process: the platform kind is set per run.
        System::SetPlatform(GetParam().platform);
    }
    void TearDown() override {
        _game.reset();
        System::SetPlatform(std::nullopt);
    }

    int Play(const std::string& level, const std::string& solution) {
        return _game->Run("frames 1\nload " + level + "\n" + solution, GetParam().touchInput);
    }

    std::unique_ptr<testing::ScriptedGame> _game;
};

TEST_P(PlayLevels, EveryLevelIsPlayedToTheEndByItsSolution) {
    const fs::path content(TAKO_CONTENT_DIR);
    for (const auto& entry : fs::directory_iterator(content / "levels")) {
        if (entry.path().extension() != ".level") continue;
        const CompiledLevel level = test::Compile(Files::ReadAllText(entry.path()));
        const std::string solution = Files::ReadAllText(content / "levels" / "solutions" / (level.name + ".script")) +
                                     "expect level-completed true\nexpect steps " + std::to_string(level.target) + "\n";
        EXPECT_EQ(Play(level.name, solution), RunnerOk) << level.name << ":\n" << _game->Trace();
        Engine::Instance().Reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, PlayLevels,
                         testing::PhoneAndDesktop(), testing::InputKindName);

}  // namespace
}  // namespace tako::levelc
