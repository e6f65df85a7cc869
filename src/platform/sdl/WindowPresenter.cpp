/*
 * Ties the SDL window to the engine's global services: Open installs the renderer, input, sound
 * and minimise handler step by step, and the destructor withdraws them. PollInput drains SDL's
 * queue, keeps window, quit and background events for itself and passes the rest to the
 * translator. UpdateSizes feeds one mapping to both Screen and the translator, so drawing and
 * pointer positions agree on the size. FrameTime and Pace keep separate clocks: one measures the
 * last frame, the other schedules the next.
 */
#include "platform/sdl/WindowPresenter.h"

#include <SDL2/SDL.h>

#include <ctime>
#include <thread>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlInputTranslator.h"
#include "platform/services/AppControl.h"
#include "platform/ui/UiDrawItem.h"

namespace tako {

// Marks the last press with a small dark square in a light frame, over everything.
class PressMarker final : public IRenderOverlay {
public:
    // The last position is kept, so the mark stays after the press has left the list, and nothing
    // is drawn before the first press. Both squares are centred on it: for a press at x = 100 the
    // light one spans 86 to 114 and the dark one 91 to 109, leaving a frame of 5.
    void DrawOverlay(IRenderBackend& backend, const FrameInfo& frame) override {
        const auto& presses = Input::Presses();
        if (!presses.empty()) {
            _position = presses.back().Position;
            _has = true;
        }
        auto* ui = dynamic_cast<IUiRenderBackend*>(&backend);
        if (ui == nullptr || !_has) return;
        std::vector<UiDrawItem> items(2);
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

namespace {

// Uses UTC, so names sort by time whatever the local zone. With a four-digit year the name has 30
// characters, well within the buffer.
std::string ScreenshotName() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "screenshot-%Y%m%d-%H%M%S.png", &tm);
    return buf;
}

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::Open(const WindowOptions& options, bool showPresses,
                                                       std::string& error) {
    auto presenter = std::unique_ptr<WindowPresenter>(new WindowPresenter());
    WindowPresenter& p = *presenter;
    p._opened = Clock::now();
    p._width = options.width;
    p._height = options.height;
    p._window = SdlWindow::Open(options, error);
    // Returning early destroys the half-built presenter, so its destructor has to cope with
    // members that were not set yet.
    if (p._window == nullptr) return nullptr;
    Log::PlatformInfo("Window: " + p._window->Describe() + (p._window->Offscreen() ? " (offscreen)" : ""));
    p._backend = std::make_unique<GlRenderBackend>();
    if (!p._backend->Ready()) {
        error = "the renderer's shaders do not build on " + p._window->Describe();
        return nullptr;
    }
    // Asks for the swap interval in force, since a driver may refuse the one requested; Pace then
    // falls back on its own timing.
    p._vsync = !p._window->Offscreen() && SDL_GL_GetSwapInterval() != 0;

    p._backend->SetOwnScreenTarget(p._window->Offscreen());
    RenderSystem::Instance().SetBackend(p._backend.get());
    if (showPresses) {
        p._marker = std::make_unique<PressMarker>();
        RenderSystem::Instance().AddOverlay(*p._marker, 1000);
    }
    p._input = std::make_unique<SdlInputTranslator>();
    // Needs both the window and the translator, which receives the mapping here.
    p.UpdateSizes();
    SdlAudioBackend::Install();
    p._soundDevice = true;
    // The handler holds a bare pointer, which is why the destructor clears it before the window
    // goes.
    SdlWindow* window = p._window.get();
    AppControl::SetBackgroundHandler([window] { window->Minimise(); });
    p._nextDue = Clock::now();
    return presenter;
}

// Members are destroyed after this body, so the pointers held outside are withdrawn first. The
// renderer is removed only if it is still the installed one, which leaves a replacement in place.
WindowPresenter::~WindowPresenter() {
    AppControl::SetBackgroundHandler(nullptr);
    if (_soundDevice) AudioSystem::Instance().SetBackend(nullptr);
    if (_marker != nullptr) RenderSystem::Instance().RemoveOverlay(*_marker);
    if (_backend != nullptr && &RenderSystem::Instance().Backend() == _backend.get()) {
        RenderSystem::Instance().SetBackend(nullptr);
    }
}

void WindowPresenter::UpdateSizes() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    _window->DrawableSize(pw, ph);
    _window->WindowSize(ww, wh);
    const WindowMapping mapping = WindowMapping::From(ww, wh, pw, ph, _width, _height, _window->Offscreen());
    Screen::SetSize(mapping.pixelWidth, mapping.pixelHeight);
    _input->SetMapping(mapping);
}

void WindowPresenter::RequestScreenshot() {
    std::string path;
    try {
        path = (Files::PersistentDir() / ScreenshotName()).string();
    } catch (const std::exception& e) {
        Log::PlatformWarning(std::string("Screenshot: no data directory: ") + e.what());
        return;
    }
    // The callback owns a copy of the path, so it can still name the file after this function has
    // returned.
    RenderSystem::Instance().RequestScreenshot(path, [path](const ScreenshotResult& result) {
        if (result.ok) Log::PlatformInfo("Screenshot written: " + path);
    });
}

void WindowPresenter::PollInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                // A move to a display of another pixel density changes the drawable without a resize.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESIZED ||
                    event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    UpdateSizes();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_TERMINATING:
                // The lift events may not arrive once the app is in the background, so live
                // touches are ended now.
                _input->CancelTouches();
                Prefs::Save();
                break;
            case SDL_KEYDOWN:
                // F12 still reaches the translator as a key; the repeat check gives one screenshot
                // per press.
                if (event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) RequestScreenshot();
                _input->Translate(event);
                break;
            default: _input->Translate(event); break;
        }
    }
}

// Each call restarts the measurement, so it belongs once in a frame. The first has no earlier time
// to subtract.
double WindowPresenter::FrameTime() {
    const Clock::time_point now = Clock::now();
    const double seconds = _firstFrame ? 1.0 / 60.0 : std::chrono::duration<double>(now - _lastFrame).count();
    _firstFrame = false;
    _lastFrame = now;
    return seconds;
}

void WindowPresenter::Present() {
    _window->Swap();
    if (_presented) return;
    _presented = true;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - _opened).count();
    Log::PlatformInfo("First frame after " + std::to_string(ms) + " ms");
}

// With a target of 50 the budget is 20 ms: if the last due time was 100 and it is now 113, the
// thread sleeps until 120. At 135 it does not sleep, and the next frame is due at 155. The same
// reset absorbs a schedule left behind while no target was set.
void WindowPresenter::Pace() {
    if (_window->Offscreen()) return;
    int target = AppControl::TargetFrameRate();
    if (target <= 0 && !_vsync) target = 60;
    if (target <= 0) return;
    // Frames are due a budget apart; a frame that ran late moves the schedule rather than hurrying the next ones.
    const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    const Clock::time_point now = Clock::now();
    _nextDue += budget;
    if (_nextDue <= now) {
        _nextDue = now;
        return;
    }
    std::this_thread::sleep_until(_nextDue);
}

}  // namespace tako
