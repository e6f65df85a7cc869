#pragma once

#include <functional>

namespace tako {

// Application-wide controls the game asks of the device: frame rate and going to the background.
class AppControl {
public:
    // The game always runs as a built application: never "in an editor, not playing".
    static bool IsEditorNotPlaying() { return false; }

    // Stored for the windowed main loop, which paces frames to it; headless runs ignore it. 0 or less: no target
    // (the default, -1).
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();

    // Moves the game behind the home screen (phones) or minimises the window (desktop) through the handler the
    // windowed layer installs. Without one (headless) the request is only counted.
    static void SendToBackground();
    static int BackgroundRequests();
    // Null removes the handler. Also resets the request count (for tests).
    static void SetBackgroundHandler(std::function<void()> handler);
};

}  // namespace tako
