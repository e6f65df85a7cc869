#pragma once

#include "camera/CameraAPI.h"
#include "camera/CameraTypes.h"
#include "camera/CameraZoom.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "tests/world/WorldFixture.h"

namespace tako::test {

// The world fixture's level (camera 380 units before the origin, the level and mechanic managers, the input)
// with the camera's CameraAPI and CameraZoom. The outside character stands 20 right of and 10 above the
// camera's axis, the inside one 200 deeper, 15 left and 5 below.
class CameraZoomFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Screen::SetSize(1280, 720);
        RegisterCameraTypes();
        SceneObject& camera = MainCamera().Owner();
        _api = &camera.AddComponent<CameraAPI>();
        _zoom = &camera.AddComponent<CameraZoom>();
        _zoom->ZoomOnStart = false;
        _rest = Eye().Position();
        OutsideTako().GetTransform().SetPosition(OnScreen(20.0f, 10.0f));
        InsideTako().GetTransform().SetPosition(OnScreen(-15.0f, -5.0f, 580.0f));
    }

    // Starts the level at `size` (also the size it eases to) and runs past the opening snap, into tracking.
    void StartAt(float size) {
        MainCamera().SetOrthographicSize(size);
        _zoom->ZoomToSize = size;
        Frames(CameraZoom::SnapFrames + 2);
    }

    Transform& Eye() const { return MainCamera().GetTransform(); }
    CameraAPI& Api() const { return *_api; }
    CameraZoom& Zoom() const { return *_zoom; }
    float Size() const { return MainCamera().OrthographicSize(); }

    // A point (right, up) off the rest axis, `depth` along the view from the rest position.
    Vec3 OnScreen(float right, float up, float depth = 380.0f) const {
        return _rest + Eye().Right() * right + Eye().Up() * up + Eye().Forward() * depth;
    }
    // Where a point lies across the view, seen from the camera's present position.
    Vec3 Across(Vec3 point) const {
        const Vec3 v = point - Eye().Position();
        return v - Eye().Forward() * Dot(v, Eye().Forward());
    }
    Vec3 AcrossFromRest(Vec3 point) const {
        const Vec3 v = point - _rest;
        return v - Eye().Forward() * Dot(v, Eye().Forward());
    }
    // The share of the way from the rest position to centring the character (0 at rest, 1 centred).
    float Lean(const Tako& tako) const {
        const Vec3 full = AcrossFromRest(tako.GetTransform().Position());
        return 1.0f - Dot(Across(tako.GetTransform().Position()), full) / Dot(full, full);
    }
    float DepthMoved() const { return Dot(Eye().Position() - _rest, Eye().Forward()); }

    static float RatioOf(float size) { return (size - 12.5f) / 22.5f; }
    void Pinch(float delta) {
        Input().OnPinching(delta);
        Frames(1);
    }

    CameraAPI* _api = nullptr;
    CameraZoom* _zoom = nullptr;
    Vec3 _rest;
};

}  // namespace tako::test
