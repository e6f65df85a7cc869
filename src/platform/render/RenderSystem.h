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

    // The sorted draw list of one camera (what Render() hands the backend). The second form reuses the
    // view's storage.
    CameraView BuildView(const Camera& camera) const;
    void BuildView(const Camera& camera, CameraView& view) const;

    // One post pass: reads source, may write destination (through Graphics::Blit).
    using ImagePass = std::function<void(PassImage& source, PassImage& destination)>;
    // Draws the camera's view and runs the passes in order: the view is drawn into a temporary image, each
    // pass gets the current image and the other temporary (the last pass: `final`) and makes its destination
    // the current image only when it blits into it (a pass that writes nothing leaves the image as it was);
    // unless the last pass wrote `final`, the current image is copied there. Without passes the view is drawn
    // into `final`.
    void DrawWithPasses(const CameraView& view, const PassImage& final, const std::vector<ImagePass>& passes);

    // Graphics::Blit lands here.
    void Blit(const PassImage& source, const PassImage& destination, const Material* material);

private:
    RenderSystem() = default;
    // The RenderImage hooks of the enabled components on the camera's object whose type has one.
    void CollectPasses(const Camera& camera, std::vector<ImagePass>& out) const;

    struct SortKey {
        int group = 0;
        int queue = 0;
        int a = 0;
        int b = 0;
        float farFirst = 0.0f;
        int renderer = 0;
        int slot = 0;
        int index = 0;
        bool operator<(const SortKey& o) const {
            if (group != o.group) return group < o.group;
            if (queue != o.queue) return queue < o.queue;
            if (a != o.a) return a < o.a;
            if (b != o.b) return b < o.b;
            if (farFirst != o.farFirst) return farFirst < o.farFirst;
            if (renderer != o.renderer) return renderer < o.renderer;
            return slot < o.slot;
        }
    };
    static SortKey MakeKey(const DrawItem& item, int index);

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
    // Reused every frame.
    std::vector<Camera*> _cameras;
    CameraView _view;
    std::vector<ImagePass> _passes;
    mutable std::vector<SortKey> _sortKeys;
    mutable std::vector<DrawItem> _sortScratch;
    // The pass chain watches whether a pass wrote its destination.
    const PassImage* _watchedDestination = nullptr;
    bool _destinationWritten = false;
};

}  // namespace tako
