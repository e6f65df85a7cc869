/*
 * Builds a sorted draw list per camera and drives the backend through a frame. Render steps the
 * particles, then takes the cameras one by one through BuildView, CollectPasses and
 * DrawWithPasses, and finishes with overlays and screenshots before EndFrame. Post passes report
 * back indirectly: Blit compares its destination with the image DrawWithPasses is watching and
 * raises a flag. BuildView is const yet fills sort buffers shared by the whole system, so two
 * calls must not overlap.
 */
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

// CollectPasses is not a template, so even the branch its if constexpr rejects has to compile.
// Keeping the call in this template lets the compiler drop it when the hook has other parameters.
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
// 0 opaque, 1 transparent meshes, particles and lines, 2 masks and sprites.
int DrawGroup(const DrawItem& d) {
    // The kind is tested before the queue, so a sprite with an opaque queue still lands in group
    // 2.
    if (d.kind == DrawKind::Sprite || d.kind == DrawKind::SpriteMask) return 2;
    return d.renderQueue < Material::FirstTransparentQueue ? 0 : 1;
}
}  // namespace

// Opaque: (queue, material, mesh); transparent: (queue, sorting order, farther first); masks and sprites:
// (sorting order, masks first). Ties: renderer id, then slot.
RenderSystem::SortKey RenderSystem::MakeKey(const DrawItem& d, int index) {
    SortKey k;
    k.group = DrawGroup(d);
    // Not compared by operator<; it tells BuildView where the item sat before sorting.
    k.index = index;
    k.renderer = RendererKey(d);
    k.slot = d.slot;
    // The queue stays 0 here, so it has no say among sprites. With sorting order 3 for both, a
    // mask (3, 0) precedes a sprite (3, 1), and a sprite of order 2 precedes both.
    if (k.group == 2) {
        k.a = d.sortingOrder;
        k.b = d.kind == DrawKind::SpriteMask ? 0 : 1;
    } else if (k.group == 0) {
        k.queue = d.renderQueue;
        k.a = MaterialKey(d);
        k.b = MeshKey(d);
    } else {
        k.queue = d.renderQueue;
        k.a = d.sortingOrder;
        // Negated because keys sort ascending: depth 10 becomes -10 and is drawn before depth 2,
        // which becomes -2.
        k.farFirst = -d.depth;
    }
    return k;
}

RenderSystem& RenderSystem::Instance() {
    static RenderSystem system;
    return system;
}

// Render and DrawWithPasses keep the backend they started with while Blit looks it up again, so
// swap backends between frames, not inside a pass or overlay.
void RenderSystem::SetBackend(IRenderBackend* backend) { _backend = backend; }

void RenderSystem::AddOverlay(IRenderOverlay& overlay, int order) {
    // Finds the first entry with a greater order, so equals keep registration order: adding 5 to
    // 0, 5, 9 puts it just before the 9.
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
    BuildView(camera, view);
    return view;
}

void RenderSystem::BuildView(const Camera& camera, CameraView& view) const {
    view.items.clear();
    view.camera = &camera;
    // The camera fields must be set before the renderer loop, because AppendDraws receives this
    // same view while it is being built. The two group boundaries are not valid until the end.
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
    // Unsigned, so that shifting a mask with the top bit set brings in zeros. Layer 3 is drawn
    // when bit 3 (value 8) is set; layers must lie in 0 to 31 for the shift to be defined.
    const auto mask = static_cast<unsigned>(view.cullingMask);
    for (const Ref<Renderer>& ref : RenderRegistry::Renderers().Live()) {
        const Renderer* r = ref.Get();
        if (r == nullptr || !r->IsActiveAndEnabled()) continue;
        const int layer = r->Owner().Layer();
        if (((mask >> static_cast<unsigned>(layer)) & 1u) == 0u) continue;
        const std::size_t first = view.items.size();
        r->AppendDraws(view, view.items);
        if (view.items.size() == first) continue;
        // Depth is the distance along the view direction to the centre of the bounds, not the
        // straight-line distance. All items the renderer just appended get the same value,
        // replacing what AppendDraws may have stored.
        const float depth = Dot(r->WorldBounds().center - eye, forward);
        for (std::size_t i = first; i < view.items.size(); ++i) view.items[i].depth = depth;
    }

    // Sort small keys, then move the items into that order once (items are large).
    std::vector<SortKey>& keys = _sortKeys;
    keys.clear();
    for (std::size_t i = 0; i < view.items.size(); ++i) keys.push_back(MakeKey(view.items[i], static_cast<int>(i)));
    std::sort(keys.begin(), keys.end());
    std::vector<DrawItem>& sorted = _sortScratch;
    sorted.clear();
    for (const SortKey& k : keys) sorted.push_back(std::move(view.items[static_cast<std::size_t>(k.index)]));
    // The old storage, now full of moved-from items, becomes the scratch buffer for the next call.
    view.items.swap(sorted);
    // Works because the group is the first sort criterion. Groups 0, 0, 1, 2 give firstTransparent
    // 2 and firstSprite 3; an absent group yields the position where it would start.
    const auto transparentBegin = std::find_if(view.items.begin(), view.items.end(),
                                               [](const DrawItem& d) { return DrawGroup(d) > 0; });
    const auto spritesBegin = std::find_if(transparentBegin, view.items.end(),
                                           [](const DrawItem& d) { return DrawGroup(d) > 1; });
    view.firstTransparent = static_cast<int>(transparentBegin - view.items.begin());
    view.firstSprite = static_cast<int>(spritesBegin - view.items.begin());
}

