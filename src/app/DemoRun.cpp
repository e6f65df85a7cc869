#include "app/DemoRun.h"

#include <filesystem>
#include <iostream>

#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"

namespace tako {

int RunDemo(const RunnerOptions& base) {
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
        HeadlessRunner runner(options);
        int status = runner.Run();
        std::cout << "[demo] scene '" << Scenes::Active().Name << "' ran " << options.frames << " frames, status "
                  << status << '\n';
        return status;
    }

    const auto shots = std::filesystem::path(Files::PersistentDir()) / "screenshots";
    std::filesystem::create_directories(shots);
    int worst = RunnerOk;
    for (const auto& [scene, solution] : levels) {
        Engine::Instance().Reset();
        RunnerOptions options = base;
        options.scene = scene;
        options.buildIndex = -1;
        options.scriptPath = solution.string();
        // Two seconds in: the opening is over and the player is about to move.
        options.screenshotPath = (shots / ("demo-" + scene + ".png")).string();
        options.screenshotFrame = static_cast<int>(2.0 / options.dt);
        // And once the first turn of the view has settled: both worlds side by side.
        options.turnScreenshotPath = (shots / ("demo-" + scene + "-turned.png")).string();
        // One trace for the whole demo, level after level.
        options.appendTrace = &scene != &levels.front().first;
        HeadlessRunner runner(options);
        int status = runner.Run();
        std::cout << "[demo] " << scene << ": " << (status == RunnerOk ? "completed" : "FAILED") << " ("
                  << runner.MetExpectations() << " expectations met, " << runner.FailedExpectations() << " failed); "
                  << "screenshots: " << options.screenshotPath
                  << (std::filesystem::exists(options.turnScreenshotPath) ? " and " + options.turnScreenshotPath
                                                                          : std::string())
                  << '\n';
        if (status > worst) worst = status;
    }
    return worst;
}

}  // namespace tako
