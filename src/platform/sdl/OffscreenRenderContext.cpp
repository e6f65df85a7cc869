/*
 * Builds an offscreen window and a GL renderer on its context, then lends the renderer to the
 * render system by raw pointer. The object must outlive that use, and its destructor undoes the
 * steps in reverse order.
 */
#include "platform/sdl/OffscreenRenderContext.h"

#include "platform/gl/GlRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlWindow.h"

namespace tako {

std::unique_ptr<OffscreenRenderContext> OffscreenRenderContext::Create(int width, int height, std::string& error) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.vsync = false;
    auto window = SdlWindow::Open(options, error);
    if (window == nullptr) return nullptr;
    auto backend = std::make_unique<GlRenderBackend>();
    if (!backend->Ready()) {
        error = "the GL shaders do not build on " + window->Describe();
        return nullptr;
    }
    backend->SetWantsFrames(false);
    backend->SetOwnScreenTarget(true);
    auto context = std::unique_ptr<OffscreenRenderContext>(new OffscreenRenderContext());
    context->_window = std::move(window);
    context->_backend = std::move(backend);
    RenderSystem::Instance().SetBackend(context->_backend.get());
    return context;
}

OffscreenRenderContext::~OffscreenRenderContext() {
    // Clears the render system only if it still points at this backend, so a later one stays
    // installed.
    if (&RenderSystem::Instance().Backend() == _backend.get()) RenderSystem::Instance().SetBackend(nullptr);
    // The backend goes first, while the GL context it was built on still exists.
    _backend.reset();
    _window.reset();
}

}  // namespace tako
