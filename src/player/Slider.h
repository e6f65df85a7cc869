#pragma once

#include <array>
#include <cstddef>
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
// Speeds are degrees per frame of 60 frames per second (ReferenceFrameTime), so that the same drag turns the view
// alike at any frame rate (and as authored at 60): while swiped the view turns by each step's drag angle times the
// gain; the speed that carries it on after the release is the drag's over its last DragSpeedWindow; the inertia's
// turn, its decay and the easing scale with the frame time. A step's motion counts as taking the time since the
// last step that moved (within DragEventGap: pointers whose events come less often than the frames), so
// `_maxAngularSpeed`, which bounds only the turn toward positive angles (a drag to the left), is 1 degree per
// reference frame, 60 degrees a second, however the events fall into frames.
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
    // The longest pause between a dragging pointer's events that still counts as one motion (mice report at 125 Hz
    // and more, remote and test pointers at 25 to 40 Hz, which frames round to up to two frame times); a longer
    // rest stops the view.
    static constexpr double DragEventGap = 0.1;
    // The stretch of a drag whose speed the view keeps at the release.
    static constexpr double DragSpeedWindow = 0.1;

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
        static std::vector<RaycastHit> hits;  // reused: asked every frame
        Physics::RaycastAll(origin, direction, 999.0f, mask, hits);
        for (const RaycastHit& hit : hits) {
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

    // The current swipe's drag: the total turn after each step that moved, with its game time.
    class DragRecord {
    public:
        void Start(double time);
        void Add(double time, float turn);
        // The time of the last step that moved (or of the start).
        double LastTime() const;
        // Degrees per reference frame over the last DragSpeedWindow up to the last step (the whole drag when it is
        // shorter); the last step's own speed when the drag has no time yet.
        float Speed(float lastStepSpeed) const;

    private:
        struct Sample {
            double time = 0.0;
            double total = 0.0;
        };
        std::array<Sample, 64> _samples{};
        std::size_t _count = 0;
        std::size_t _next = 0;
        double _total = 0.0;
    };
    DragRecord _drag;
    float _dragTurn = 0.0f;  // this frame's turn by the drag, applied after all updates
};

}  // namespace tako
