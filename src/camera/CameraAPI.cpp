/*
 * Runs timed moves, timed zooms and summed shakes on one camera. The timed calls only record
 * start, end, duration and easing, and Update advances them each frame through LerpFunction; the
 * untimed MoveTo and MoveTowards write the position at once. Shakes sit in a list that ShakeStep
 * sums and prunes. The shake step and the move step both write absolute positions, so a move that
 * steps in the same frame replaces the shaken position and leaves the shaken rotation.
 */
#include "camera/CameraAPI.h"

#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"

namespace tako {

void CameraAPI::Fields(FieldList<CameraAPI>& f) {
    f.Add("SelectedCamera", &CameraAPI::SelectedCamera)
        .Add("DefaultPosInfluence", &CameraAPI::DefaultPosInfluence)
        .Add("DefaultRotInfluence", &CameraAPI::DefaultRotInfluence)
        .Add("zoomIn", &CameraAPI::zoomIn)
        .Add("zoomOut", &CameraAPI::zoomOut)
        .Add("moveToInside", &CameraAPI::moveToInside)
        .Add("moveToOutside", &CameraAPI::moveToOutside)
        .Add("shakeStart", &CameraAPI::shakeStart)
        .Add("shakeEnd", &CameraAPI::shakeEnd)
        .Add("shakeOnce", &CameraAPI::shakeOnce)
        .Add("sliderPos", &CameraAPI::sliderPos);
}

CameraAPI* CameraAPI::OfMainCamera() {
    const Camera* camera = Camera::Main();
    return camera != nullptr ? camera->GetComponent<CameraAPI>() : nullptr;
}

// An authored SelectedCamera wins over the camera on the same object. The transform is stored once
// here, so assigning SelectedCamera later redirects zooms but not moves or shakes.
void CameraAPI::Created() {
    if (!SelectedCamera) {
        SelectedCamera = GetComponent<Camera>();
    }
    if (Camera* camera = SelectedCamera.Get()) {
        selectedCameraTransform = &camera->GetTransform();
    }
}

// Captures the rest pose once; ShakeStep adds its sums to it.
void CameraAPI::Start() {
    _startRot = GetTransform().LocalRotation();
    _startPosition = GetTransform().Position();
}

// Falls back to the component's own transform, so the result is never null and callers dereference
// it unchecked.
Transform* CameraAPI::CameraTransform() const {
    Transform* transform = selectedCameraTransform.Get();
    return transform != nullptr ? transform : &GetTransform();
}

// Removes the part of the offset that lies along the view direction, which needs Forward to have
// unit length. With the camera at (0, 0, -10) looking along +z, the point (3, 4, 5) has the offset
// (3, 4, 15) and a depth of 15, and becomes (3, 4, -10).
Vec3 CameraAPI::ViewPlanePoint(Vec3 worldPosition) const {
    const Transform& eye = *CameraTransform();
    const Vec3 c = eye.Position();
    const Vec3 f = eye.Forward();
    const Vec3 offset = worldPosition - c;
    return c + (offset - f * Dot(offset, f));
}

// --- moves and zooms ---

void CameraAPI::MoveTo(Vec3 worldPosition, float duration, LerpType lerpType) {
    moveCurrentTime = 0.0f;
    startPos = CameraTransform()->Position();
    moveDuration = std::fmax(duration, 0.0f);  // a negative (or NaN) duration finishes at once, as 0 does
    moveLerpType = lerpType;
    // Projected once from the camera's pose at the call, so turning the camera during the move
    // does not change the destination.
    endPos = ViewPlanePoint(worldPosition);
}

// A timed move still in progress keeps its start and clock but gets this endPos. As the camera
// already stands there, MoveStep finds nothing left to do.
void CameraAPI::MoveTo(Vec3 worldPosition) {
    endPos = ViewPlanePoint(worldPosition);
    CameraTransform()->SetPosition(endPos);
}

void CameraAPI::MoveTowards(Vec3 worldPosition, float speed, float threshold) {
    Transform& eye = *CameraTransform();
    const Vec3 d = ViewPlanePoint(worldPosition) - eye.Position();
    const float distance = d.Magnitude();
    // With a speed of 2 and a threshold of 0.5, a distance of 5 shrinks to 3 and then 1, where the
    // camera stays. The speed is a distance per call and is not scaled by frame time.
    if (distance > threshold && distance > speed) {
        eye.SetPosition(eye.Position() + d.Normalized() * speed);
    }
}

void CameraAPI::CameraZoom(float orthoSize, float duration, LerpType lerpType) {
    const Camera* camera = SelectedCamera.Get();
    startOrthoSize = camera != nullptr ? camera->OrthographicSize() : orthoSize;
    endOrthoSize = orthoSize;
    zoomDuration = std::fmax(duration, 0.0f);
    zoomLerpType = lerpType;
    // Restarting the clock means a caller that asks every frame starts anew from the present size
    // each time: with Linear, a duration of 1 s and frames of 0.02 s, each frame closes 2 percent
    // of the remaining gap.
    zoomCurrentTime = 0.0f;
}

// The angle runs from 0 to a quarter turn as t goes from 0 to 1. At t = 0.5 Linear, Smooth and
// Smoother give 0.5, SlowFirst about 0.29 and FastFirst about 0.71. The function does not clamp t.
float CameraAPI::LerpFunction(LerpType type, float t) {
    const float a = t * std::numbers::pi_v<float> / 2.0f;
    switch (type) {
        case LerpType::Linear: return t;
        case LerpType::SlowFirst: return 1.0f - std::cos(a);
        case LerpType::FastFirst: return std::sin(a);
        case LerpType::Smooth: return t * t * (3.0f - 2.0f * t);
        case LerpType::Smoother: return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
    }
    // Reached only by a value outside the enum, since each named one returns above.
    Log::Warning("zoomLerpType is Wrong");
    return -1.0f;
}

// --- shakes ---

CameraAPI::Shake CameraAPI::AddShake(Shake shake, Vec3 posInfluence, Vec3 rotInfluence) {
    shake->PositionInfluence = posInfluence;
    shake->RotationInfluence = rotInfluence;
    // The list and the caller share ownership, so a returned handle stays valid after ShakeStep
    // drops the shake from the list.
    _cameraShakeInstances.push_back(shake);
    return shake;
}

CameraAPI::Shake CameraAPI::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    return ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, DefaultPosInfluence, DefaultRotInfluence);
}

