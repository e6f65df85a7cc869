#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/ISnapSubject.h"
#include "player/ISwippableObserver.h"
#include "player/ITapObserver.h"
#include "player/ObserverList.h"
#include "player/PlayerSelection.h"
#include "player/SliderPlane.h"

namespace tako {

class MechanicManager;
class PlayerInput;

// The turning view of a level, on "InputManager/Slider". Its rotation about its own up axis is the view angle;
// its four faces decide which world shows where. A swipe gives it an angular speed; after release it turns on
// with inertia and then eases to the nearest snap direction, telling its snap observers. While the character
// walks a swipe is a rubber band that returns the view on release.
//
// Speeds are degrees per frame of 60 frames per second (ReferenceFrameTime): a swipe step's speed is its drag
// angle over the frame time, and the turn, the inertia and the easing scale with the frame time, so the same
// drag turns the view alike at any frame rate, and exactly as authored at 60. `_maxAngularSpeed` bounds only the
// turn toward positive angles (a drag to the left): 1 degree per reference frame, 60 degrees a second.
//
// The visibility test, the swipe flags and the snap observer list are inline: the world model calls them
// without linking this module's library.
class Slider : public Component, public ISwippableObserver, public ITapObserver, public ISnapSubject {
    TAKO_COMPONENT(Slider, Component)

public:
    // The main camera's forward axis when the slider was created; one for the class.
    static inline Vec3 ViewDirection{0.0f, 0.0f, 1.0f};
    // The frame time that the authored per-frame speeds and the easing rate are measured in.
    static constexpr float ReferenceFrameTime = 1.0f / 60.0f;

    void Created() override;
    void Update() override;
    void LateUpdate() override;

    // Registers with the input as swipe and tap observer and makes the snap directions; called by the input
    // before its first frame.
    void StartInit(PlayerInput& playerInput);

    // True when a ray from the target against the view direction (999 units, layer "SliderPlane") passes a
    // face of that world.
    static bool IsVisible(const Transform& target, PlayerSelection location) {
        return IsVisibleAlong(target.Position(), -ViewDirection, location);
    }
    static bool IsVisible(const Transform& target, PlayerSelection location, const Camera& mainCamera) {
        return IsVisibleAlong(target.Position(), -mainCamera.Forward(), location);
    }

    // --- ISwippableObserver ---
    bool CanSwipe() const override { return _canSwipe; }
    void SetCanSwipe(bool canSwipe) override { _canSwipe = canSwipe; }
    void OnSwipeEnter(PlayerInput& playerInput) override;
    void OnSwiping(PlayerInput& playerInput) override;
    void OnSwipeRelease(PlayerInput& playerInput) override;

    // --- ITapObserver: a press stops the inertia ---
    void OnNotifyTapStart(Vec3 pointerPosition) override;
    void OnNotifyTapEnd() override {}

    // --- ISnapSubject ---
    void AddObserver(ISnapObserver& observer) override { _snapObservers.Add(observer); }
    void RemoveObserver(ISnapObserver& observer) override { _snapObservers.Remove(observer); }
    const std::vector<Ref<ISnapObserver>>& SnapObservers() const { return _snapObservers.Entries(); }

    // --- slider position: 1 when the left visible face looks straight at the camera ---
    float GetSliderPosition() const;
    bool IsAtSliderPosition(float value) const;
    bool IsSliderAtSmallerPosition(float value) const { return value >= GetSliderPosition(); }
    bool IsSliderAtBiggerPosition(float value) const { return value <= GetSliderPosition(); }

    // --- rubber band ---
    bool IsRubberBandSnapBack() const { return Angle(_snapBackRotation, Quat::Identity()) > 0.001f; }
    void ResetRubberBand() { _snapBackRotation = Quat::Identity(); }
    // Arms the rubber band at the current target (as a swipe during a walk does), or resets it.
    void SetRubberBandSnapBack(bool snapBack) {
        if (snapBack) {
            ArmRubberBand();
        } else {
            ResetRubberBand();
        }
    }

