#include "app/DemoRun.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/render/RenderSystem.h"
#include "save/GameRecords.h"
#include "save/PersistentDataManager.h"
#include "startup/InitializeGame.h"

namespace tako {

namespace {

constexpr const char* DemoStartScene = "DemoStart";

// What the start scene leaves for the levels, without the intro and the cloud save: the saved records read
// from the data directory, created or refreshed. Progress made in the demo only ever adds to the player's.
class DemoStart : public Component {
    TAKO_COMPONENT(DemoStart, Component)

public:
    void Start() override {
        InitializeGame::LoadLocalRecordsWithoutCloud();
    }
};

// The level's solution, played from the demo's start: the level is loaded first.
std::filesystem::path DemoScript(const std::filesystem::path& folder, const std::string& scene,
                                 const std::filesystem::path& solution) {
    const std::filesystem::path script = folder / (scene + ".script");
    Files::WriteAllText(script, "load " + scene + "\n" + Files::ReadAllText(solution));
    return script;
}

// "; screenshots: A and B" for those of the run's screenshots that were written, or nothing.
std::string WrittenScreenshots(const RunnerOptions& options) {
    std::string written;
    for (const std::string* path : {&options.screenshotPath, &options.turnScreenshotPath}) {
        if (path->empty() || !std::filesystem::exists(*path)) continue;
        written += (written.empty() ? "; screenshots: " : " and ") + *path;
    }
    return written;
}

}  // namespace

int RunDemo(const RunnerOptions& base, FramePresenter* presenter) {
    const auto root = Resources::ContentRoot();
    std::vector<std::pair<std::string, std::filesystem::path>> levels;
    for (const auto& scene : Scenes::BuildList()) {
        auto solution = root / "levels" / "solutions" / (scene + ".script");
        if (std::filesystem::exists(solution)) levels.emplace_back(scene, solution);
    }

    if (levels.empty()) {
        std::cout << "[demo] no level ships a solution yet; running the first scene for 3 seconds\n";
        RunnerOptions options = base;
        options.frames = static_cast<int>(3.0 / options.dt);
        HeadlessRunner runner(options, presenter);
        int status = runner.Run();
        std::cout << "[demo] scene '" << Scenes::Active().Name << "' ran " << options.frames << " frames, status "
                  << status << '\n';
        return status;
    }

    // Without pixels (no rendering backend) there is nothing to take; say so once.
    const bool screenshots = RenderSystem::Instance().Backend().DrawsPixels();
    const auto shots = std::filesystem::path(Files::PersistentDir()) / "screenshots";
    if (screenshots) {
        std::filesystem::create_directories(shots);
    } else {
        std::cout << "[demo] no rendering backend: no screenshots (--render offscreen draws them)\n";
    }
    const std::filesystem::path scripts =
        std::filesystem::temp_directory_path() / ("tako-demo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scripts);
    Scenes::Register(DemoStartScene, [] { SceneObject::Create(DemoStartScene).AddComponent<DemoStart>(); });
    int worst = RunnerOk;
    for (const auto& [scene, solution] : levels) {
        Engine::Instance().Reset();
        RunnerOptions options = base;
        options.scene = DemoStartScene;
        options.buildIndex = -1;
        options.scriptPath = DemoScript(scripts, scene, solution).string();
        options.screenshotPath.clear();
        if (screenshots) {
            // Two seconds in: the opening is over and the player is about to move.
            options.screenshotPath = (shots / ("demo-" + scene + ".png")).string();
            options.screenshotFrame = static_cast<int>(2.0 / options.dt);
            // And once the first turn of the view has settled: both worlds side by side.
            options.turnScreenshotPath = (shots / ("demo-" + scene + "-turned.png")).string();
            // Those of an earlier demo must not pass for this one's.
            std::error_code ignored;
            std::filesystem::remove(options.screenshotPath, ignored);
            std::filesystem::remove(options.turnScreenshotPath, ignored);
        }
        // One trace for the whole demo, level after level.
        options.appendTrace = &scene != &levels.front().first;
        HeadlessRunner runner(options, presenter);
        const int status = runner.Run();
        std::cout << "[demo] " << scene << ": " << (status == RunnerOk ? "completed" : "FAILED") << " ("
                  << runner.MetExpectations() << " expectations met, " << runner.FailedExpectations() << " failed)"
                  << WrittenScreenshots(options) << '\n';
        if (status > worst) worst = status;
    }
    Engine::Instance().Reset();
    Scenes::Unregister(DemoStartScene);
    std::error_code ignored;
    std::filesystem::remove_all(scripts, ignored);
    return worst;
}

}  // namespace tako
