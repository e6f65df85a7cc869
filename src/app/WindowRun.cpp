/*
 * Runs the game in a window and turns the outcome into an exit code. Setup goes scene, trace,
 * window, boot. A failure to find the scene, open the window or boot returns before the loop
 * starts and writes no "end" line.
 */
#include "app/WindowRun.h"

#include <iostream>

#include "app/FrameLoop.h"
#include "app/RunnerTrace.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/sdl/WindowPresenter.h"

namespace tako {

int RunWindow(const WindowRunOptions& options) {
    const auto first = FirstScene(options.scene, options.buildIndex);
    if (!first) return WindowBadInput;
    RunnerTrace trace = options.tracePath.empty() ? RunnerTrace() : RunnerTrace(options.tracePath);
    std::string error;
    const auto presenter = WindowPresenter::Open(options.window, options.showPresses, error);
    if (presenter == nullptr) {
        std::cerr << "tako: no window: " << error << '\n';
        return WindowNoWindow;
    }
    FrameLoop loop(*presenter, trace);
    if (!loop.Boot(*first)) {
        std::cerr << "tako: the first scene could not start\n";
        return WindowSceneFailed;
    }
    // The screenshot callback changes this by reference, so it is read only after Run returns.
    int status = WindowOk;
    if (!options.screenshotPath.empty()) {
        loop.ScreenshotAt(options.screenshotFrame, options.screenshotPath, [&status](const ScreenshotResult& result) {
            if (!result.ok) status = WindowScreenshotFailed;
            Application::Quit();
        });
    }
    // Zero sets a limit too; a negative count leaves the run without one.
    if (options.frames >= 0) loop.QuitAfter(options.frames);
    loop.Run();
    trace.Write("end", {{"status", static_cast<long long>(status)},
                        {"caughtExceptions", static_cast<long long>(Engine::Instance().CaughtExceptionCount())}});
    return status;
}

}  // namespace tako
