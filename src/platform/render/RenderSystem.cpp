#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PassImage.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace tako {

namespace {
// Post passes are the RenderImage hooks of the components on a camera's object. The hook takes the pass
// image type; until the component base declares it with PassImage parameters no pass can be called.
template <class C>
concept TakesPassImages = requires(C& c, PassImage& image) { c.RenderImage(image, image); };

template <class C>
constexpr bool PassesAvailable() {
    return TakesPassImages<C>;
}

template <class C>
void CallRenderImage(C& component, PassImage& source, PassImage& destination) {
    if constexpr (TakesPassImages<C>) {
        component.RenderImage(source, destination);
    } else {
        (void)component;
        (void)source;
        (void)destination;
    }
}

int MaterialKey(const DrawItem& d) { return d.material != nullptr ? d.material->Id() : 0; }
int MeshKey(const DrawItem& d) { return d.mesh != nullptr ? d.mesh->Id() : 0; }
int RendererKey(const DrawItem& d) { return d.renderer != nullptr ? d.renderer->Id() : 0; }
}  // namespace

RenderSystem& RenderSystem::Instance() {
    static RenderSystem system;
    return system;
}

void RenderSystem::SetBackend(IRenderBackend* backend) { _backend = backend; }

void RenderSystem::AddOverlay(IRenderOverlay& overlay, int order) {
    const auto at = std::upper_bound(_overlays.begin(), _overlays.end(), order,
                                     [](int o, const Overlay& e) { return o < e.order; });
    _overlays.insert(at, Overlay{&overlay, order});
}

void RenderSystem::RemoveOverlay(IRenderOverlay& overlay) {
    std::erase_if(_overlays, [&](const Overlay& e) { return e.overlay == &overlay; });
}

void RenderSystem::RequestScreenshot(std::string path, ScreenshotDone done) {
    _screenshots.push_back({std::move(path), std::move(done)});
}

CameraView RenderSystem::BuildView(const Camera& camera) const {
    CameraView view;
    view.camera = &camera;
    view.projection = camera.Projection();
    view.orthographic = camera.Orthographic();
    view.fieldOfView = camera.FieldOfView();
    view.viewMatrix = view.projection.ViewMatrix();
    view.projectionMatrix = view.orthographic ? view.projection.ProjectionMatrix()
                                              : Mat4::Perspective(camera.FieldOfView(), view.projection.aspect,
                                                                  camera.NearClipPlane(), camera.FarClipPlane());
    view.clearFlags = camera.ClearFlags();
    view.backgroundColor = camera.BackgroundColor();
    view.cullingMask = camera.CullingMask();
    view.target = camera.TargetTexture();
    view.pixelWidth = camera.PixelWidth();
    view.pixelHeight = camera.PixelHeight();
    view.wantsDepthTexture = camera.GetDepthTextureMode() == DepthTextureMode::Depth;

    const Vec3 eye = view.projection.position;
    const Vec3 forward = view.projection.Forward();
    const auto mask = static_cast<unsigned>(view.cullingMask);
    for (const Ref<Renderer>& ref : RenderRegistry::Renderers().Live()) {
        const Renderer* r = ref.Get();
        if (r == nullptr || !r->IsActiveAndEnabled()) continue;
        const int layer = r->Owner().Layer();
        if (((mask >> static_cast<unsigned>(layer)) & 1u) == 0u) continue;
        const std::size_t first = view.items.size();
        r->AppendDraws(view, view.items);
        if (view.items.size() == first) continue;
        const float depth = Dot(r->WorldBounds().center - eye, forward);
        for (std::size_t i = first; i < view.items.size(); ++i) view.items[i].depth = depth;
    }

    auto isSprite = [](const DrawItem& d) { return d.kind == DrawKind::Sprite || d.kind == DrawKind::SpriteMask; };
    const auto spritesBegin = std::stable_partition(view.items.begin(), view.items.end(),
                                                    [&](const DrawItem& d) { return !isSprite(d); });
    const auto transparentBegin = std::stable_partition(view.items.begin(), spritesBegin, [](const DrawItem& d) {
        return d.renderQueue < Material::FirstTransparentQueue;
    });
    std::sort(view.items.begin(), transparentBegin, [](const DrawItem& a, const DrawItem& b) {
        if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
        if (MaterialKey(a) != MaterialKey(b)) return MaterialKey(a) < MaterialKey(b);
        if (MeshKey(a) != MeshKey(b)) return MeshKey(a) < MeshKey(b);
        if (RendererKey(a) != RendererKey(b)) return RendererKey(a) < RendererKey(b);
        return a.slot < b.slot;
    });
    std::sort(transparentBegin, spritesBegin, [](const DrawItem& a, const DrawItem& b) {
        if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;  // back to front
        if (RendererKey(a) != RendererKey(b)) return RendererKey(a) < RendererKey(b);
        return a.slot < b.slot;
    });
    std::sort(spritesBegin, view.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        const bool aMask = a.kind == DrawKind::SpriteMask;
        const bool bMask = b.kind == DrawKind::SpriteMask;
        if (aMask != bMask) return aMask;
        return RendererKey(a) < RendererKey(b);
    });
    view.firstTransparent = static_cast<int>(transparentBegin - view.items.begin());
    view.firstSprite = static_cast<int>(spritesBegin - view.items.begin());
    return view;
}

