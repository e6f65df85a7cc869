#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/OrthoProjection.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderTexture.h"

namespace tako {

class RenderTexture;

enum class DepthTextureMode { None = 0, Depth = 1 };

// A view of the world. Conversions use the orthographic formulas (screen pixels, bottom-left origin, y up;
// z of a screen point is the distance along Forward()); the aspect comes from the target texture, else
// from the screen, at call time.
class Camera : public Component {
    TAKO_COMPONENT(Camera, Component)

public:
    void Enabled() override;
    void Disabled() override;

    // First enabled camera, by id, on an object active in hierarchy and tagged "MainCamera"; null when none.
    static Camera* Main();
    // Every enabled camera on an active object, in drawing order (depth, then id).
    static std::vector<Camera*> AllCameras();
    // The same into `out` (cleared first), reusing its storage.
    static void AllCameras(std::vector<Camera*>& out);

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    // Bit i set: objects on layer i are drawn.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    DepthTextureMode GetDepthTextureMode() const { return _depthTextureMode; }
    void SetDepthTextureMode(DepthTextureMode mode) { _depthTextureMode = mode; }

    // Drawn into this texture instead of the screen (weak: a destroyed texture returns the camera to the
    // screen).
    RenderTexture* TargetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { _targetTexture = texture; }

    // The target's size in pixels: the target texture's, else the screen's.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Vec3 Forward() const;
    // The camera's pose and settings as an orthographic projection for the current screen.
    OrthoProjection Projection() const;

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(screen.XY()); }
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;

    static void Fields(FieldList<Camera>& f);

private:
    bool _orthographic = true;
    float _orthographicSize = 5.0f;
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    float _depth = 0.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    int _cullingMask = -1;
    DepthTextureMode _depthTextureMode = DepthTextureMode::None;
    Ref<RenderTexture> _targetTexture;
};

}  // namespace tako
