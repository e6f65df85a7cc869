#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/FramePresenter.h"
#include "platform/sdl/SdlWindow.h"

namespace tako {

class GlRenderBackend;
class PressMarker;
class SdlInputTranslator;

// The game in a window (or, with SDL's offscreen driver, on a surface of the window's size). While it lives the
// GL renderer, the SDL input, the sound device (silent when there is none) and the minimise handler are
// installed; it takes them down in the reverse order when it goes, however the run ended.
// Input: closing the window asks Application to quit (the frame's end saves stored data), resizes change the
// screen size, going to the background saves the preferences, F12 writes a screenshot into the data directory,
// everything else goes to the input translator (Escape and the phones' back key as Escape).
// Frame time: measured from frame to frame (the first 1/60 s; the engine clamps). Pacing: vsync, and the target
// frame rate (AppControl) as a cap; without vsync 60 frames a second unless a target says otherwise. Offscreen
// surfaces are never paced.
class WindowPresenter final : public FramePresenter {
public:
    // Null with the reason when no window, context or renderer can be made. `showPresses` marks the last press
    // on screen (for window tests).
    static std::unique_ptr<WindowPresenter> Open(const WindowOptions& options, bool showPresses, std::string& error);
    ~WindowPresenter() override;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    void PollInput() override;
    double FrameTime() override;
    void Present() override;
    void Pace() override;

private:
    using Clock = std::chrono::steady_clock;

    WindowPresenter() = default;
    void UpdateSizes();
    void RequestScreenshot();

    // In this order, so that each goes before what it draws on.
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<GlRenderBackend> _backend;
    std::unique_ptr<SdlInputTranslator> _input;
    std::unique_ptr<PressMarker> _marker;
    bool _soundDevice = false;
    int _width = 0;  // the asked size, which an offscreen surface keeps
    int _height = 0;
    bool _vsync = false;  // the swap waits for the display
    Clock::time_point _opened;
    Clock::time_point _lastFrame;
    Clock::time_point _nextDue;
    bool _firstFrame = true;
    bool _presented = false;
};

}  // namespace tako