void RenderSystem::Blit(const PassImage& source, const PassImage& destination, const Material* material) {
    if (_watchedDestination != nullptr && destination.SameImage(*_watchedDestination)) _destinationWritten = true;
    Backend().Blit(source, destination, material);
}

void RenderSystem::DrawCameraWithPasses(const Camera& camera, const CameraView& view, const PassImage& final) {
    IRenderBackend& backend = Backend();
    std::vector<Component*> passes;
    if constexpr (PassesAvailable<Component>()) {
        const SceneObject& owner = camera.Owner();
        for (int i = 0; i < owner.ComponentCount(); ++i) {
            Component& c = owner.ComponentAt(i);
            if (&c == &camera || &c == &owner.GetTransform() || !c.IsAlive() || !c.IsEnabled()) continue;
            passes.push_back(&c);
        }
    }
    if (passes.empty()) {
        backend.DrawCamera(view, final);
        return;
    }
    // Ping-pong between two temporaries; a component that writes nothing to its destination leaves the
    // image as it was.
    PassImage images[2] = {PassImage::ForTemporary(0, view.pixelWidth, view.pixelHeight),
                           PassImage::ForTemporary(1, view.pixelWidth, view.pixelHeight)};
    int current = 0;
    backend.DrawCamera(view, images[current]);
    for (Component* pass : passes) {
        PassImage& destination = images[1 - current];
        _watchedDestination = &destination;
        _destinationWritten = false;
        CallGuarded("RenderImage of " + pass->GetTypeInfo().Name(),
                    [&] { CallRenderImage(*pass, images[current], destination); });
        _watchedDestination = nullptr;
        if (_destinationWritten) current = 1 - current;
    }
    backend.Blit(images[current], final, nullptr);
}

void RenderSystem::Render() {
    ParticleSystem::SimulateAll();
    IRenderBackend& backend = Backend();
    if (!backend.WantsFrames() && _screenshots.empty()) return;

    FrameInfo frame;
    frame.frame = Time::FrameCount();
    frame.screenWidth = Screen::Width();
    frame.screenHeight = Screen::Height();
    backend.BeginFrame(frame);
    for (Camera* camera : Camera::AllCameras()) {
        const CameraView view = BuildView(*camera);
        RenderTexture* target = camera->TargetTexture();
        const PassImage final = target != nullptr ? PassImage::ForTexture(*target)
                                                  : PassImage::ForScreen(frame.screenWidth, frame.screenHeight);
        DrawCameraWithPasses(*camera, view, final);
    }
    // A copy: an overlay may add or remove overlays.
    const std::vector<Overlay> overlays = _overlays;
    for (const Overlay& o : overlays) o.overlay->DrawOverlay(backend, frame);

    std::vector<Screenshot> screenshots;
    screenshots.swap(_screenshots);
    for (Screenshot& s : screenshots) {
        const ScreenshotResult result = backend.SaveScreenshot(s.path);
        if (!result.ok) Log::PlatformWarning("Screenshot \"" + s.path + "\" not taken: " + result.message);
        if (s.done) s.done(result);
    }
    backend.EndFrame();
}

}  // namespace tako
