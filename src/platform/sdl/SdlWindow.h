#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace tako {

struct WindowOptions {
    std::string title = "tako";
    int width = 1280;   // window size in screen coordinates
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Use SDL's offscreen video driver (EGL; Mesa's software renderer without a GPU): no display needed.
    bool offscreen = false;
};

// An SDL window with an OpenGL 3.3 core context (GLES 3.0 on phones), 24-bit depth and 8-bit stencil,
// resizable and high-DPI aware. Opening starts SDL's video; closing ends it.
class SdlWindow {
public:
    // Null with the reason when no window or context can be made.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Pixels of the drawing surface (the viewport); may exceed the window size on high-DPI screens.
    void DrawableSize(int& width, int& height) const;
    // Size in the coordinates of mouse events.
    void WindowSize(int& width, int& height) const;
    void Swap();
    void Minimise();
    bool Offscreen() const { return _offscreen; }
    // "GL renderer, version" of the context.
    std::string Describe() const;
    SDL_Window* Handle() const { return _window; }

private:
    SdlWindow() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
};

}  // namespace tako
