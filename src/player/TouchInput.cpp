/*
 * Turns the touch list of each frame into taps, horizontal swipes and pinches. Step is a state
 * machine whose whole state is the chosen handler plus two remembered finger distances: while no
 * handler is chosen, inputCheck picks one from the number of fingers, and that handler then keeps
 * control until it resets the state or passes it on. A tap may become a swipe, but a swipe or
 * pinch goes back to no handler before another gesture can start.
 */
#include "player/TouchInput.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/System.h"
#include "player/Slider.h"

namespace tako {

namespace {

Vec3 Pointer(const Touch& touch) { return Vec3(touch.Position, 0.0f); }

}  // namespace

void TouchInput::Fields(FieldList<TouchInput>& f) { f.Add("_swipeSensitivity", &TouchInput::_swipeSensitivity); }

bool TouchInput::IsSourceFor(PlatformKind platform) {
    return platform == PlatformKind::Android || platform == PlatformKind::IOS;
}

void TouchInput::Created() {
    PlayerInput::Created();
    _executeMobileInput = MobileInput::None;
    if (!IsSourceFor(System::Platform())) {
        SetEnabled(false);
    }
}

void TouchInput::Update() { Step(Input::Touches()); }

void TouchInput::Step(const std::vector<Touch>& touches) {
    if (_executeMobileInput == MobileInput::None) {
        inputCheck(touches);
    }
    // A handler chosen by inputCheck runs in the same frame; one chosen by a handler runs from the next.
    switch (_executeMobileInput) {
        case MobileInput::None:
            break;
        case MobileInput::SingleTap:
            singleTap(touches);
            break;
        case MobileInput::SwipeHorizontal:
            swipeHorizontal(touches);
            break;
        case MobileInput::Pinch:
            pinch(touches);
            break;
    }
}

void TouchInput::inputCheck(const std::vector<Touch>& touches) {
    if (touches.size() == 1) {
        onSelectEnter(Pointer(touches[0]));
        onTapEnter(Pointer(touches[0]));
        _executeMobileInput = MobileInput::SingleTap;
    } else if (touches.size() == 2) {
        onDeselectEnter();
        _executeMobileInput = MobileInput::Pinch;
    } else {
        _executeMobileInput = MobileInput::None;
    }
}

void TouchInput::singleTap(const std::vector<Touch>& touches) {
    if (touches.size() != 1) {
        // A second finger (or none) drops the tap silently.
        _executeMobileInput = MobileInput::None;
        return;
    }
    // A drag that stays under the threshold in each single frame remains a tap, however far it
    // travels in total, and vertical movement is not tested.
    const Touch& touch = touches[0];
    // The sensitivity is pixels in a frame of 60 frames per second (300 pixels a second), whatever the rate.
    const float dt = Time::Delta();
    // The threshold grows with the frame time: with a sensitivity of 5, a frame of 1/60 second
    // needs more than 5 pixels and one of 1/30 second more than 10. A zero frame time uses the
    // plain value.
    const float sensitivity = dt > 0.0f ? _swipeSensitivity * dt / Slider::ReferenceFrameTime : _swipeSensitivity;
    if (touch.Phase == TouchPhase::Moved && std::fabs(touch.DeltaPosition.x) > sensitivity) {
        onSwipeEnter();
        onDeselectEnter();
        _executeMobileInput = MobileInput::SwipeHorizontal;
    } else if (touch.Phase == TouchPhase::Ended) {
        onSelectEnd();
        onTapEnd();
        _executeMobileInput = MobileInput::None;
    }
}

void TouchInput::swipeHorizontal(const std::vector<Touch>& touches) {
    // A second finger ends the swipe just as lifting does, so every swipe that began gets its
    // release; a pinch can start on the next frame at the earliest.
    if (touches.size() != 1 || touches[0].Phase == TouchPhase::Ended) {
        onSwipeRelease();
        _executeMobileInput = MobileInput::None;
        return;
    }
    const Touch& touch = touches[0];
    if (touch.Phase == TouchPhase::Moved) {
        RecordPointer(touch.Position);
        onSwiping(touch.DeltaPosition);
    }
}

void TouchInput::pinch(const std::vector<Touch>& touches) {
    if (touches.size() != 2) {
        // No release: the remembered distances stay.
        _executeMobileInput = MobileInput::None;
        return;
    }
    OnPinchEnter();
    const Touch& a = touches[0];
    const Touch& b = touches[1];
    const bool moved = a.Phase == TouchPhase::Moved || b.Phase == TouchPhase::Moved;
    if (!moved) {
        if (a.Phase == TouchPhase::Ended || b.Phase == TouchPhase::Ended) {
            // Infinity means that no distance is known yet. Without this reset, a pinch ending 400
            // pixels apart and a new one starting at 100 would report a jump of (400 - 100) * 0.02
            // = 6.
            _previousPositionDiff = std::numeric_limits<float>::infinity();
            _currentPositionDiff = std::numeric_limits<float>::infinity();
            _executeMobileInput = MobileInput::None;
            OnPinchRelease();
        }
        return;
    }
    _previousPositionDiff = _currentPositionDiff;
    _currentPositionDiff = Distance(a.Position, b.Position);
    if (std::isinf(_previousPositionDiff) || std::isinf(_currentPositionDiff)) {
        // The first moving frame only primes the distance.
        return;
    }
    if (_previousPositionDiff != _currentPositionDiff) {
        // Positive when the fingers close and negative when they spread: going from 100 to 150
        // pixels apart gives -1.
        OnPinching((_previousPositionDiff - _currentPositionDiff) * 0.02f);
    }
}

}  // namespace tako
