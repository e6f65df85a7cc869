/*
 * Moves and zooms the camera over time. A request only records a start, an end, a duration and an
 * easing, and resets that change's clock; Update then advances both changes each frame,
 * independently of each other. The untimed MoveTo is the exception and sets the position itself.
 */
#include "camera/CameraAPI.h"

#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"

namespace tako {

void CameraAPI::Fields(FieldList<CameraAPI>& f) { f.Add("SelectedCamera", &CameraAPI::_selectedCamera); }

void CameraAPI::Created() {
    // A camera set through the "SelectedCamera" field wins; otherwise the one on this object is
    // used.
    if (!_selectedCamera) {
        _selectedCamera = GetComponent<Camera>();
    }
}

Vec3 CameraAPI::ViewPlanePoint(Vec3 worldPosition) const {
    const Transform& eye = GetTransform();
    const Vec3 c = eye.Position();
    const Vec3 f = eye.Forward();
    const Vec3 offset = worldPosition - c;
    // Removes the part of the offset along the view direction, which must have unit length. With
    // the camera at (0, 0, -5) looking along +z, the point (3, 4, 10) has offset (3, 4, 15) and
    // yields (3, 4, -5), so the depth is unchanged.
    return c + (offset - f * Dot(offset, f));
}

void CameraAPI::MoveTo(Vec3 worldPosition, float duration, LerpType lerpType) {
    _moveCurrentTime = 0.0f;
    _startPos = GetTransform().Position();
    _moveDuration = duration;
    _moveLerpType = lerpType;
    _endPos = ViewPlanePoint(worldPosition);
}

void CameraAPI::MoveTo(Vec3 worldPosition) {
    // Storing the target as the end position also ends a running timed move, because Update stops
    // once position and end are equal.
    _endPos = ViewPlanePoint(worldPosition);
    GetTransform().SetPosition(_endPos);
}

void CameraAPI::CameraZoom(float orthoSize, float duration, LerpType lerpType) {
    const Camera* camera = _selectedCamera.Get();
    _startOrthoSize = camera != nullptr ? camera->OrthographicSize() : orthoSize;
    _endOrthoSize = orthoSize;
    _zoomDuration = duration;
    _zoomLerpType = lerpType;
    _zoomCurrentTime = 0.0f;
}

float CameraAPI::LerpFunction(LerpType type, float t) {
    // Maps t from 0..1 to a quarter turn for the sine and cosine curves. At t = 0.5 SlowFirst
    // gives about 0.29 and FastFirst about 0.71.
    const float a = t * std::numbers::pi_v<float> / 2.0f;
    switch (type) {
        case LerpType::Linear: return t;
        case LerpType::SlowFirst: return 1.0f - std::cos(a);
        case LerpType::FastFirst: return std::sin(a);
        case LerpType::Smooth: return t * t * (3.0f - 2.0f * t);
        case LerpType::Smoother: return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
    }
    Log::Warning("zoomLerpType is Wrong");
    return -1.0f;
}

namespace {

// Progress of a timed change; a zero duration is done at once.
float Progress(float current, float duration) { return duration > 0.0f ? current / duration : 1.0f; }

}  // namespace

void CameraAPI::Update() {
    const float dt = static_cast<float>(Time::Delta());
    // The end size starts at -1, so the test for a positive size keeps the zoom idle until one is
    // requested.
    if (Camera* camera = _selectedCamera.Get();
        camera != nullptr && camera->OrthographicSize() != _endOrthoSize && _endOrthoSize > 0.0f &&
        _zoomCurrentTime <= _zoomDuration) {
        _zoomCurrentTime += dt;
        camera->SetOrthographicSize(
            Lerp(_startOrthoSize, _endOrthoSize, LerpFunction(_zoomLerpType, Progress(_zoomCurrentTime, _zoomDuration))));
        _isZooming = true;
    } else {
        _isZooming = false;
    }
    Transform& eye = GetTransform();
    // Matches the initial value of _endPos and means that no move has been requested; the two must
    // stay equal.
    const Vec3 noTarget{-1000.0f, -1000.0f, -1000.0f};
    if (_moveCurrentTime <= _moveDuration && !(eye.Position() == _endPos) && !(_endPos == noTarget)) {
        _moveCurrentTime += dt;
        eye.SetPosition(Lerp(_startPos, _endPos, LerpFunction(_moveLerpType, Progress(_moveCurrentTime, _moveDuration))));
        _isMoving = true;
    } else {
        _isMoving = false;
    }
}

}  // namespace tako
