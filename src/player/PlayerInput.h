#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "player/IPinchableSubject.h"
#include "player/ISwippableSubject.h"
#include "player/ITapSubject.h"
#include "player/ObserverList.h"

namespace tako {

class Camera;
class GameLevelManager;
class SceneObject;
class Slider;
class SliderPlane;

// The level's input front on the scene object "InputManager": turns pointer input into presses, swipes and
// pinches and broadcasts them to the registered observers, owns the gates that switch each gesture off, and
// plays swipes by itself for scripted events. The sources (TouchInput, KeyboardInput) derive from it and call
// the gesture operations below; the operations are virtual so that a source may override them.
//
// The gate accessors and the observer lists are inline: the world model calls them without linking this
// module's library.
class PlayerInput : public Component, public ITapSubject, public ISwippableSubject, public IPinchableSubject {
    TAKO_COMPONENT(PlayerInput, Component)

public:
    // Offsets (along (1, -1, 1)) and ends of the tap cast, per world of the press.
    static constexpr float MIN_INSIDE_DISTANCE = 350.0f;
    static constexpr float MAX_INSIDE_DISTANCE = 600.0f;
    static constexpr float MIN_OUTSIDE_DISTANCE = 150.0f;
    static constexpr float MAX_OUTSIDE_DISTANCE = 400.0f;

    void Created() override;
    void Start() override;

    // --- gates ---
    bool CanSwipe() const { return _canSwipe; }
    // Ignored while the swipe lock is set; while the input is held, opening waits for the release.
    void SetCanSwipe(bool canSwipe) {
        if (_lockSwipe || DeferOpening(_swipeOpensOnRelease, canSwipe)) {
            return;
        }
        _previousCanSwipe = _canSwipe;
        _canSwipe = canSwipe;
    }
    bool CanTap() const { return _canTap; }
    // While the input is held, opening waits for the release.
    void SetCanTap(bool canTap) {
        if (DeferOpening(_tapOpensOnRelease, canTap)) {
            return;
        }
        _previousCanTap = _canTap;
        _canTap = canTap;
    }

    // A hold keeps taps and swipes from opening for its holder's time, whoever sets the gates meanwhile: while
    // any hold is taken, a gate set open (by a setter or a timed routine) opens only when the last hold is
    // released; setting it shut applies at once. The holder shuts the gates itself. The start point holds the
    // input while Tako rises, so that the level manager's restore after the entry wipe cannot open it early.
    void HoldInput() {
        if (_inputHolds++ == 0) {
            _tapOpensOnRelease = false;
            _swipeOpensOnRelease = false;
        }
    }
    void ReleaseInput() {
        if (_inputHolds == 0 || --_inputHolds > 0) {
            return;
        }
        if (_tapOpensOnRelease) {
            SetCanTap(true);
        }
        if (_swipeOpensOnRelease) {
            SetCanSwipe(true);
        }
    }
    bool IsInputHeld() const { return _inputHolds > 0; }
    bool CanPinch() const { return _canPinch; }
    void SetCanPinch(bool canPinch) {
        _previousCanPinch = _canPinch;
        _canPinch = canPinch;
    }
    bool PreviousCanSwipe() const { return _previousCanSwipe; }
    bool PreviousCanTap() const { return _previousCanTap; }
    bool PreviousCanPinch() const { return _previousCanPinch; }
    // Hard lock on swiping: no user swipe event is sent and the CanSwipe setter does nothing.
    bool LockSwipe() const { return _lockSwipe; }
    void SetLockSwipe(bool lockSwipe) { _lockSwipe = lockSwipe; }

    // Closes the gate now and opens it after `duration` seconds of game time, whatever it was before; the lock
    // and the previous value are bypassed.
    void DisableSwipeForDuration(float duration);
    void DisableTapForDuration(float duration);

    // --- state ---
    GameLevelManager* GameSceneController() const { return _gameSceneController.Get(); }
    tako::Slider* Slider() const { return _slider.Get(); }
    Vec2 CurrentInputScreenPosition() const { return _currentInputScreenPosition; }
    Vec2 CurrentWorldInputPosition() const { return _currentInputWorldPosition; }
    Vec2 PreviousWorldInputPosition() const { return _previousInputWorldPosition; }
    float CurrentPinchDelta() const { return _currentPinchDelta; }
    float PreviousPinchDelta() const { return _previousPinchDelta; }
    float DeltaAngle() const { return _deltaAngle; }
    void SetDeltaAngle(float deltaAngle) { _deltaAngle = deltaAngle; }
    // Objects selected by the running press (zero or one).
    int TapCount() const { return static_cast<int>(_currentTouchedList.size()); }
    const std::vector<Ref<SceneObject>>& CurrentTouchedList() const { return _currentTouchedList; }
    // The level manager's main camera, else the platform's main camera.
    Camera* MainCamera() const;
    // The slider face that the location ray (999 units against LocationLayer) meets under the pointer, or null.
    SliderPlane* LocationPlaneAt(Vec3 pointerPosition) const;

