#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/services/CameraShakeInstance.h"

namespace tako {

class Camera;
class Transform;

// Timed moves, zooms and shakes of one camera (on the camera's object). Moves aim at the point's projection
// onto the camera's view plane, so the camera slides sideways until the point lies on its view axis and keeps
// its distance along the view. A new move or zoom replaces the running one and starts from the camera's present
// state. Every frame, in this order: the running shakes place the camera at its rest pose plus their sum, the
// zoom steps, the move steps, then the test switches run.
class CameraAPI : public Component {
    TAKO_COMPONENT(CameraAPI, Component)

public:
    enum class LerpType { Linear = 0, SlowFirst = 1, FastFirst = 2, Smooth = 3, Smoother = 4 };
    using Shake = std::shared_ptr<CameraShakeInstance>;

    static void Fields(FieldList<CameraAPI>& f);
    // The CameraAPI on the scene's main camera, or null.
    static CameraAPI* OfMainCamera();

    void Created() override;
    void Start() override;
    void Update() override;

    void MoveTo(Vec3 worldPosition, float duration, LerpType lerpType);
    // Puts the camera on the point's view axis at once; the timed move's other fields stay.
    void MoveTo(Vec3 worldPosition);
    // One step of `speed` toward the point's view axis, taken only when more than a step (and more than
    // `threshold`) remains: the step is never shortened to arrive.
    void MoveTowards(Vec3 worldPosition, float speed, float threshold);
    void CameraZoom(float orthoSize, float duration, LerpType lerpType);

    // One-shot shakes fade in, then out by themselves; the short form uses the default influences.
    Shake ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    Shake ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime, Vec3 posInfluence,
                    Vec3 rotInfluence);
    // Sustained shakes fade in and hold until ended.
    Shake StartShake(float magnitude, float roughness, float fadeInTime);
    Shake StartShake(float magnitude, float roughness, float fadeInTime, Vec3 posInfluence, Vec3 rotInfluence);
    // Fades out the listed shake; it leaves the list once inactive.
    void EndShake(const Shake& shake, float fadeOutTime);
    void EndAllShake(float fadeOutTime);

    Shake PresetShakeOnceBump();
    Shake PresetShakeOnceExplosion();
    Shake PresetStartShakeEarthquake();
    Shake PresetStartShakeHandheldCamera();
    Shake PresetStartShakeBadTrip();
    Shake PresetStartShakeVibration();
    Shake PresetStartShakeRoughDriving();

    bool IsShaking() const { return _isShaking; }
    bool IsZooming() const { return _isZooming; }
    bool IsMoving() const { return _isMoving; }
    // Running shakes, in start order.
    const std::vector<Shake>& Shakes() const { return _cameraShakeInstances; }

    // The eased share of a move or zoom at progress t; -1 (with a warning) for an unknown type.
    static float LerpFunction(LerpType type, float t);
    // Value names for authored LerpType fields.
    static std::vector<std::string> LerpTypeNames() {
        return {"Linear", "SlowFirst", "FastFirst", "Smooth", "Smoother"};
    }

    static constexpr Vec3 NoMoveTarget{-1000.0f, -1000.0f, -1000.0f};

    Ref<Camera> SelectedCamera;
    Ref<Transform> selectedCameraTransform;
    Vec3 DefaultPosInfluence{0.15f, 0.15f, 0.15f};
    Vec3 DefaultRotInfluence{1.0f, 1.0f, 1.0f};
    // This frame's summed shake offsets.
    Vec3 posAddShake{};
    Vec3 rotAddShake{};
    float startOrthoSize = 0.0f;
    // Below 0: no zoom asked for.
    float endOrthoSize = -1.0f;
    float zoomCurrentTime = 0.0f;
    float zoomDuration = 0.0f;
    LerpType zoomLerpType = LerpType::Linear;
    Vec3 startPos{};
    // NoMoveTarget: no move asked for.
    Vec3 endPos = NoMoveTarget;
    float moveCurrentTime = 0.0f;
    float moveDuration = 0.0f;
    LerpType moveLerpType = LerpType::Linear;

    // Test switches: each one set runs its action on the next frame and is cleared.
    bool zoomIn = false;
    bool zoomOut = false;
    bool moveToInside = false;
    bool moveToOutside = false;
    bool shakeStart = false;
    bool shakeEnd = false;
    bool shakeOnce = false;
    bool sliderPos = false;

private:
    Transform* CameraTransform() const;
    Vec3 ViewPlanePoint(Vec3 worldPosition) const;
    Shake AddShake(Shake shake, Vec3 posInfluence, Vec3 rotInfluence);
    void ShakeStep();
    void ZoomStep(float dt);
    void MoveStep(float dt);
    void RunTestSwitches();

    bool _isShaking = false;
    bool _isZooming = false;
    bool _isMoving = false;
    Quat _startRot = Quat::Identity();
    Vec3 _startPosition{};
    std::vector<Shake> _cameraShakeInstances;
};

}  // namespace tako
