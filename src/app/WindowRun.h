#pragma once

#include <string>

#include "platform/sdl/SdlWindow.h"

namespace tako {

struct WindowRunOptions {
    std::string scene;  // first scene by name; empty with buildIndex < 0: the build list's first
    int buildIndex = -1;
    WindowOptions window;
    std::string screenshotPath;  // with screenshotFrame: write this PNG of that frame and quit
    int screenshotFrame = -1;
    int frames = -1;           // quit after this many frames (-1: run until closed)
    std::string tracePath;     // the run's trace (docs/runner.md); checked writable before
    bool showPresses = false;  // mark the last press on screen (for window tests)
};

// Exit codes of the windowed game.
enum WindowExit : int {
    WindowOk = 0,
    WindowBadInput = 2,  // a build index outside the build list
    WindowSceneFailed = 3,
    WindowNoWindow = 4,
    WindowScreenshotFailed = 5,
};

// The game in a window (see WindowPresenter) through the frame loop, until the player closes it or the options
// end the run. The platform and the game must be installed before. Returns a WindowExit.
int RunWindow(const WindowRunOptions& options);

}  // namespace tako