CameraAPI::Shake CameraAPI::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                                      Vec3 posInfluence, Vec3 rotInfluence) {
    return AddShake(std::make_shared<CameraShakeInstance>(magnitude, roughness, fadeInTime, fadeOutTime), posInfluence,
                    rotInfluence);
}

CameraAPI::Shake CameraAPI::StartShake(float magnitude, float roughness, float fadeInTime) {
    return StartShake(magnitude, roughness, fadeInTime, DefaultPosInfluence, DefaultRotInfluence);
}

CameraAPI::Shake CameraAPI::StartShake(float magnitude, float roughness, float fadeInTime, Vec3 posInfluence,
                                       Vec3 rotInfluence) {
    auto shake = std::make_shared<CameraShakeInstance>(magnitude, roughness);
    shake->StartFadeIn(fadeInTime);
    return AddShake(std::move(shake), posInfluence, rotInfluence);
}

// Matches by pointer, so a null handle or a shake that has already left the list changes nothing.
void CameraAPI::EndShake(const Shake& shake, float fadeOutTime) {
    for (const Shake& listed : _cameraShakeInstances) {
        if (listed == shake) {
            listed->StartFadeOut(fadeOutTime);
        }
    }
}

void CameraAPI::EndAllShake(float fadeOutTime) {
    for (const Shake& listed : _cameraShakeInstances) {
        listed->StartFadeOut(fadeOutTime);
    }
}

// The presets pass magnitude, roughness, the fade times, then the per-axis position and rotation
// influences. Their own influences replace the authored defaults.
CameraAPI::Shake CameraAPI::PresetShakeOnceBump() {
    return ShakeOnce(2.5f, 4.0f, 0.1f, 0.75f, {0.15f, 0.15f, 0.15f}, {1.0f, 1.0f, 1.0f});
}

CameraAPI::Shake CameraAPI::PresetShakeOnceExplosion() {
    return ShakeOnce(5.0f, 10.0f, 0.0f, 1.5f, {0.25f, 0.25f, 0.25f}, {4.0f, 1.0f, 1.0f});
}

CameraAPI::Shake CameraAPI::PresetStartShakeEarthquake() {
    return StartShake(0.6f, 3.5f, 2.0f, {0.25f, 0.25f, 0.25f}, {1.0f, 1.0f, 4.0f});
}

// A zero position influence cancels the positional sum, so this shake only turns the camera.
CameraAPI::Shake CameraAPI::PresetStartShakeHandheldCamera() {
    return StartShake(1.0f, 0.25f, 5.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.5f});
}

CameraAPI::Shake CameraAPI::PresetStartShakeBadTrip() {
    return StartShake(10.0f, 0.15f, 5.0f, {0.0f, 0.0f, 0.15f}, {2.0f, 1.0f, 4.0f});
}

CameraAPI::Shake CameraAPI::PresetStartShakeVibration() {
    return StartShake(0.4f, 20.0f, 2.0f, {0.0f, 0.15f, 0.0f}, {1.25f, 0.0f, 4.0f});
}

