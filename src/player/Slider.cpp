/*
 * Turns a level's view by swipes and decides which faces of the slider box look at the camera.
 * Creation places the slider and sizes its box from the camera; StartInit then registers with the
 * input and builds the snap directions from those sizes. Swipe callbacks record turns and speeds
 * without touching the rotation. Update measures the pose left by the previous frame, and
 * LateUpdate applies the drag, the inertia or the easing to it. The swipe flags, the angular speed
 * and the target rotation carry the state between these steps.
 */
#include "player/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "camera/CameraZoom.h"
#include "level/GameLevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"
#include "player/MechanicManager.h"
#include "player/PlayerActionState.h"
#include "player/PlayerInput.h"

namespace tako {

namespace {

Transform* FindTransform(const char* path) {
    SceneObject* object = SceneObject::Find(path);
    return object != nullptr ? &object->GetTransform() : nullptr;
}

bool IsZero(Vec3 v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

void Slider::Fields(FieldList<Slider>& f) {
    f.Add("_isCanWrapLeftToRight", &Slider::_isCanWrapLeftToRight);
    f.Add("_isCanWrapRightToLeft", &Slider::_isCanWrapRightToLeft);
    f.Add("_startRotation", &Slider::_startRotation);
    f.Add("_sliderPlane", &Slider::_sliderPlane);
    f.Add("_sliderPoints", &Slider::_sliderPoints);
    f.Add("_cubeLengthInWorldUnits", &Slider::_cubeLengthInWorldUnits);
    f.Add("_startLocalPosition", &Slider::_startLocalPosition);
    f.Add("_angularSpeedDropFactor", &Slider::_angularSpeedDropFactor);
    f.Add("_minAngularSpeed", &Slider::_minAngularSpeed);
    f.Add("_maxAngularSpeed", &Slider::_maxAngularSpeed);
    f.Add("_lerpStep", &Slider::_lerpStep);
}

// Position and camera are set before FindSize, which measures the corner directions from the
// slider's position and the box from the camera's view.
void Slider::Created() {
    if (SceneObject* cameraObject = SceneObject::Find("Camera/Main")) {
        _mainCamera = cameraObject->GetComponent<Camera>();
    }
    // Also covers a "Camera/Main" object that exists but has no Camera component.
    if (!_mainCamera) {
        _mainCamera = Camera::Main();
    }
    _leftCorner = FindTransform("InputManager/LeftCorner");
    _rightCorner = FindTransform("InputManager/RightCorner");
    _centre = FindTransform("InputManager/Centre");

    Transform& transform = GetTransform();
    transform.SetLocalPosition(_startLocalPosition);
    // The authored angle is negated: a start rotation of 45 gives a local y of -45, the same pose
    // as 315.
    transform.SetLocalRotation(Quat::Euler(0.0f, -_startRotation, 0.0f));
    _up = transform.Up().Normalized();
    _snapDirections.clear();
    // Half the diagonal of a square cube face: a length of 5 gives sqrt(50) / 2, about 3.54. Snap
    // points are spaced by this interval.
    _interval = std::sqrt(2.0f * _cubeLengthInWorldUnits * _cubeLengthInWorldUnits) * 0.5f;
    _targetRotation = transform.LocalRotation();
    _snapBackRotation = Quat::Identity();
    if (const Camera* camera = _mainCamera.Get()) {
        ViewDirection = camera->Forward();
    }
    _isSwiping = false;
    _isSnap = false;
    _isObserverSnap = false;
    _canSwipe = true;
    FindSize();
    _sliderCornerTransform = transform.Find(_isCanWrapLeftToRight ? "Front/RightCorner" : "Front/LeftCorner");
}

// Without a camera the edge limits stay zero vectors, so no marker passes the front wedge test in
// UpdateCurrentDirection.
void Slider::FindSize() {
    const Camera* camera = _mainCamera.Get();
    if (camera == nullptr) {
        return;
    }
    // The box spans the widest view across, and the faces reach above and below any view: on a screen narrower
    // than the level the camera's sizes grow by the fit factor, and the camera's rest position may lie aside
    // from the box's centre, where it frames the level.
    float fitFactor = 1.0f;
    Vec2 offset;
    if (CameraZoom* zoom = camera->GetComponent<CameraZoom>()) {
        const CameraZoom::ScreenFit& fit = zoom->FitToScreen();
        fitFactor = fit.factor;
        if (fit.centre) {
            const Vec3 aside = *fit.centre - GetTransform().Position();
            offset = {std::fabs(Dot(aside, camera->GetTransform().Right())),
                      std::fabs(Dot(aside, camera->GetTransform().Up()))};
        }
    }
    const float size = camera->OrthographicSize() * fitFactor;
    // The orthographic size is half the view's height, so size times aspect is half its width.
    // With size 10, aspect 0.5 and no offset, w is 10 and the faces stand 5 from the centre, while
    // tall is max(10, 30) = 30.
    const float w = 2.0f * (size * camera->Aspect() + offset.x);
    const float half = w / 2.0f;
    // Leaning toward a character far from the centre while zoomed in, the view may reach half as far again.
    const float tall = std::max(w, 2.0f * (1.5f * size + offset.y));
    const Vec3 facePositions[4] = {{0.0f, 0.0f, -half}, {half, 0.0f, 0.0f}, {0.0f, 0.0f, half}, {-half, 0.0f, 0.0f}};
    for (std::size_t i = 0; i < _sliderPlane.size() && i < 4; ++i) {
        if (SliderPlane* face = _sliderPlane[i].Get()) {
            // The front and back faces stand on their local z, the two sides on their local x.
            const bool side = i % 2 == 1;
            face->GetTransform().SetLocalScale({(side ? tall : w) / 10.0f, 1.0f, (side ? w : tall) / 10.0f});
            face->GetTransform().SetLocalPosition(facePositions[i]);
        }
    }
    const Vec3 sliderPosition = GetTransform().Position();
    if (Transform* left = _leftCorner.Get()) {
        // The corners are the two front corners of the box, measured from the start position. They
        // are not children of the slider, so the limits stay put while the view turns and mark the
        // edges of the front wedge.
        left->SetLocalPosition(_startLocalPosition + Vec3(-half, 0.0f, -half));
        _sliderLeftEdgeLimit = (left->Position() - sliderPosition).Normalized();
    }
    if (Transform* right = _rightCorner.Get()) {
        right->SetLocalPosition(_startLocalPosition + Vec3(half, 0.0f, -half));
        _sliderRightEdgeLimit = (right->Position() - sliderPosition).Normalized();
    }
    // Distance from the centre to a corner of the square box: w = 10 gives about 7.07. The snap
    // points lie on this circle.
    _radius = std::sqrt(2.0f * w * w) * 0.5f;
}

// Needs Created to have run, since the snap directions use the corners, the interval and the
// radius set there. A second call would append another set of directions, because the list is
// cleared in Created and not here.
void Slider::StartInit(PlayerInput& playerInput) {
    playerInput.AddObserver(*this);
    playerInput.AddTapObserver(*this);
    MakeSnapDirections();
    if (const GameLevelManager* level = playerInput.GameSceneController()) {
        _mechanicManager = level->MechanicManager();
    }
    // With no manager from either place, IsWalking gives false and the snap observers are not
    // notified, as their callbacks take the manager by reference.
    if (!_mechanicManager) {
        if (SceneObject* manager = SceneObject::Find("MechanicManager")) {
            _mechanicManager = manager->GetComponent<MechanicManager>();
        }
    }
    _angularSpeed = 0.0f;
}

// Spreads points two intervals apart over the width between the corners, half to each side of the
// centre. With w = 20 and an interval of 3.54, 20 / 7.07 floors to 2: one point on each side.
void Slider::MakeSnapDirections() {
    const Transform* left = _leftCorner.Get();
    const Transform* right = _rightCorner.Get();
    const float length = left != nullptr && right != nullptr ? Distance(left->Position(), right->Position()) : 0.0f;
    int n = _interval > 0.0f ? static_cast<int>(std::floor(length / (2.0f * _interval))) : 0;
    // An odd count is raised so that both sides get the same number, for example 3 becomes 4.
    if (n % 2 != 0) {
        n += 1;
    }
    const int h = n / 2;
    Transform* parent = GetTransform().Parent();
    SceneObject* parentObject = parent != nullptr ? &parent->Owner() : nullptr;
    const Vec3 centre = _centre ? _centre->Position() : GetTransform().Position();
    const Vec3 sliderPosition = GetTransform().Position();
    for (int i = 0; i < n; ++i) {
        SceneObject& point = SceneObject::Create("SnapPoints", parentObject);
        Transform& t = point.GetTransform();
        t.SetPosition(centre);
        t.SetLocalRotation(Quat::Identity());
        Vec3 local = t.LocalPosition();
        // k counts outward from the centre on either side, giving offsets of 1, 3, 5... intervals.
        // With n = 4, i = 0 and 1 go left by 1 and 3 intervals, i = 2 and 3 go right by the same.
        const int k = i < h ? i : i - h;
        const float offset = static_cast<float>(2 * k + 1) * _interval;
        local.x = i < h ? local.x - offset : local.x + offset;
        // Moves the point forward onto the circle through the box corners. The absolute value
        // keeps the root real if x lies beyond the radius.
        local.z = local.z - std::sqrt(std::fabs(_radius * _radius - local.x * local.x));
        t.SetLocalPosition(local);
        _snapDirections.push_back((t.Position() - sliderPosition).Normalized());
    }
    // The box edges are snap directions too, so the list has entries even when n is 0.
    _snapDirections.push_back(_sliderLeftEdgeLimit);
    _snapDirections.push_back(_sliderRightEdgeLimit);
}

Vec3 Slider::CameraForward() const {
    const Camera* camera = _mainCamera.Get();
    return camera != nullptr ? camera->Forward() : ViewDirection;
}

bool Slider::IsWalking() const {
    const MechanicManager* manager = _mechanicManager.Get();
    return manager != nullptr && manager->CurrentActionState() == PlayerActionState::WALK;
}

// --- every frame ---

void Slider::Update() {
    UpdateCurrentDirection();
    ClassifyFaces();
}

// The limits lie 45 degrees to either side of the front, so a direction with a positive dot
// product to both is less than 45 degrees from the front. The first such marker wins; with none
// the index becomes -1 but the last direction is kept for snapping.
void Slider::UpdateCurrentDirection() {
    const Vec3 sliderPosition = GetTransform().Position();
    for (std::size_t i = 0; i < _sliderPoints.size(); ++i) {
        const Transform* point = _sliderPoints[i].Get();
        if (point == nullptr) {
            continue;
        }
        const Vec3 direction = (point->Position() - sliderPosition).Normalized();
        if (Dot(direction, _sliderLeftEdgeLimit) > 0.0f && Dot(direction, _sliderRightEdgeLimit) > 0.0f) {
            _sliderPointIndex = static_cast<int>(i);
            _currentSliderDirection = direction;
            return;
        }
    }
    _sliderPointIndex = -1;
}

// A face counts as visible when it lies on the camera's half of the box. _left and _right keep
// their last face until another one takes the role.
void Slider::ClassifyFaces() {
    const Vec3 towardCamera = -CameraForward().Normalized();
    const Vec3 sliderPosition = GetTransform().Position();
    for (const Ref<SliderPlane>& entry : _sliderPlane) {
        SliderPlane* face = entry.Get();
        if (face == nullptr) {
            continue;
        }
        Collider* collider = face->GetComponent<Collider>();
        const Vec3 v = (face->GetTransform().Position() - sliderPosition).Normalized();
        const bool visible = Dot(v, towardCamera) > 0.0f;
        if (collider != nullptr) {
            collider->SetEnabled(visible);
        }
        if (!visible) {
            continue;
        }
        // With the camera looking along +z, a face to the front left gives a cross product along
        // up, one to the front right gives the opposite. The narrow tolerance requires a view
        // direction nearly perpendicular to the slider's up axis.
        if ((Cross(towardCamera, v).Normalized() - _up).Magnitude() < 0.01f) {
            _left = face;
        } else {
            _right = face;
        }
    }
}

// --- rotation, after every update ---

void Slider::LateUpdate() {
    // An armed rubber band outranks snapping, and a swipe outranks both. With the default minimum
    // of 0.5, a released view at speed 0.8 coasts until it falls below 0.5 and then eases to a
    // snap direction.
    if (IsRubberBandSnapBack() && !_isSwiping) {
        _targetRotation = _snapBackRotation;
        SlerpToTargetRotation(_targetRotation, _lerpStep);
        _angularSpeed = 0.0f;
    } else if (std::fabs(_angularSpeed) < _minAngularSpeed && !_isSwiping) {
        SetTargetFromSnapDirection(NearestSnapDirection());
        SlerpToTargetRotation(_targetRotation, _lerpStep);
    } else {
        TurnFreely();
    }
}

Vec3 Slider::NearestSnapDirection() const {
    float best = -1.0f;
    Vec3 nearest;
    for (const Vec3& direction : _snapDirections) {
        // For unit vectors the largest dot product means the smallest angle.
        const float dot = Dot(_currentSliderDirection, direction);
        if (dot > best) {
            best = dot;
            nearest = direction;
        }
    }
    return nearest;
}

void Slider::SetTargetFromSnapDirection(Vec3 direction) {
    const Vec3 current = _currentSliderDirection;
    // No marker has been inside the front wedge yet (the view rests on a face edge): there is nothing to
    // measure from, so the target stays.
    if (IsZero(current) || IsZero(direction)) {
        return;
    }
    // The clamp keeps rounding such as 1.0000001 from making acos return NaN. The rest converts
    // radians to degrees.
    const float angle = std::acos(Clamp(Dot(current, direction), -1.0f, 1.0f)) / (2.0f * kPi) * 360.0f;
    if (std::fabs(angle) <= 0.05f) {
        return;
    }
    // The direction was measured in Update, before this frame's turn, so it matches the rotation
    // read here. The cross product's side of up gives the sign: 20 degrees toward positive from y
    // = 80 sets the target to 100.
    const float y = GetTransform().LocalEulerAngles().y + angle * Sign(Dot(_up, Cross(current, direction)));
    _targetRotation = Quat::Euler(0.0f, y, 0.0f);
}

// At 30 frames per second this gives 2. A zero frame time counts as one reference frame.
float Slider::ReferenceFrames() {
    const float dt = Time::Delta();
    return dt > 0.0f ? dt / ReferenceFrameTime : 1.0f;
}

void Slider::SlerpToTargetRotation(Quat target, float lerpStep) {
    Transform& transform = GetTransform();
    // The share of the way that a reference frame eases (lerpStep × its time), compounded over this frame.
    const float keep = 1.0f - lerpStep * ReferenceFrameTime;
    const float share = keep > 0.0f ? 1.0f - std::pow(keep, ReferenceFrames()) : 1.0f;
    transform.SetLocalRotation(Slerp(transform.LocalRotation(), target, share));
    MechanicManager* manager = _mechanicManager.Get();
    if (manager != nullptr) {
        _snapObservers.Notify([manager](ISnapObserver& o) { o.OnSnapping(*manager); });
    }
    // After a release the easing ends exactly on the target, and this also disarms the rubber
    // band, so LateUpdate can go back to ordinary snapping.
    if (_isSnap && Angle(transform.LocalRotation(), target) < 0.001f) {
        transform.SetLocalRotation(target);
        _snapBackRotation = Quat::Identity();
        _isSnap = false;
    }
    // The release is reported once per swipe, already within one degree of the target, and not at
    // the exact landing above.
    if (_isObserverSnap) {
        if (Angle(transform.LocalRotation(), target) < 1.0f) {
            if (manager != nullptr) {
                _snapObservers.Notify([manager](ISnapObserver& o) { o.OnSnapRelease(*manager); });
            }
            _angularSpeed = 0.0f;
            _isObserverSnap = false;
        } else if (manager != nullptr) {
            _snapObservers.Notify([manager](ISnapObserver& o) { o.OnSnapping(*manager); });
        }
    }
}

void Slider::TurnFreely() {
    Transform& transform = GetTransform();
    // While swiped the view follows the drag; after the release it goes on with inertia.
    float y = transform.LocalEulerAngles().y + (_isSwiping ? _dragTurn : _angularSpeed * ReferenceFrames());
    _dragTurn = 0.0f;
    // This one-way view lives between 270 and 359. A reading below 100 has wrapped past the top,
    // so it goes to 359 first; the clamp alone would throw y = 2 across to 270.
    if (!_isCanWrapLeftToRight) {
        if (y < 100.0f) {
            y = 359.0f;
        }
        y = Clamp(y, 270.0f, 359.0f);
    }
    if (!_isCanWrapRightToLeft) {
        y = Clamp(y, 0.0f, 90.0f);
    }
    _targetRotation = Quat::Euler(0.0f, y, 0.0f);
    transform.SetLocalRotation(_targetRotation);
    // The speed loses the drop factor per second: at factor 1, a speed of 1 reaches the default
    // minimum of 0.5 after half a second.
    _angularSpeed -= Time::Delta() * _angularSpeedDropFactor * Sign(_angularSpeed);

    // At a limit of a one-way view the turn stops; the exact limits rely on the Euler read-back.
    const float angle = transform.LocalEulerAngles().y;
    if (!_isCanWrapLeftToRight) {
        if (angle == 359.0f || angle == 270.0f) {
            _angularSpeed = 0.0f;
        }
    } else if (!_isCanWrapRightToLeft) {
        if (angle <= 0.01f || angle == 90.0f) {
            _angularSpeed = 0.0f;
        }
    }
}

// --- swipes and taps ---

void Slider::OnSwipeEnter(PlayerInput& playerInput) {
    (void)playerInput;
    if (!_canSwipe) {
        return;
    }
    // Armed before the drag turns anything, so the band returns the view to where it was aimed at
    // the press.
    if (IsWalking()) {
        ArmRubberBand();
    }
    _isSwiping = true;
    // The press holds the view; the drag's record starts here.
    _angularSpeed = 0.0f;
    _dragTurn = 0.0f;
    _drag.Start(Time::NowDouble());
}

void Slider::OnSwiping(PlayerInput& playerInput) {
    if (!_canSwipe) {
        return;
    }
    const float deltaAngle = playerInput.DeltaAngle();
    const double now = Time::NowDouble();
    const double sinceLastMove = now - _drag.LastTime();
    if (deltaAngle == 0.0f) {
        // A frame without pointer motion turns nothing; a pointer resting past the gap has stopped the drag.
        if (sinceLastMove > DragEventGap) {
            _angularSpeed = 0.0f;
        }
        return;
    }
    const float angle = ViewAngle();
    // A view that turns both ways has one gain. One-way views turn a little slower in the middle
    // third of their quarter turn (30 to 60, or 300 to 330) than near its ends.
    float gain = 2.05f;
    if (_isCanWrapLeftToRight && !_isCanWrapRightToLeft) {
        gain = angle > 30.0f && angle < 60.0f ? 2.0f : 2.4f;
    } else if (!_isCanWrapLeftToRight) {
        gain = angle > 300.0f && angle < 330.0f ? 2.0f : 2.4f;
    }
    // The time this step's motion took: since the last step that moved, when the pointer's events come less often
    // than the frames, else this frame.
    const double dt = Time::Delta();
    const double span = sinceLastMove <= DragEventGap ? std::max(sinceLastMove, dt) : dt;
    const float frames = span > 0.0 ? static_cast<float>(span / ReferenceFrameTime) : 1.0f;
    // Only the upper bound, on the speed over that time: a drag to the right (negative) is not limited.
    const float turn = std::min(gain * deltaAngle, _maxAngularSpeed * frames);
    // Summed here and applied by TurnFreely, which clears it, so that each step turns the view
    // once.
    _dragTurn += turn;
    _drag.Add(now, turn);
    _angularSpeed = _drag.Speed(turn / frames);
}

// The zero turn at the press gives Speed a starting point in time. Older samples may remain in the
// array, but the reset count keeps them out of reach.
void Slider::DragRecord::Start(double time) {
    _count = 0;
    _total = 0.0;
    Add(time, 0.0f);
}

// A ring: past 64 samples the oldest is overwritten. Storing running totals lets Speed get the
// turn between two samples by one subtraction.
void Slider::DragRecord::Add(double time, float turn) {
    _total += turn;
    _samples[_next] = Sample{time, _total};
    _next = (_next + 1) % _samples.size();
    _count = std::min(_count + 1, _samples.size());
}

double Slider::DragRecord::LastTime() const {
    // Adding the size before subtracting 1 avoids unsigned underflow when _next is 0. With no
    // samples the time lies far enough back to count as a rest.
    return _count > 0 ? _samples[(_next + _samples.size() - 1) % _samples.size()].time : -DragEventGap * 2.0;
}

// Samples at 0, 0.04, 0.08 and 0.12 s with totals 0, 2, 4 and 6 reach back to the first one: 6
// degrees in 0.12 s is about 0.83 degrees per reference frame.
float Slider::DragRecord::Speed(float lastStepSpeed) const {
    const std::size_t capacity = _samples.size();
    if (_count < 2) {
        return lastStepSpeed;
    }
    const Sample& last = _samples[(_next + capacity - 1) % capacity];
    // Back to the newest sample a window before the last one, or the oldest kept.
    const Sample* from = nullptr;
    for (std::size_t i = 2; i <= _count; ++i) {
        from = &_samples[(_next + capacity - i) % capacity];
        if (last.time - from->time >= DragSpeedWindow) {
            break;
        }
    }
    const double time = last.time - from->time;
    return time > 0.0 ? static_cast<float>((last.total - from->total) * ReferenceFrameTime / time) : lastStepSpeed;
}

void Slider::OnSwipeRelease(PlayerInput& playerInput) {
    (void)playerInput;
    if (!_canSwipe) {
        return;
    }
    _isSwiping = false;
    _isSnap = true;
    _isObserverSnap = true;
    // The view goes on at the drag's speed over its last tenth of a second, unless the pointer rested first.
    if (Time::NowDouble() - _drag.LastTime() > DragEventGap) {
        _angularSpeed = 0.0f;
    }
    _dragTurn = 0.0f;
    if (IsWalking()) {
        // LateUpdate snaps below the minimum, not at it. If no band was armed, because the walk
        // began during the swipe, the view coasts briefly and then eases to a snap direction.
        _angularSpeed = _minAngularSpeed;
    }
}

void Slider::OnNotifyTapStart(Vec3 pointerPosition) {
    (void)pointerPosition;
    // With the speed at zero and no swipe, LateUpdate eases toward the nearest snap direction.
    _angularSpeed = 0.0f;
}

bool Slider::IsStill() const {
    // Easing never quite arrives unless a release set `_isSnap`; within a hundredth of a degree is at rest.
    constexpr float restingAngle = 0.01f;
    return !_isSwiping && std::fabs(_angularSpeed) < _minAngularSpeed && !IsRubberBandSnapBack() && !_isObserverSnap &&
           Angle(GetTransform().LocalRotation(), _targetRotation) < restingAngle;
}

// --- slider position ---

float Slider::GetSliderPosition() const {
    const SliderPlane* face = _left ? _left.Get() : _right.Get();
    if (face == nullptr) {
        return 0.0f;
    }
    return Dot(face->GetTransform().Up().Normalized(), -CameraForward().Normalized());
}

bool Slider::IsAtSliderPosition(float value) const { return std::fabs(GetSliderPosition() - value) < 0.01f; }

}  // namespace tako
