#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace tako {

class Camera;

// Timed moves and zooms of one camera (on the camera's object). Moves aim at the point's projection onto the
// camera's view plane, so the camera slides sideways until the point lies on its view axis. A new move or zoom
// replaces the running one and starts from the camera's present state. Shakes are not built yet.
class CameraAPI : public Component {
    TAKO_COMPONENT(CameraAPI, Component)

public:
    enum class LerpType { Linear = 0, SlowFirst = 1, FastFirst = 2, Smooth = 3, Smoother = 4 };

    static void Fields(FieldList<CameraAPI>& f);

    void Created() override;
    void Update() override;

    void MoveTo(Vec3 worldPosition, float duration, LerpType lerpType);
    // Puts the camera on the point's view axis at once.
    void MoveTo(Vec3 worldPosition);
    void CameraZoom(float orthoSize, float duration, LerpType lerpType);

    // The eased share of a move or zoom at progress t; -1 (with a warning) for an unknown type.
    static float LerpFunction(LerpType type, float t);

    bool IsZooming() const { return _isZooming; }
    bool IsMoving() const { return _isMoving; }
    Vec3 EndPosition() const { return _endPos; }
    float EndOrthoSize() const { return _endOrthoSize; }
    Camera* SelectedCamera() const { return _selectedCamera.Get(); }

private:
    Vec3 ViewPlanePoint(Vec3 worldPosition) const;

    Ref<Camera> _selectedCamera;
    float _startOrthoSize = 0.0f;
    float _endOrthoSize = -1.0f;
    float _zoomDuration = 0.0f;
    float _zoomCurrentTime = 0.0f;
    LerpType _zoomLerpType = LerpType::Linear;
    Vec3 _startPos{};
    Vec3 _endPos{-1000.0f, -1000.0f, -1000.0f};
    float _moveDuration = 0.0f;
    float _moveCurrentTime = 0.0f;
    LerpType _moveLerpType = LerpType::Linear;
    bool _isZooming = false;
    bool _isMoving = false;
};

}  // namespace tako
