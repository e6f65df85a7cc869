#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/RunnerTrace.h"
#include "platform/core/FramePresenter.h"
#include "platform/io/Log.h"
#include "platform/render/IRenderBackend.h"

namespace tako {

// The first scene of a run: `scene` by name, else the build list's scene `buildIndex` (when 0 or more), else ""
// (the build list's first). Nothing, with the message on standard error, for an index outside the build list.
std::optional<std::string> FirstScene(const std::string& scene, int buildIndex);

// The one frame loop of every run, in a window, on an offscreen surface or headless: each frame polls the
// presenter's input, asks for the screenshots due, runs the engine's frame for the presenter's frame time,
// traces what changed (the active scene, presses), presents and paces. While it lives, log lines go to the trace.
class FrameLoop {
public:
    using ScreenshotDone = std::function<void(const ScreenshotResult&)>;

    // Neither is owned; both must outlive the loop.
    FrameLoop(FramePresenter& presenter, RunnerTrace& trace);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Starts the first scene (Engine::Boot); false, with an error line in the trace, when it cannot.
    bool Boot(const std::string& firstScene);

    // A screenshot of frame `frame` (of the next frame once that has passed). The outcome goes to the trace and
    // to `done`; a failure is also logged once, by the render system.
    void ScreenshotAt(int frame, std::string path, ScreenshotDone done = {});
    // Quits through Application at the end of frame `frame` (of the next frame once that has passed), so that the
    // quit hooks run and stored data is saved.
    void QuitAfter(int frame) { _quitAfter = frame; }

    // One frame.
    void Step();
    // Frames until the engine has quit.
    void Run();

private:
    struct PendingScreenshot {
        int frame;
        std::string path;
        ScreenshotDone done;
    };
    void RequestDueScreenshots();
    void TraceScene();
    void TracePresses();

    FramePresenter& _presenter;
    RunnerTrace& _trace;
    LogListenerToken _logToken = 0;
    std::vector<PendingScreenshot> _screenshots;
    std::string _lastScene;
    int _quitAfter = -1;
};

}  // namespace tako
