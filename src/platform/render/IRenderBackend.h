#pragma once

#include <string>

#include "platform/render/DrawList.h"

namespace tako {

class Material;
class PassImage;

struct ScreenshotResult {
    bool ok = false;
    std::string path;
    // Why it failed ("no pixels: ..."), empty on success.
    std::string message;
};

// What a renderer must do to show a frame. The render system calls, per frame: BeginFrame; DrawCamera for
// every camera in drawing order (depth, then id) and Blit for the post passes; the overlays (UI); then
// SaveScreenshot for each pending request; EndFrame.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    // True when it shows or records every frame. With false (headless) frames are gathered only when a
    // screenshot is pending.
    virtual bool WantsFrames() const = 0;
    // Whether it produces pixels (a null backend does not; screenshots then fail clearly).
    virtual bool DrawsPixels() const = 0;

    virtual void BeginFrame(const FrameInfo& frame) = 0;
    // Clears as the camera asks and draws view.items in order into target.
    virtual void DrawCamera(const CameraView& view, const PassImage& target) = 0;
    virtual void Blit(const PassImage& source, const PassImage& destination, const Material* material) = 0;
    // The finished screen image as a PNG file at path.
    virtual ScreenshotResult SaveScreenshot(const std::string& path) = 0;
    virtual void EndFrame() = 0;
};

// Something drawn over every camera, after the cameras (the UI's canvases). The UI module implements it
// and talks to the backend through its own drawing interface (found with dynamic_cast on the backend).
class IRenderOverlay {
public:
    virtual ~IRenderOverlay() = default;
    virtual void DrawOverlay(IRenderBackend& backend, const FrameInfo& frame) = 0;
};

}  // namespace tako
