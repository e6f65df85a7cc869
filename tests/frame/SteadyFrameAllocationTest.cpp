// A level at rest allocates nothing per frame: every frame's work reuses what the first frames built. The global
// operator new of this binary counts while a frame runs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "support/CountingNew.h"
#include "support/FreshGame.h"

namespace tako {
namespace {

namespace fs = std::filesystem;

class SteadyFrames : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("tako-steady-frames-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
        RuntimeOptions runtime;
        runtime.contentDir = TAKO_LEVEL_CONTENT_DIR;
        runtime.dataDir = (_dir / "data").string();
        ASSERT_TRUE(InstallRuntime(runtime));
        Engine::Instance().Reset();
        testing::RegisterFreshGameScene("SteadyFramesStart");
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Scenes::Unregister("SteadyFramesStart");
        fs::remove_all(_dir);
    }

    // Loads the level through a fresh game and runs until it rests.
    int Load(const std::string& level) {
        std::ofstream(_dir / "load.script") << "frames 1\nload " << level << "\nwait idle\nexpect scene " << level
                                            << "\n";
        RunnerOptions options;
        options.scene = "SteadyFramesStart";
        options.scriptPath = (_dir / "load.script").string();
        return HeadlessRunner(options).Run();
    }

    fs::path _dir;
};

TEST_F(SteadyFrames, ALevelAtRestAllocatesNothing) {
    ASSERT_EQ(Load("Level006"), RunnerOk);
    Engine& engine = Engine::Instance();
    // A few more frames for whatever builds its buffers on a later frame (an animator's first blend, a pool).
    for (int i = 0; i < 120; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    constexpr int kFrames = 600;
    test::CountedAllocations::Start();
    for (int i = 0; i < kFrames; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    test::CountedAllocations::Stop();
    EXPECT_EQ(test::CountedAllocations::allocations, 0u)
        << test::CountedAllocations::bytes << " bytes over " << kFrames << " frames";
}

}  // namespace
}  // namespace tako
