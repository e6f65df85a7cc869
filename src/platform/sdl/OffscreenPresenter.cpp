/*
 * Opens an offscreen window for its GL context, builds the renderer on it and installs that
 * renderer into the render system. The render system gets a raw pointer, so the presenter owns
 * both objects and withdraws the pointer when it is destroyed.
 */
#include "platform/sdl/OffscreenPresenter.h"

#include "platform/gl/GlRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlWindow.h"

namespace tako {

std::unique_ptr<OffscreenPresenter> OffscreenPresenter::Create(int width, int height, double frameTime,
                                                               std::string& error) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.vsync = false;
    auto window = SdlWindow::Open(options, error);
    if (window == nullptr) return nullptr;
    auto backend = std::make_unique<GlRenderBackend>();
    // On this early return the backend is destroyed before the window, since locals go in reverse
    // order.
    if (!backend->Ready()) {
        error = "the GL shaders do not build on " + window->Describe();
        return nullptr;
    }
    backend->SetWantsFrames(false);
    backend->SetOwnScreenTarget(true);
    auto presenter = std::unique_ptr<OffscreenPresenter>(new OffscreenPresenter(frameTime));
    presenter->_window = std::move(window);
    presenter->_backend = std::move(backend);
    RenderSystem::Instance().SetBackend(presenter->_backend.get());
    return presenter;
}

OffscreenPresenter::OffscreenPresenter(double frameTime) : _frameTime(frameTime) {}

OffscreenPresenter::~OffscreenPresenter() {
    // A backend installed since then is left in place. The members are destroyed only after this
    // body.
    if (&RenderSystem::Instance().Backend() == _backend.get()) RenderSystem::Instance().SetBackend(nullptr);
}

}  // namespace tako