CameraAPI::Shake CameraAPI::PresetStartShakeRoughDriving() {
    return StartShake(1.0f, 2.0f, 1.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
}

// --- every frame ---

namespace {

// Progress of a timed change. A duration of 0 (or less) is done at its first step instead of dividing by zero.
float Progress(float current, float duration) { return duration > 0.0f ? current / duration : 1.0f; }

}  // namespace

// ShakeStep has to come before MoveStep: run after it, the shake would put the camera back near
// its rest position and undo the move's step. The switches run last, so a move or zoom they start
// takes its first step in the next frame.
void CameraAPI::Update() {
    const float dt = Time::Delta();
    ShakeStep();
    ZoomStep(dt);
    MoveStep(dt);
    RunTestSwitches();
}

void CameraAPI::ShakeStep() {
    // Leaves the transform alone, so without shakes nothing pulls the camera back to its rest
    // pose.
    if (_cameraShakeInstances.empty()) {
        _isShaking = false;
        return;
    }
    posAddShake = Vec3::Zero();
    rotAddShake = Vec3::Zero();
    for (std::size_t i = 0; i < _cameraShakeInstances.size();) {
        CameraShakeInstance& shake = *_cameraShakeInstances[i];
        const bool inactive = shake.CurrentState() == CameraShakeState::Inactive;
        // A shake with DeleteOnInactive unset stays listed when inactive. It adds nothing to the
        // sums but still keeps the camera at the rest pose and IsShaking true.
        if (inactive && shake.DeleteOnInactive) {
            _cameraShakeInstances.erase(_cameraShakeInstances.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing slides the next shake into slot i, so the index must not advance here.
            continue;
        }
        if (!inactive) {
            // One update per sum: the shake ages twice a frame.
            posAddShake += Scale(shake.Update(), shake.PositionInfluence);
            rotAddShake += Scale(shake.Update(), shake.RotationInfluence);
        }
        ++i;
    }
    // In the frame that erases the last shake both sums are zero, so this write returns the camera
    // to its rest pose; the flag clears one frame later.
    Transform& eye = *CameraTransform();
    eye.SetLocalPosition(posAddShake + _startPosition);
    eye.SetLocalEulerAngles(rotAddShake + _startRot.EulerAngles());
    _isShaking = true;
}

void CameraAPI::ZoomStep(float dt) {
    Camera* camera = SelectedCamera.Get();
    // The test for a positive size keeps the initial -1 from counting as a zoom. The clock is
    // checked before it advances, so the step that crosses the end still runs: at 0.99 of a 1 s
    // zoom, a 0.02 s frame gives a progress of 1.01.
    if (camera != nullptr && camera->OrthographicSize() != endOrthoSize && endOrthoSize > 0.0f &&
        zoomCurrentTime <= zoomDuration) {
        zoomCurrentTime += dt;
        camera->SetOrthographicSize(
            Lerp(startOrthoSize, endOrthoSize, LerpFunction(zoomLerpType, Progress(zoomCurrentTime, zoomDuration))));
        _isZooming = true;
    } else {
        _isZooming = false;
    }
}

void CameraAPI::MoveStep(float dt) {
    Transform& eye = *CameraTransform();
    // Without the NoMoveTarget test the first frame would throw the camera to (-1000, -1000,
    // -1000), because a clock and duration of 0 pass the time check and give a progress of 1.
    if (moveCurrentTime <= moveDuration && !ApproxEqual(eye.Position(), endPos) && !(endPos == NoMoveTarget)) {
        moveCurrentTime += dt;
        eye.SetPosition(Lerp(startPos, endPos, LerpFunction(moveLerpType, Progress(moveCurrentTime, moveDuration))));
        _isMoving = true;
    } else {
        _isMoving = false;
    }
}

// The switches are independent and run in this order. With zoomIn and zoomOut both set, the second
// request replaces the first and the size heads for 40.
void CameraAPI::RunTestSwitches() {
    if (zoomIn) {
        zoomIn = false;
        CameraZoom(25.0f, 1.0f, LerpType::FastFirst);
    }
    if (zoomOut) {
        zoomOut = false;
        CameraZoom(40.0f, 1.0f, LerpType::Smoother);
    }
    if (moveToInside) {
        moveToInside = false;
        MoveTo({35.0f, 5.0f, -25.0f}, 2.0f, LerpType::Smoother);
    }
    if (moveToOutside) {
        moveToOutside = false;
        MoveTo({-40.0f, 10.0f, -375.0f}, 2.0f, LerpType::SlowFirst);
    }
    if (shakeStart) {
        shakeStart = false;
        PresetStartShakeHandheldCamera();
    }
    if (shakeEnd) {
        shakeEnd = false;
        EndAllShake(1.0f);
    }
    if (shakeOnce) {
        shakeOnce = false;
        ShakeOnce(5.0f, 5.0f, 1.0f, 2.0f, {0.15f, 0.15f, 0.15f}, {0.2f, 0.2f, 0.2f});
    }
    sliderPos = false;
}

}  // namespace tako
