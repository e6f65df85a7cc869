/*
 * Runs the game on an SDL window from opening to shutdown. RunDesktop sets up the window, the GL
 * renderer and the audio, boots the first scene and loops until the engine has quit. Each pass
 * polls events, requests a due screenshot, runs one engine frame, writes the trace, swaps and then
 * waits out the rest of the frame's time. The render system and the background handler hold
 * pointers to its local objects, so both exits after the setup withdraw them before returning.
 */
#include "platform/sdl/SdlDesktop.h"

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlInputTranslator.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/AppControl.h"
#include "platform/ui/UiDrawItem.h"

namespace tako {

namespace {

// Writes one JSON object per line, each with its kind and the current frame count. Without a path
// no file is opened and nothing is recorded.
class Trace {
public:
    explicit Trace(const std::string& path) {
        if (!path.empty()) _out.open(path, std::ios::trunc);
    }
    void Write(const char* kind, nlohmann::json data) {
        if (!_out) return;
        data["frame"] = Time::FrameCount();
        data["kind"] = kind;
        _out << data.dump() << '\n';
        // Flushing each line keeps the trace readable up to the last event if the process dies.
        _out.flush();
    }

private:
    std::ofstream _out;
};

// Marks the last press with a small dark square in a light frame, over everything.
class PressMarker final : public IRenderOverlay {
public:
    void Set(Vec2 position) {
        _position = position;
        _has = true;
    }
    void DrawOverlay(IRenderBackend& backend, const FrameInfo& frame) override {
        // A backend that cannot draw UI items gets no marker.
        auto* ui = dynamic_cast<IUiRenderBackend*>(&backend);
        if (ui == nullptr || !_has) return;
        std::vector<UiDrawItem> items(2);
        // Half the size is subtracted to centre each square on the press. For a press at (100, 50)
        // the light one spans 86 to 114 across and the dark one 91 to 109, which leaves a border
        // of 5.
        items[0].rect = {_position.x - 14, _position.y - 14, 28, 28};
        items[0].color = Color{1.0f, 1.0f, 1.0f, 1.0f};
        items[1].rect = {_position.x - 9, _position.y - 9, 18, 18};
        items[1].color = Color{0.1f, 0.1f, 0.15f, 1.0f};
        ui->DrawUi(items, frame);
    }

private:
    Vec2 _position;
    bool _has = false;
};

std::string ScreenshotName() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // UTC keeps the name independent of the local time zone, and the order from year down to
    // second makes names sort by time.
    gmtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "screenshot-%Y%m%d-%H%M%S.png", &tm);
    return buf;
}

}  // namespace

