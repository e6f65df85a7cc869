/*
 * Cameras enter a shared registry while enabled, and the static lookups search that registry. The
 * conversions between screen, viewport and world, apart from ScreenToViewportPoint(), build a
 * projection from the current transform, clip planes and target size on each call, so there is no
 * cached state to invalidate after a change.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

namespace tako {

void Camera::Enabled() { RenderRegistry::Cameras().Add(*this); }
void Camera::Disabled() { RenderRegistry::Cameras().Remove(*this); }

// Returns the first match in registry order, without regard to depth, and null when no active
// camera carries the tag.
Camera* Camera::Main() {
    for (const Ref<Camera>& ref : RenderRegistry::Cameras().Live()) {
        Camera* camera = ref.Get();
        if (camera->IsActiveAndEnabled() && camera->Owner().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (const Ref<Camera>& ref : RenderRegistry::Cameras().Live()) {
        if (ref.Get()->IsActiveAndEnabled()) out.push_back(ref.Get());
    }
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // Ascending depth, with the id as tie-break so that cameras of equal depth keep a fixed
        // order.
        return a->_depth != b->_depth ? a->_depth < b->_depth : a->Id() < b->Id();
    });
}

// The target texture's size wins over the screen's, so pixel coordinates refer to whichever
// surface the camera draws to.
int Camera::PixelWidth() const {
    const RenderTexture* target = _targetTexture.Get();
    return target != nullptr ? target->Width() : Screen::Width();
}

int Camera::PixelHeight() const {
    const RenderTexture* target = _targetTexture.Get();
    return target != nullptr ? target->Height() : Screen::Height();
}

// Both sides are cast before dividing, as integer division would turn 1920 / 1080 into 1 instead
// of about 1.78.
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Vec3 Camera::Forward() const { return GetTransform().Forward(); }

OrthoProjection Camera::Projection() const {
    OrthoProjection p;
    const Transform& t = GetTransform();
    p.position = t.Position();
    p.rotation = t.Rotation();
    p.size = _orthographicSize;
    // Taken from the target texture when there is one, and the aspect below uses the same pair, so
    // the two agree.
    p.screenWidth = PixelWidth();
    p.screenHeight = PixelHeight();
    p.aspect = static_cast<float>(p.screenWidth) / static_cast<float>(p.screenHeight);
    p.nearPlane = _nearClipPlane;
    p.farPlane = _farClipPlane;
    return p;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return Projection().ScreenToWorldPoint(screen); }
Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return Projection().WorldToScreenPoint(world); }
Ray Camera::ScreenPointToRay(Vec2 screen) const { return Projection().ScreenPointToRay(screen); }
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const { return Projection().ViewportToWorldPoint(viewport); }
Vec3 Camera::WorldToViewportPoint(Vec3 world) const { return Projection().WorldToViewportPoint(world); }
Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    // Only x and y are scaled, z passes through: x = 480 on a 1920 pixel wide target becomes 0.25.
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

void Camera::Fields(FieldList<Camera>& f) {
    f.Add("orthographic", &Camera::_orthographic)
        .Add("orthographicSize", &Camera::_orthographicSize)
        .Add("fieldOfView", &Camera::_fieldOfView)
        .Add("nearClipPlane", &Camera::_nearClipPlane)
        .Add("farClipPlane", &Camera::_farClipPlane)
        .Add("depth", &Camera::_depth)
        .Enum("clearFlags", &Camera::_clearFlags, {"Skybox", "SolidColor", "Depth", "Nothing"})
        .Add("backgroundColor", &Camera::_backgroundColor)
        .Add("cullingMask", &Camera::_cullingMask);
}

}  // namespace tako
