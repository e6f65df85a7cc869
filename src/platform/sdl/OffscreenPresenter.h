#pragma once

#include <memory>
#include <string>

#include "platform/core/FramePresenter.h"

namespace tako {

class GlRenderBackend;
class SdlWindow;

// Pixels for a run without a window: an offscreen GL context (SDL's offscreen driver, EGL) of the screen's size
// with the GL renderer installed into the render system while it lives. Frames last the fixed frame time, input
// comes from the injector alone and frames are drawn only when a screenshot is asked for, so nothing is shown.
class OffscreenPresenter final : public FramePresenter {
public:
    // Null with the reason when no offscreen context can be made.
    static std::unique_ptr<OffscreenPresenter> Create(int width, int height, double frameTime, std::string& error);
    ~OffscreenPresenter() override;
    OffscreenPresenter(const OffscreenPresenter&) = delete;
    OffscreenPresenter& operator=(const OffscreenPresenter&) = delete;

    void PollInput() override {}
    double FrameTime() override { return _frameTime; }
    void Present() override {}
    void Pace() override {}

    // The renderer behind the pixels, for tools that read the screen back.
    GlRenderBackend& Backend() { return *_backend; }

private:
    explicit OffscreenPresenter(double frameTime);
    // In this order, so that the backend goes before its context.
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<GlRenderBackend> _backend;
    double _frameTime;
};

}  // namespace tako
