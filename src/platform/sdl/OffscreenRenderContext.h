#pragma once

#include <memory>
#include <string>

namespace tako {

class GlRenderBackend;
class SdlWindow;

// Pixels for a run without a window: an offscreen GL context (SDL's offscreen driver, EGL) of the screen's
// size with the GL renderer installed into the render system. Frames are drawn only when a screenshot is
// asked for. Removing it returns the render system to its null backend.
class OffscreenRenderContext {
public:
    // Null with the reason when no offscreen context can be made.
    static std::unique_ptr<OffscreenRenderContext> Create(int width, int height, std::string& error);
    ~OffscreenRenderContext();
    OffscreenRenderContext(const OffscreenRenderContext&) = delete;
    OffscreenRenderContext& operator=(const OffscreenRenderContext&) = delete;

    GlRenderBackend& Backend() { return *_backend; }

private:
    OffscreenRenderContext() = default;
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<GlRenderBackend> _backend;
};

}  // namespace tako