    // --- observers ---
    void AddObserver(ISwippableObserver& observer) override { _observers.Add(observer); }
    void RemoveObserver(ISwippableObserver& observer) override { _observers.Remove(observer); }
    const std::vector<Ref<ISwippableObserver>>& Observers() const { return _observers.Entries(); }
    void AddTapObserver(ITapObserver& observer) override { _tapObservers.Add(observer); }
    void RemoveTapObserver(ITapObserver& observer) override { _tapObservers.Remove(observer); }
    const std::vector<Ref<ITapObserver>>& TapObservers() const { return _tapObservers.Entries(); }
    void AddPinchObserver(IPinchableObserver& observer) override { _pinchObservers.Add(observer); }
    void RemovePinchObserver(IPinchableObserver& observer) override { _pinchObservers.Remove(observer); }
    const std::vector<Ref<IPinchableObserver>>& PinchObservers() const { return _pinchObservers.Entries(); }

    // --- gestures, called by the sources (pointer positions in screen pixels, z = 0) ---
    virtual void onTapEnter(Vec3 pointerPosition);
    virtual void onTapEnd();
    virtual void onSelectEnter(Vec3 pointerPosition);
    virtual void onSelectEnd();
    virtual void onDeselectEnter();
    virtual void onSwipeEnter();
    virtual void onSwiping(Vec2 deltaPos);
    virtual void onSwipeRelease();
    virtual void OnPinchEnter();
    virtual void OnPinching(float delta);
    virtual void OnPinchRelease();

    // The view's turn in degrees for a drag of `deltaScreenPos` pixels, measured about the slider from its
    // corner reference; a drag to the right gives a negative angle. 0 without a camera or slider.
    float AngularDisplacement(Vec2 deltaScreenPos) const;

    // --- simulated swipes (scripted events); they ignore the swipe gate and the lock ---
    void StartOnSwipingByTime(float time, float direction);
    void StartOnSwipingByPosition(float position, float direction, bool isSmaller, bool isBigger, float speedFactor);
    void StopOnSwiping();

    static void Fields(FieldList<PlayerInput>& f);

    // Authored layer masks.
    int LocationLayer = 0;
    int NodeLayer = 0;
    float TapSphereCastRadius = 2.0f;

protected:
    // A source's pointer bookkeeping: screen position, and its world x, y through the main camera.
    void RecordPointer(Vec2 screenPosition);

private:
    // Under a hold, remembers whether the gate is to open on release; true when the write must wait.
    bool DeferOpening(bool& opensOnRelease, bool open) {
        if (_inputHolds == 0) {
            return false;
        }
        opensOnRelease = open;
        return open;
    }
    // The timed routines' direct write of an open gate (no previous value, no lock), deferred under a hold.
    void OpenDirectly(bool& gate, bool& opensOnRelease) {
        if (_inputHolds > 0) {
            opensOnRelease = true;
        } else {
            gate = true;
        }
    }

    // The object the press selects under `pointerPosition`, or null.
    SceneObject* FindTapCandidate(Vec3 pointerPosition) const;
    bool SimulatedSwipeEnded(float position, bool isSmaller, bool isBigger) const;

    Routine SwipeByTime(float time, float direction);
    Routine SwipeByPosition(float position, float direction, bool isSmaller, bool isBigger, float speedFactor);
    Routine DisableSwipeFor(float duration);
    Routine DisableTapFor(float duration);

    bool _lockSwipe = false;
    Ref<tako::Slider> _slider;
    Ref<GameLevelManager> _gameSceneController;
    Vec2 _currentInputScreenPosition;
    Vec2 _currentInputWorldPosition;
    Vec2 _previousInputWorldPosition;
    float _currentPinchDelta = 0.0f;
    float _previousPinchDelta = 0.0f;
    float _deltaAngle = 0.0f;
    ObserverList<ISwippableObserver> _observers;
    ObserverList<ITapObserver> _tapObservers;
    ObserverList<IPinchableObserver> _pinchObservers;
    bool _canSwipe = true;
    bool _previousCanSwipe = true;
    bool _canTap = true;
    bool _previousCanPinch = true;
    bool _canPinch = true;
    bool _previousCanTap = true;
    int _inputHolds = 0;
    bool _tapOpensOnRelease = false;
    bool _swipeOpensOnRelease = false;
    RoutineHandle _simulateOnSwiping;
    std::vector<Ref<SceneObject>> _currentTouchedList;
};

}  // namespace tako
