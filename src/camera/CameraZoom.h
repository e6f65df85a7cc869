#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "player/IPinchableObserver.h"
#include "world/PlaneVector.h"

namespace tako {

class Camera;
class CameraAPI;
class GameLevelManager;
class SceneObject;

// The level's main camera following a tracked object (by default the selected character), through the camera's
// CameraAPI. The camera leans from its rest position toward the object by a share that grows as the view zooms
// in: it stays at rest at the widest size and centres the object at the closest. While tracking it eases the
// zoom toward ZoomToSize, each frame closing a share of frame time / ZoomDuration of the remaining distance.
// In the Moving state it glides toward the object, faster when zoomed in, and tracks once within 0.3 units.
// Pinches zoom within the two size limits; while tracking, the eased zoom takes over again once the fingers
// rest, except at the widest size away from the rest position, where the camera holds still.
// The level fits the screen at the start zoom on every aspect: on a screen too narrow for the level's cubes every
// size the component asks for (the two limits and ZoomToSize) is scaled by one factor, so the zoom ratio, the
// lean and the pinch keep their meaning; and the rest position is chosen so that, leaning toward the selected
// character at the start zoom, the camera has the level in the middle of the screen. A resized screen is fitted anew.
// With the setting ReduceMotion the camera does not lean after the character: it keeps leaning toward the point
// where the tracked object stood when first looked at, so the view holds still while the character walks.
class CameraZoom : public Component, public IPinchableObserver {
    TAKO_COMPONENT(CameraZoom, Component)

public:
    enum class State { Tracking = 0, Moving = 1, None = 2 };

    static constexpr float MinOrthographicSize = 12.5f;
    static constexpr float MaxOrthographicSize = 35.0f;
    // The Moving state becomes Tracking within this distance; the glide's threshold.
    static constexpr float ChaseArrivalDistance = 0.3f;
    // The glide divides by the zoom ratio: below this ratio it no longer speeds up (2 units a frame at most
    // with the default speed), so a fully zoomed-in camera still moves.
    static constexpr float MinChaseZoomRatio = 0.1f;
    // The initial snap onto the target lasts this many frames of the scene.
    static constexpr int SnapFrames = 9;
    // At the start zoom the level's cubes take at most this share of the screen's width and of its height.
    static constexpr float FitShare = 0.9f;

    // How the level fits the screen: the factor (1 or more) on every size of the zoom range, and the middle of
    // the cubes' projection on the camera's view plane (none without cubes).
    struct ScreenFit {
        float factor = 1.0f;
        std::optional<Vec3> centre;
    };
    // The fit of the scene's cubes (both worlds) to the main camera at ZoomToSize on the present screen, worked out
    // on first use (the slider sizes its faces from it when it is created, which may come before this component
    // starts) and again when the screen changes size.
    const ScreenFit& FitToScreen();

    static void Fields(FieldList<CameraZoom>& f);

    void Created() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    bool CanPinch() const override { return _canPinch; }
    void SetCanPinch(bool canPinch) override { _canPinch = canPinch; }
    void OnPinchEnter(PlayerInput& playerInput) override { (void)playerInput; }
    void OnPinching(PlayerInput& playerInput) override;
    void OnPinchRelease(PlayerInput& playerInput) override { (void)playerInput; }

    void ChangeStateToMoving() { _cameraMoveState = State::Moving; }
    bool IsCameraMoving() const { return _cameraMoveState == State::Moving; }
    State CameraMoveState() const { return _cameraMoveState; }

    // The camera's place for the object at zoom ratio r (0 closest, 1 widest): the share 1 - r of the way from
    // the rest position toward the object, on the camera's view plane.
    Vec3 GetCameraPositionOfTrackedObject(const SceneObject& player, float zoomRatio) const;
    // The point the camera leans toward for that object: its position, or with ReduceMotion the first one seen.
    Vec3 LeanPoint(const SceneObject& player) const;
    // The main camera's world point of a viewport position with its component along the camera plane's normal
    // removed.
    Vec3 GetCameraPlaneVector(Vec3 viewportPosition) const;

    // Where the current size lies between the two limits, clamped to [0, 1].
    float ZoomRatio() const;
    Vec3 CameraOrigin() const { return _cameraOrigin; }
    // The pinch normaliser (pinch delta units).
    float DiagonalLength() const { return _diagonalLength; }

    bool ZoomOnStart = true;
    // Fit and centre the level on the screen (off for a level larger than one screen).
    bool FitLevelOnStart = true;
    float ZoomToSize = 30.0f;
    float ZoomDuration = 0.1f;
    float ZoomDamper = 0.7f;
    float CameraChaseSpeed = 0.2f;
    Vec3 ChaseOffset{};
    bool IsTrackObject = true;
    bool IsTrackCurrentSelected = true;
    Ref<SceneObject> TrackedObject;

private:
    // TrackedObject = the mechanic manager's selected character (kept without a mechanic manager).
    void TrackCurrentSelected();
    float ChaseSpeed() const;
    void SnapToTrackedObject();
    // ZoomToSize on this screen.
    float FittedZoomToSize() const { return ZoomToSize * _fit.factor; }
    // The fit's limits and rest position; again (the fit worked out anew) once the screen has changed size.
    void ApplyFit();
    void FollowScreenSize();
    // The rest position from which the camera, leaning toward the tracked object at the start zoom, shows the
    // level in the middle of the screen.
    void CentreLevel();

    bool _canPinch = true;
    bool _reduceMotion = false;  // the setting, read when created
    mutable std::optional<Vec3> _stillPoint;
    Ref<GameLevelManager> _levelManager;
    Ref<Camera> _mainCamera;
    Ref<CameraAPI> _cameraAPI;
    Vec3 _cameraOrigin{};
    PlaneVector _cameraPlane;
    float _diagonalLength = 1.0f;
    float _minOrthographicSize = MinOrthographicSize;
    float _maxOrthographicSize = MaxOrthographicSize;
    State _cameraMoveState = State::Moving;
    int _sceneFrames = 0;
    ScreenFit _fit;
    bool _fitDone = false;
    int _fitWidth = 0;  // the screen the fit was worked out for
    int _fitHeight = 0;
};

}  // namespace tako
