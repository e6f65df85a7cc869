#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace tako {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches stay touches and the mouse stays the mouse: no synthesised events either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    auto window = std::unique_ptr<SdlWindow>(new SdlWindow());
    const char* driver = SDL_GetCurrentVideoDriver();
    window->_offscreen = driver != nullptr && SDL_strcmp(driver, "offscreen") == 0;

#if defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int width = options.width;
    int height = options.height;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // SDL takes a desktop-fullscreen window for the display's size at once, but only a window manager makes
        // it so; without one (a bare X server) the window would keep the asked size while SDL reports the
        // display's, and the viewport and the mouse would be off by the difference. Asked at the display's size,
        // the window is that size either way.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    window->_window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window->_window == nullptr) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (window->_context == nullptr) {
        error = std::string("OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
    if (!window->_offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return window;
}

// Releases in reverse order of creation: the context needs its window, and both need the video
// subsystem. The null checks cover an Open that failed halfway.
SdlWindow::~SdlWindow() {
    if (_context != nullptr) SDL_GL_DeleteContext(_context);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

void SdlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(_window, &width, &height); }

void SdlWindow::Swap() { SDL_GL_SwapWindow(_window); }

void SdlWindow::Minimise() { SDL_MinimizeWindow(_window); }

// glGetString returns null without a current context, which shows here as "?".
std::string SdlWindow::Describe() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer != nullptr ? renderer : "?") + ", " + (version != nullptr ? version : "?");
}

}  // namespace tako