void RenderSystem::Blit(const PassImage& source, const PassImage& destination, const Material* material) {
    // The watch is set only while a pass runs, so blits made at other times leave the flag alone.
    if (_watchedDestination != nullptr && destination.SameImage(*_watchedDestination)) _destinationWritten = true;
    Backend().Blit(source, destination, material);
}

void RenderSystem::CollectPasses(const Camera& camera, std::vector<ImagePass>& out) const {
    out.clear();
    if constexpr (PassesAvailable<Component>()) {
        const SceneObject& owner = camera.Owner();
        for (int i = 0; i < owner.ComponentCount(); ++i) {
            Component& c = owner.ComponentAt(i);
            if (&c == &camera || !c.GetTypeInfo().OverridesRenderImage() || !c.IsAlive() || !c.IsEnabled()) continue;
            // Held weakly since an earlier pass may destroy this component; the pass then writes
            // nothing and the chain carries on with the current image.
            Ref<Component> ref(c);
            out.push_back([ref](PassImage& source, PassImage& destination) {
                Component* component = ref.Get();
                if (component == nullptr) return;
                // A throwing hook must not escape: DrawWithPasses still has to clear its watched
                // pointer and run the remaining passes. Anything blitted before the throw counts
                // as written.
                try {
                    CallRenderImage(*component, source, destination);
                } catch (...) {
                    ReportCaughtException("RenderImage of " + component->GetTypeInfo().Name(),
                                          std::current_exception());
                }
            });
        }
    } else {
        (void)camera;
    }
}

// With passes the camera draws into a temporary image (after a copy of what its own image holds when it does not
// clear the colour). Each pass reads the current image and may write the other temporary, the last pass the
// camera's own image; a pass that writes its destination makes it the current image. Unless the last pass wrote
// the camera's image, the current image is copied there.
void RenderSystem::DrawWithPasses(const CameraView& view, const PassImage& final, const std::vector<ImagePass>& passes) {
    IRenderBackend& backend = Backend();
    if (passes.empty()) {
        backend.DrawCamera(view, final);
        return;
    }
    const PassImage images[2] = {PassImage::ForTemporary(0, view.pixelWidth, view.pixelHeight),
                                 PassImage::ForTemporary(1, view.pixelWidth, view.pixelHeight)};
    const bool clearsColor = view.clearFlags == CameraClearFlags::SolidColor || view.clearFlags == CameraClearFlags::Skybox;
    if (!clearsColor) backend.Blit(final, images[0], nullptr);
    backend.DrawCamera(view, images[0]);
    PassImage current = images[0];
    // Index of the temporary that does not hold the current image. With three writing passes the
    // images go 0 to 1, 1 to 0, 0 to final. If the second writes nothing, current stays 1 and next
    // stays 0, so the third reads 1 and writes final.
    int next = 1;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        PassImage source = current;
        PassImage destination = i + 1 == passes.size() ? final : images[next];
        _watchedDestination = &destination;
        _destinationWritten = false;
        passes[i](source, destination);
        // The pointer refers to a local of this iteration, so it must be cleared before that local
        // goes away.
        _watchedDestination = nullptr;
        if (_destinationWritten) {
            current = destination;
            next = 1 - next;
        }
    }
    if (!current.SameImage(final)) backend.Blit(current, final, nullptr);
}

void RenderSystem::Render() {
    // Comes before the early return so that particles advance even when no frame is drawn.
    ParticleSystem::SimulateAll();
    IRenderBackend& backend = Backend();
    if (!backend.WantsFrames() && _screenshots.empty()) return;

    FrameInfo frame;
    frame.frame = Time::FrameCount();
    frame.screenWidth = Screen::Width();
    frame.screenHeight = Screen::Height();
    frame.time = Time::Now();
    backend.BeginFrame(frame);
    Camera::AllCameras(_cameras);
    for (Camera* camera : _cameras) {
        BuildView(*camera, _view);
        RenderTexture* target = camera->TargetTexture();
        const PassImage final = target != nullptr ? PassImage::ForTexture(*target)
                                                  : PassImage::ForScreen(frame.screenWidth, frame.screenHeight);
        CollectPasses(*camera, _passes);
        DrawWithPasses(_view, final, _passes);
    }
    _cameras.clear();
    // A copy: an overlay may add or remove overlays.
    const std::vector<Overlay> overlays = _overlays;
    for (const Overlay& o : overlays) o.overlay->DrawOverlay(backend, frame);

    std::vector<Screenshot> screenshots;
    // Swapped out first because a done callback may request another screenshot; that request then
    // waits for the next frame instead of growing the list being walked.
    screenshots.swap(_screenshots);
    for (Screenshot& s : screenshots) {
        const ScreenshotResult result = backend.SaveScreenshot(s.path);
        if (!result.ok) Log::PlatformWarning("Screenshot \"" + s.path + "\" not taken: " + result.message);
        if (s.done) s.done(result);
    }
    backend.EndFrame();
}

}  // namespace tako