// Returns DesktopOk or the code of what failed. Failures before the loop return at once, while a
// failed screenshot sets the status and lets the loop end normally.
int RunDesktop(const DesktopOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.vsync = options.vsync;
    windowOptions.offscreen = options.offscreen;
    std::string error;
    auto window = SdlWindow::Open(windowOptions, error);
    if (window == nullptr) {
        std::cerr << "tako: no window: " << error << '\n';
        return DesktopNoWindow;
    }
    Log::PlatformInfo("Window: " + window->Describe() + (window->Offscreen() ? " (offscreen)" : ""));
    // Declared after the window, so it is destroyed first, while its GL context still exists.
    GlRenderBackend backend;
    if (!backend.Ready()) {
        std::cerr << "tako: the renderer's shaders do not build on " << window->Describe() << '\n';
        return DesktopNoWindow;
    }
    backend.SetOwnScreenTarget(window->Offscreen());
    RenderSystem::Instance().SetBackend(&backend);
    PressMarker marker;
    if (options.showPresses) RenderSystem::Instance().AddOverlay(marker, 1000);

    SdlInputTranslator input;
    auto updateSizes = [&] {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        window->DrawableSize(pw, ph);
        window->WindowSize(ww, wh);
        // Drawable pixels and window units can differ, for example 2560x1440 pixels for a 1280x720
        // window, so the input translator gets both. Offscreen, or when the drawable is empty, the
        // requested size serves for both, which keeps a zero size from reaching Screen.
        if (window->Offscreen() || pw <= 0 || ph <= 0) {
            pw = ww = options.width;
            ph = wh = options.height;
        }
        Screen::SetSize(pw, ph);
        input.SetSizes(ww, wh, pw, ph);
    };
    // Done before Boot, so that the first scene starts with the real screen size.
    updateSizes();
    SdlAudioBackend::Install();
    SdlWindow* windowPtr = window.get();
    AppControl::SetBackgroundHandler([windowPtr] { windowPtr->Minimise(); });

    Trace trace(options.tracePath);
    std::string first = options.scene;
    // A scene given by name wins. The build index counts only when it is inside the build list,
    // otherwise Boot receives an empty name.
    if (first.empty() && options.buildIndex >= 0 && options.buildIndex < Scenes::BuildCount()) {
        first = Scenes::BuildList()[static_cast<std::size_t>(options.buildIndex)];
    }
    if (!Engine::Instance().Boot(first)) {
        std::cerr << "tako: the first scene could not start\n";
        trace.Write("error", {{"message", "the first scene could not start"}});
        RenderSystem::Instance().SetBackend(nullptr);
        RenderSystem::Instance().RemoveOverlay(marker);
        AppControl::SetBackgroundHandler(nullptr);
        return DesktopSceneFailed;
    }
    std::string lastScene;
    int status = DesktopOk;
    bool screenshotTaken = false;
    bool firstFrameReported = false;
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool firstFrame = true;

    while (!Engine::Instance().HasQuit()) {
        const std::uint64_t frameStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                // The loop is left only at its own condition, so the rest of this pass still runs.
                Application::Quit();
            } else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                         event.window.event == SDL_WINDOWEVENT_RESIZED)) {
                updateSizes();
            } else if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_TERMINATING) {
                // The process may be ended while in the background without another event, so
                // settings are saved now and touches whose release may never arrive are cancelled.
                input.CancelTouches();
                Prefs::Save();
            } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) {
                // Without a data directory the path stays empty and no screenshot is requested,
                // but the key press still goes on to the game.
                std::string path;
                try {
                    path = (Files::PersistentDir() / ScreenshotName()).string();
                } catch (const std::exception& e) {
                    Log::PlatformWarning(std::string("Screenshot: no data directory: ") + e.what());
                }
                if (!path.empty()) {
                    // The callback holds its own copy of the path because the local one is gone
                    // when this block ends.
                    RenderSystem::Instance().RequestScreenshot(path, [path](const ScreenshotResult& r) {
                        if (r.ok) Log::PlatformInfo("Screenshot written: " + path);
                    });
                }
                input.Translate(event);
            } else {
                input.Translate(event);
            }
        }

        // The number of the frame about to run. The request has to be made before Frame, so with
        // screenshotFrame 1 and a count of 0 it is made on this pass.
        const int next = Time::FrameCount() + 1;
        if (!screenshotTaken && !options.screenshotPath.empty() && next >= options.screenshotFrame) {
            screenshotTaken = true;
            // Captures status and trace by reference, so it must run before this function returns.
            // The run ends once the result is known, whether or not it succeeded.
            RenderSystem::Instance().RequestScreenshot(options.screenshotPath, [&](const ScreenshotResult& r) {
                trace.Write("screenshot", {{"path", r.path}, {"ok", r.ok}, {"message", r.message}});
                if (!r.ok) status = DesktopScreenshotFailed;
                Application::Quit();
            });
        }

        const std::uint64_t now = SDL_GetPerformanceCounter();
        // The first frame has no earlier one to measure from and takes a nominal 1/60 second.
        // Later values span a whole pass, including the swap and the delay.
        double dt = firstFrame ? 1.0 / 60.0 : static_cast<double>(now - last) / frequency;
        firstFrame = false;
        last = now;
        Engine::Instance().Frame(dt);
        if (!firstFrameReported) {
            firstFrameReported = true;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            Log::PlatformInfo("First frame after " + std::to_string(static_cast<int>(ms)) + " ms");
        }

        const auto active = Scenes::Active();
        // The name starts out empty, so the first scene is recorded as a change as well.
        if (active.Name != lastScene) {
            lastScene = active.Name;
            trace.Write("scene", {{"name", active.Name}});
        }
        for (const PointerEvent& press : Input::Presses()) {
            trace.Write("press", {{"source", press.Source == PointerSource::Mouse ? "mouse" : "touch"},
                                  {"x", press.Position.x},
                                  {"y", press.Position.y}});
            // Frame has already run for this pass, so the marker moves with the next frame drawn.
            marker.Set(press.Position);
        }
        window->Swap();

        // A negative count means no limit. With 3, the run ends after the pass in which the frame
        // count reaches 3.
        if (options.frames >= 0 && Time::FrameCount() >= options.frames) Application::Quit();
        // Cap at the target frame rate (vsync usually paces already); without vsync hold 60 by default.
        int target = AppControl::TargetFrameRate();
        if (target <= 0 && SDL_GL_GetSwapInterval() == 0) target = 60;
        // Offscreen runs are not held back, as nobody watches them in real time.
        if (target > 0 && !window->Offscreen()) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
            const double budget = 1.0 / target;
            // At 60 frames a second the budget is about 16.7 ms. If 6 ms are spent, the remaining
            // 10.7 are cut to a delay of 10, so the wait rounds down rather than past the budget.
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    trace.Write("end", {{"status", status}});
    // The backend, the marker and the window are locals, so every pointer to them is withdrawn
    // before they are destroyed.
    RenderSystem::Instance().SetBackend(nullptr);
    RenderSystem::Instance().RemoveOverlay(marker);
    AppControl::SetBackgroundHandler(nullptr);
    return status;
}

}  // namespace tako
