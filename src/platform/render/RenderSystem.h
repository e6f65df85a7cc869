#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/NullRenderBackend.h"

namespace tako {

class Camera;
class Component;
class PassImage;

// The render phase: steps the particle systems, then (when the backend wants frames or a screenshot is
// pending) gathers every camera's draw list, hands it to the backend, runs the cameras' post passes
// (Component::RenderImage on the camera's object) and the overlays, and honours screenshot requests.
// Register once: Engine::Instance().AddSystem(RenderSystem::Instance()).
class RenderSystem final : public EngineSystem {
public:
    using ScreenshotDone = std::function<void(const ScreenshotResult&)>;

    static RenderSystem& Instance();

    void Render() override;

    // Not owned; null returns to the built-in null backend.
    void SetBackend(IRenderBackend* backend);
    IRenderBackend& Backend() { return _backend != nullptr ? *_backend : _nullBackend; }
    NullRenderBackend& DefaultBackend() { return _nullBackend; }

    // Drawn after the cameras in ascending order (then registration order). Not owned.
    void AddOverlay(IRenderOverlay& overlay, int order = 0);
    void RemoveOverlay(IRenderOverlay& overlay);

    // Taken at the end of the next render phase (the frame is gathered for it even headless). `done` gets
    // the outcome; a failure is also logged as a platform warning.
    void RequestScreenshot(std::string path, ScreenshotDone done = {});
    bool ScreenshotPending() const { return !_screenshots.empty(); }

    // The sorted draw list of one camera (what Render() hands the backend).
    CameraView BuildView(const Camera& camera) const;

    // Graphics::Blit lands here.
    void Blit(const PassImage& source, const PassImage& destination, const Material* material);

private:
    RenderSystem() = default;
    void DrawCameraWithPasses(const Camera& camera, const CameraView& view, const PassImage& final);

    struct Overlay {
        IRenderOverlay* overlay;
        int order;
    };
    struct Screenshot {
        std::string path;
        ScreenshotDone done;
    };

    IRenderBackend* _backend = nullptr;
    NullRenderBackend _nullBackend;
    std::vector<Overlay> _overlays;
    std::vector<Screenshot> _screenshots;
    // The pass chain watches whether a pass wrote its destination.
    const PassImage* _watchedDestination = nullptr;
    bool _destinationWritten = false;
};

}  // namespace tako
