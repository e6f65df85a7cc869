#pragma once

// An offscreen GL context under Mesa's software rasteriser with the GL backend installed, for the benchmarks
// that draw; the backend is removed again when it goes.

#include <memory>
#include <string>

#include "platform/gl/GlRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlWindow.h"

namespace tako::bench {

struct OffscreenGl {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderBackend> backend;
    std::string error;

    // False (with `error` set when the context could not open) when there is nothing to draw with.
    bool Open(int width, int height) {
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        options.vsync = false;
        window = SdlWindow::Open(options, error);
        if (window == nullptr) return false;
        backend = std::make_unique<GlRenderBackend>();
        backend->SetOwnScreenTarget(true);
        RenderSystem::Instance().SetBackend(backend.get());
        Screen::SetSize(width, height);
        return backend->Ready();
    }
    ~OffscreenGl() {
        RenderSystem::Instance().SetBackend(nullptr);
        backend.reset();
        window.reset();
    }
};

}  // namespace tako::bench
