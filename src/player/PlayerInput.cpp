/*
 * Turns pointer gestures into calls on observers and tappable objects, with separate gates for
 * taps, swipes and pinches. A press is resolved in two casts, first to the slider face and then to
 * the objects on it, and the chosen object stays in _currentTouchedList until the press ends or is
 * deselected. A swipe step is first converted to an angle in _deltaAngle, which observers read
 * back from this object. Simulated swipes run as routines that write the same angle and notify the
 * same observers, without asking the swipe gate.
 */
#include "player/PlayerInput.h"

#include <cmath>
#include <string_view>

#include "level/GameLevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "player/ComponentByType.h"
#include "player/ITappable.h"
#include "player/Slider.h"
#include "player/SliderPlane.h"

namespace tako {

namespace {

constexpr float kLocationRayLength = 999.0f;

// A missing component counts as not tappable, since dynamic_cast of null gives null.
bool IsTappableComponent(Component* component) {
    const ITappable* tappable = dynamic_cast<ITappable*>(component);
    return tappable != nullptr && tappable->IsTappable();
}

// A tappable friend on the hit object gives the object; else the first active child of the hit object with a
// tappable cage part gives that child. Null when the hit gives no priority.
SceneObject* PriorityCandidate(SceneObject& hitObject) {
    for (std::string_view friendType : {"TeleportFriend", "CageLizerdFriend", "ConductorFriend"}) {
        if (IsTappableComponent(ComponentByType(hitObject, friendType))) {
            return &hitObject;
        }
    }
    for (SceneObject* child : hitObject.Children()) {
        if (child->ActiveInHierarchy() && IsTappableComponent(ComponentByType(*child, "CageTap"))) {
            return child;
        }
    }
    return nullptr;
}

ITappable* TappableOf(const SceneObject* object) {
    return object != nullptr ? object->GetComponent<ITappable>() : nullptr;
}

}  // namespace

void PlayerInput::Fields(FieldList<PlayerInput>& f) {
    f.Add("LockSwipe", &PlayerInput::_lockSwipe);
    f.Add("LocationLayer", &PlayerInput::LocationLayer);
    f.Add("NodeLayer", &PlayerInput::NodeLayer);
    f.Add("TapSphereCastRadius", &PlayerInput::TapSphereCastRadius);
    f.Add("_canSwipe", &PlayerInput::_canSwipe);
    f.Add("_canTap", &PlayerInput::_canTap);
    f.Add("_canPinch", &PlayerInput::_canPinch);
}

void PlayerInput::Created() {
    // Found by its registered type: the level module is built on this one.
    if (SceneObject* level = SceneObject::Find("GameLevelManager")) {
        // The cast is unchecked and relies on the name lookup giving a component of that very
        // type.
        _gameSceneController = static_cast<GameLevelManager*>(ComponentByType(*level, "GameLevelManager"));
    }
    if (Transform* child = GetTransform().Find("Slider")) {
        _slider = child->GetComponent<tako::Slider>();
    }
    // onSwiping and OnPinching read an open gate with a false previous value as a gesture still to
    // be entered, so both values start out equal.
    _previousCanSwipe = _canSwipe;
    _previousCanPinch = _canPinch;
}

void PlayerInput::Start() {
    if (tako::Slider* slider = _slider.Get()) {
        slider->StartInit(*this);
    }
}

Camera* PlayerInput::MainCamera() const {
    const GameLevelManager* level = _gameSceneController.Get();
    Camera* camera = level != nullptr ? level->MainCamera() : nullptr;
    return camera != nullptr ? camera : Camera::Main();
}

void PlayerInput::RecordPointer(Vec2 screenPosition) {
    _currentInputScreenPosition = screenPosition;
    // Shifted before the new position is worked out. Without a camera both world positions end up
    // equal, which reads as no movement.
    _previousInputWorldPosition = _currentInputWorldPosition;
    if (const Camera* camera = MainCamera()) {
        _currentInputWorldPosition = camera->ScreenToWorldPoint(Vec3(screenPosition, 0.0f)).XY();
    }
}

// --- presses ---

void PlayerInput::onTapEnter(Vec3 pointerPosition) {
    // Tap observers are told whatever the tap gate says; the gate only concerns selecting objects.
    _tapObservers.Notify([pointerPosition](ITapObserver& o) { o.OnNotifyTapStart(pointerPosition); });
}

void PlayerInput::onTapEnd() {
    _tapObservers.Notify([](ITapObserver& o) { o.OnNotifyTapEnd(); });
}

SliderPlane* PlayerInput::LocationPlaneAt(Vec3 pointerPosition) const {
    const Camera* camera = MainCamera();
    if (camera == nullptr) {
        return nullptr;
    }
    const Ray ray = camera->ScreenPointToRay(pointerPosition);
    const auto location = Physics::Raycast(ray.origin, ray.direction, kLocationRayLength, LocationLayer);
    const Collider* collider = location ? location->collider.Get() : nullptr;
    return collider != nullptr ? collider->GetComponent<SliderPlane>() : nullptr;
}

// Finds the face under the pointer, sweeps a sphere through that face's range of depth, and
// returns the first tappable object, with friends and cages ahead of the rest.
SceneObject* PlayerInput::FindTapCandidate(Vec3 pointerPosition) const {
    const SliderPlane* plane = LocationPlaneAt(pointerPosition);
    if (plane == nullptr) {
        // No face under the pointer: nothing to select.
        return nullptr;
    }
    // The camera is not null here, because LocationPlaneAt gives a plane only when it has one.
    const Ray ray = MainCamera()->ScreenPointToRay(pointerPosition);
    const bool inside = plane->Location() == PlayerSelection::INSIDE_PLUM;
    const float min = inside ? MIN_INSIDE_DISTANCE : MIN_OUTSIDE_DISTANCE;
    const float max = inside ? MAX_INSIDE_DISTANCE : MAX_OUTSIDE_DISTANCE;
    // For an inside press the origin moves by (350, -350, 350) and the sweep is 600 - 350 = 250
    // long; outside it moves by (150, -150, 150), again with a length of 250. The shift is per
    // axis, so it is longer than the distance named.
    const Vec3 origin = ray.origin + Vec3(min, -min, min);
    const std::vector<RaycastHit> hits =
        Physics::SphereCastAll(origin, TapSphereCastRadius, ray.direction, max - min, NodeLayer);

    std::vector<SceneObject*> candidates;
    for (const RaycastHit& hit : hits) {
        if (Collider* collider = hit.collider.Get()) {
            if (SceneObject* priority = PriorityCandidate(collider->Owner())) {
                candidates.push_back(priority);
            }
        }
    }
    // Ordinary objects count only when no hit gave a priority candidate, so a tappable cage wins
    // over a node that was hit before it.
    if (candidates.empty()) {
        for (const RaycastHit& hit : hits) {
            if (Collider* collider = hit.collider.Get()) {
                candidates.push_back(&collider->Owner());
            }
        }
    }
    for (SceneObject* candidate : candidates) {
        // Uses the same lookup as onSelectEnter, which calls the returned object's ITappable
        // without a null test.
        const ITappable* tappable = TappableOf(candidate);
        if (tappable != nullptr && tappable->IsTappable()) {
            return candidate;
        }
    }
    return nullptr;
}

void PlayerInput::onSelectEnter(Vec3 pointerPosition) {
    if (!_canTap) {
        return;
    }
    _currentTouchedList.clear();
    if (SceneObject* selected = FindTapCandidate(pointerPosition)) {
        // Stored before the call, so that the object already reads a tap count of one.
        _currentTouchedList.emplace_back(selected);
        TappableOf(selected)->OnSelectEnter(*this);
    }
}

void PlayerInput::onSelectEnd() {
    if (!_canTap) {
        return;
    }
    // The list stays filled while the selected objects are told, so that they read the tap count.
    const std::vector<Ref<SceneObject>> touched = _currentTouchedList;
    // Looping over the copy keeps the loop intact if a callback clears the member list.
    for (const Ref<SceneObject>& object : touched) {
        ITappable* tappable = TappableOf(object.Get());
        if (tappable != nullptr && tappable->IsTappable()) {
            tappable->OnSelectEnd(*this);
        }
    }
    _currentTouchedList.clear();
}

void PlayerInput::onDeselectEnter() {
    // Neither the tap gate nor IsTappable is asked, so a press can still be cancelled after either
    // has been shut.
    const std::vector<Ref<SceneObject>> touched = _currentTouchedList;
    for (const Ref<SceneObject>& object : touched) {
        if (ITappable* tappable = TappableOf(object.Get())) {
            tappable->OnDeselectEnter(*this);
        }
    }
    _currentTouchedList.clear();
}

// --- swipes ---

void PlayerInput::onSwipeEnter() {
    if (!_canSwipe || _lockSwipe) {
        return;
    }
    _observers.Notify([this](ISwippableObserver& o) { o.OnSwipeEnter(*this); });
}

void PlayerInput::onSwiping(Vec2 deltaPos) {
    // Worked out before the gate is tested, so the angle follows the drag even while swiping is
    // shut.
    _deltaAngle = AngularDisplacement(deltaPos);
    if (!_canSwipe) {
        return;
    }
    if (!_previousCanSwipe && !_lockSwipe) {
        // A drag begun while swiping was closed is entered on its first step after the gate opened.
        _observers.Notify([this](ISwippableObserver& o) { o.OnSwipeEnter(*this); });
        // Stops the late entry from repeating on the next step. An observer may have shut the gate
        // during OnSwipeEnter; the copied false then keeps an entry due for when it reopens.
        _previousCanSwipe = _canSwipe;
        if (!_canSwipe) {
            return;
        }
    }
    if (!_lockSwipe) {
        _observers.Notify([this](ISwippableObserver& o) { o.OnSwiping(*this); });
    }
}

void PlayerInput::onSwipeRelease() {
    if (!_canSwipe || _lockSwipe) {
        return;
    }
    _observers.Notify([this](ISwippableObserver& o) { o.OnSwipeRelease(*this); });
}

// Places the corner and the dragged point on the middle row of the screen, takes both to world
// space and measures the angle between them as seen from the slider. Vertical drag therefore has
// no effect. With the points at (10, 0, 0) and (10, 10, 0) from the slider, the cosine is 100 /
// (10 * 14.14) = 0.707, so the angle is 45 degrees: -45 for a drag to the right, 45 to the left.
float PlayerInput::AngularDisplacement(Vec2 deltaScreenPos) const {
    const Camera* camera = MainCamera();
    const tako::Slider* slider = _slider.Get();
    if (camera == nullptr || slider == nullptr) {
        return 0.0f;
    }
    const Transform* corner = slider->SliderCornerTransform();
    const Vec3 cornerPosition = corner != nullptr ? corner->Position() : slider->GetTransform().Position();
    const float halfHeight = static_cast<float>(Screen::Height() / 2);
    Vec2 a = camera->WorldToScreenPoint(cornerPosition).XY();
    a.y = halfHeight;
    Vec2 b = a + deltaScreenPos;
    b.y = halfHeight;
    if (b.x == a.x) {
        // No sideways drag: exactly no turn (a view that tells steps of zero from motion needs it exact).
        return 0.0f;
    }
    const float s = Sign(b.x - a.x);
    const Vec3 sliderPosition = slider->GetTransform().Position();
    const Vec3 worldA = camera->ScreenToWorldPoint(Vec3(a, 0.0f)) - sliderPosition;
    const Vec3 worldB = camera->ScreenToWorldPoint(Vec3(b, 0.0f)) - sliderPosition;
    // In double, so that a drag of zero pixels reads as no turn rather than float noise.
    const double la = std::sqrt(double(worldA.x) * worldA.x + double(worldA.y) * worldA.y + double(worldA.z) * worldA.z);
    const double lb = std::sqrt(double(worldB.x) * worldB.x + double(worldB.y) * worldB.y + double(worldB.z) * worldB.z);
    // A point on the slider's own position has no direction, and the division below would be by
    // almost zero.
    if (la <= 1e-5 || lb <= 1e-5) {
        return 0.0f;
    }
    double d = (double(worldA.x) * worldB.x + double(worldA.y) * worldB.y + double(worldA.z) * worldB.z) / (la * lb);
    // Rounding can push the cosine just past 1, where acos gives NaN.
    d = d < -1.0 ? -1.0 : (d > 1.0 ? 1.0 : d);
    return static_cast<float>(s * (-std::acos(d) * double(kRad2Deg)));
}

// --- pinches ---

void PlayerInput::OnPinchEnter() {
    if (!_canPinch) {
        return;
    }
    _pinchObservers.Notify([this](IPinchableObserver& o) { o.OnPinchEnter(*this); });
}

void PlayerInput::OnPinching(float delta) {
    // The pair of deltas moves on even while the gate is shut, so observers compare the last two
    // steps once it opens.
    _previousPinchDelta = _currentPinchDelta;
    _currentPinchDelta = delta;
    if (!_canPinch) {
        return;
    }
    // As with swipes, a pinch begun behind a shut gate gets its entry on the first step after
    // opening.
    if (!_previousCanPinch) {
        _pinchObservers.Notify([this](IPinchableObserver& o) { o.OnPinchEnter(*this); });
        _previousCanPinch = _canPinch;
    }
    _pinchObservers.Notify([this](IPinchableObserver& o) { o.OnPinching(*this); });
}

void PlayerInput::OnPinchRelease() {
    if (!_canPinch) {
        return;
    }
    _pinchObservers.Notify([this](IPinchableObserver& o) { o.OnPinchRelease(*this); });
}

// --- timed disabling ---

void PlayerInput::DisableSwipeForDuration(float duration) { StartRoutine(DisableSwipeFor(duration)); }

void PlayerInput::DisableTapForDuration(float duration) { StartRoutine(DisableTapFor(duration)); }

// Writes the gate directly, so _previousCanSwipe keeps its value: if that was true, a drag lasting
// through the pause gets no second OnSwipeEnter.
Routine PlayerInput::DisableSwipeFor(float duration) {
    _canSwipe = false;
    co_await WaitSeconds{duration};
    OpenDirectly(_canSwipe, _swipeOpensOnRelease);
}

Routine PlayerInput::DisableTapFor(float duration) {
    _canTap = false;
    co_await WaitSeconds{duration};
    OpenDirectly(_canTap, _tapOpensOnRelease);
}

// --- simulated swipes ---

void PlayerInput::StopOnSwiping() {
    if (_simulateOnSwiping.IsEmpty()) {
        return;
    }
    // The handle is kept: every later stop releases the observers again.
    StopRoutine(_simulateOnSwiping);
    _observers.Notify([this](ISwippableObserver& o) { o.OnSwipeRelease(*this); });
}

void PlayerInput::StartOnSwipingByTime(float time, float direction) {
    // Stopping first means that observers get the release of an earlier simulated swipe before the
    // new entry.
    StopOnSwiping();
    _observers.Notify([this](ISwippableObserver& o) { o.OnSwipeEnter(*this); });
    RoutineHandle handle = StartRoutine(SwipeByTime(time, direction));
    // An empty handle is not stored, because StopOnSwiping takes one to mean there is nothing to
    // release.
    if (!handle.IsEmpty()) {
        _simulateOnSwiping = handle;
    }
}

void PlayerInput::StartOnSwipingByPosition(float position, float direction, bool isSmaller, bool isBigger,
                                           float speedFactor) {
    StopOnSwiping();
    _observers.Notify([this](ISwippableObserver& o) { o.OnSwipeEnter(*this); });
    RoutineHandle handle = StartRoutine(SwipeByPosition(position, direction, isSmaller, isBigger, speedFactor));
    if (!handle.IsEmpty()) {
        _simulateOnSwiping = handle;
    }
}

// Imitates a drag whose speed falls evenly to zero. With time 1, direction 100 and a step of 0.02,
// the first step is 61 * 0.02 = 1.22 pixels and the one at half time 0.61. A time of zero or less
// skips the loop, and with it the division by time.
Routine PlayerInput::SwipeByTime(float time, float direction) {
    float timer = 0.0f;
    while (timer < time) {
        const float step = static_cast<float>(Time::FixedDelta());
        const float x = Lerp(direction * 0.61f, 0.0f, timer / time) * step;
        timer += step;
        // The y of 1 has no influence, since AngularDisplacement puts both points on the same row.
        _deltaAngle = AngularDisplacement(Vec2(x, 1.0f));
        _observers.Notify([this](ISwippableObserver& o) { o.OnSwiping(*this); });
        co_await NextFixedStep{};
    }
    StopOnSwiping();
}

// Both flags together, or no slider, count as ended, so the loop in SwipeByPosition does not run
// at all. With neither flag the slider has to be at the position itself.
bool PlayerInput::SimulatedSwipeEnded(float position, bool isSmaller, bool isBigger) const {
    const tako::Slider* slider = _slider.Get();
    if ((isSmaller && isBigger) || slider == nullptr) {
        return true;
    }
    if (isSmaller) {
        return slider->IsSliderAtSmallerPosition(position);
    }
    if (isBigger) {
        return slider->IsSliderAtBiggerPosition(position);
    }
    return slider->IsAtSliderPosition(position);
}

Routine PlayerInput::SwipeByPosition(float position, float direction, bool isSmaller, bool isBigger,
                                     float speedFactor) {
    _canTap = false;
    while (!SimulatedSwipeEnded(position, isSmaller, isBigger)) {
        // Only the sign of direction matters, and speedFactor is in degrees per second: a positive
        // direction at speed 90 over a 0.1 second frame gives -9, like a drag to the right.
        _deltaAngle = -(Sign(direction) * static_cast<float>(Time::Delta()) * speedFactor);
        _observers.Notify([this](ISwippableObserver& o) { o.OnSwiping(*this); });
        co_await NextFrame{};
    }
    // Opened before the stop, so observers told of the release already find taps open, unless a
    // hold defers it.
    OpenDirectly(_canTap, _tapOpensOnRelease);
    StopOnSwiping();
}

}  // namespace tako