    // --- state ---
    // Not swiped, no inertia, no rubber band pending, and resting on its target with the snap observers told.
    bool IsStill() const;
    bool IsSwiping() const { return _isSwiping; }
    void SetIsSwiping(bool isSwiping) { _isSwiping = isSwiping; }
    bool IsWarpLeftToRight() const { return _isCanWrapLeftToRight; }
    bool IsCanWrapRightToLeft() const { return _isCanWrapRightToLeft; }
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float speed) { _angularSpeed = speed; }
    Vec3 StartLocalPosition() const { return _startLocalPosition; }
    SliderPlane* Left() const { return _left.Get(); }
    SliderPlane* Right() const { return _right.Get(); }
    Transform* SliderCornerTransform() const { return _sliderCornerTransform.Get(); }
    const std::vector<Vec3>& SnapDirections() const { return _snapDirections; }
    Vec3 CurrentSliderDirection() const { return _currentSliderDirection; }
    int SliderPointIndex() const { return _sliderPointIndex; }
    Quat TargetRotation() const { return _targetRotation; }
    Quat SnapBackRotation() const { return _snapBackRotation; }
    bool IsSnap() const { return _isSnap; }
    bool IsObserverSnap() const { return _isObserverSnap; }
    float Interval() const { return _interval; }
    float Radius() const { return _radius; }
    // The view angle: the local Euler y, in [-0.0057, 359.9943].
    float ViewAngle() const { return GetTransform().LocalEulerAngles().y; }

    static void Fields(FieldList<Slider>& f);

private:
    static bool IsVisibleAlong(Vec3 origin, Vec3 direction, PlayerSelection location) {
        const int mask = LayerMask::GetMask("SliderPlane");
        for (const RaycastHit& hit : Physics::RaycastAll(origin, direction, 999.0f, mask)) {
            const Collider* collider = hit.collider.Get();
            const SliderPlane* plane = collider != nullptr ? collider->GetComponent<SliderPlane>() : nullptr;
            if (plane != nullptr && plane->Location() == location) {
                return true;
            }
        }
        return false;
    }

    void ArmRubberBand() {
        // An identity rotation means "no rubber band", so a band armed there returns to one degree.
        _snapBackRotation = Angle(_targetRotation, Quat::Identity()) > 0.001f ? _targetRotation
                                                                            : Quat::Euler(0.0f, 1.0f, 0.0f);
    }

    void FindSize();
    void MakeSnapDirections();
    void UpdateCurrentDirection();
    void ClassifyFaces();
    // The snap direction nearest to the current direction (the first of equals), or zero when there is none.
    Vec3 NearestSnapDirection() const;
    void SetTargetFromSnapDirection(Vec3 direction);
    void SlerpToTargetRotation(Quat target, float lerpStep);
    void TurnFreely();
    // This frame's time in reference frames (1 at 60 frames per second).
    static float ReferenceFrames();
    bool IsWalking() const;
    Vec3 CameraForward() const;

    // Authored settings.
    bool _isCanWrapLeftToRight = true;
    bool _isCanWrapRightToLeft = true;
    float _startRotation = 0.0f;
    std::vector<Ref<SliderPlane>> _sliderPlane;
    std::vector<Ref<Transform>> _sliderPoints;
    float _cubeLengthInWorldUnits = 5.0f;
    Vec3 _startLocalPosition{0.0f, 0.0f, 100.0f};
    float _angularSpeedDropFactor = 1.0f;
    float _minAngularSpeed = 0.5f;
    float _maxAngularSpeed = 1.0f;
    float _lerpStep = 5.0f;

    Ref<Camera> _mainCamera;
    Ref<Transform> _leftCorner;
    Ref<Transform> _rightCorner;
    Ref<Transform> _centre;
    Ref<Transform> _sliderCornerTransform;
    int _sliderPointIndex = -1;
    Ref<SliderPlane> _left;
    Ref<SliderPlane> _right;
    ObserverList<ISnapObserver> _snapObservers;
    Vec3 _up{0.0f, 1.0f, 0.0f};
    std::vector<Vec3> _snapDirections;
    Vec3 _sliderLeftEdgeLimit;
    Vec3 _sliderRightEdgeLimit;
    Vec3 _currentSliderDirection;
    float _interval = 0.0f;
    float _radius = 0.0f;
    bool _isSwiping = false;
    bool _isSnap = false;
    bool _isObserverSnap = false;
    bool _canSwipe = true;
    Quat _snapBackRotation = Quat::Identity();
    Quat _targetRotation = Quat::Identity();
    float _angularSpeed = 0.0f;
    Ref<MechanicManager> _mechanicManager;
};

}  // namespace tako
