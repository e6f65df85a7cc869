#pragma once

#include <string>

namespace tako {

struct DesktopOptions {
    std::string scene;  // first scene by name; empty with buildIndex < 0: the build list's first
    int buildIndex = -1;
    int width = 1280;   // window size
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool offscreen = false;  // SDL's offscreen driver: no display needed
    std::string screenshotPath;  // with screenshotFrame: write this PNG after that frame and quit
    int screenshotFrame = -1;
    int frames = -1;             // quit after this many frames (-1: run until closed)
    std::string tracePath;       // JSON lines: scene changes, presses, screenshots, the end
    bool showPresses = false;    // mark the last press on screen (for window tests)
};

// Exit codes of the windowed game.
enum DesktopExit : int { DesktopOk = 0, DesktopNoWindow = 4, DesktopSceneFailed = 3, DesktopScreenshotFailed = 5 };

// The windowed game: opens the window (or an offscreen surface), installs the GL renderer, the SDL input and
// the sound device (silent when there is none), boots the first scene and runs the frame loop: measured frame
// time (the first 1/60 s), vsync and the target frame rate as a cap, F12 writes a screenshot into the data
// directory, resizes update the screen size, closing quits through the engine so that stored data is saved.
// The platform and the game must be installed before. Returns a DesktopExit.
int RunDesktop(const DesktopOptions& options);

}  // namespace tako
