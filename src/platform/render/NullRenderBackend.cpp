/*
 * Records what a frame would have drawn instead of drawing it. While recording is on, BeginFrame
 * opens a new entry, and DrawCamera and Blit append to the newest one, so they rely on BeginFrame
 * having run first. Names, labels and values are stored in the records rather than pointers to
 * scene objects, so a record can be read after those objects are gone.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/PassImage.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace tako {

// Walks up the parents and puts each name in front: Lid under Box under Room gives "Room/Box/Lid".
std::string NullRenderBackend::ObjectPath(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* p = object.Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

void NullRenderBackend::BeginFrame(const FrameInfo& frame) {
    if (!_recording) return;
    // Drops the oldest frame at the limit, so the 257th recorded frame pushes out the first. This
    // and the append below can invalidate pointers got earlier from LastFrame().
    if (_frames.size() >= MaxFrames) _frames.erase(_frames.begin());
    RecordedFrame& f = _frames.emplace_back();
    f.frame = frame.frame;
    f.screenWidth = frame.screenWidth;
    f.screenHeight = frame.screenHeight;
}

void NullRenderBackend::DrawCamera(const CameraView& view, const PassImage& target) {
    // Recording can be switched on after BeginFrame was skipped; with no frame stored, back()
    // would be undefined.
    if (!_recording || _frames.empty()) return;
    RecordedCamera& cam = _frames.back().cameras.emplace_back();
    cam.camera = view.camera != nullptr ? ObjectPath(view.camera->Owner()) : std::string();
    cam.target = target.Label();
    cam.draws.reserve(view.items.size());
    for (const DrawItem& item : view.items) {
        RecordedDraw& d = cam.draws.emplace_back();
        d.object = item.renderer != nullptr ? ObjectPath(item.renderer->Owner()) : std::string();
        d.kind = item.kind;
        d.mesh = item.mesh != nullptr ? item.mesh->Name() : std::string();
        d.subMesh = item.subMesh;
        d.slot = item.slot;
        d.material = item.material != nullptr ? item.material->Name() : std::string();
        d.color = item.DrawColor();
        // The order sets the precedence: material values first, then the renderer's block, then
        // the slot's. A property set in all three ends with the slot block's value.
        if (item.material != nullptr) d.properties = item.material->Properties();
        if (item.rendererBlock != nullptr) d.properties.Overlay(item.rendererBlock->Properties());
        if (item.slotBlock != nullptr) d.properties.Overlay(item.slotBlock->Properties());
        d.sprite = item.sprite != nullptr ? item.sprite->Name() : std::string();
        d.particleCount = item.particleCount;
        d.renderQueue = item.renderQueue;
        d.sortingOrder = item.sortingOrder;
    }
}

void NullRenderBackend::Blit(const PassImage& source, const PassImage& destination, const Material* material) {
    if (!_recording || _frames.empty()) return;
    RecordedBlit& b = _frames.back().blits.emplace_back();
    b.source = source.Label();
    b.destination = destination.Label();
    // Without a material, the name, shader and properties keep their empty defaults, which marks a
    // plain copy.
    if (material != nullptr) {
        b.material = material->Name();
        b.shader = material->Shader();
        b.properties = material->Properties();
    }
}

// Fails whether or not recording is on, handing back the requested path with the reason.
ScreenshotResult NullRenderBackend::SaveScreenshot(const std::string& path) {
    return {false, path, NoPixelsMessage};
}

}  // namespace tako
