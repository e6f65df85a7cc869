/*
 * Turns one mouse reading per frame into the select, tap, swipe and pinch calls of PlayerInput.
 * Step() first moves the current readings into the previous ones and picks a handler, then runs
 * the arrow-key drag, then the handler. Presses and releases are found by comparing the two
 * readings, so the handler has to stay chosen after its button reads zero, or the release would go
 * unnoticed. Both kinds of drag end in dragView(), each with its own start point.
 */
#include "player/KeyboardInput.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/System.h"

namespace tako {

bool KeyboardInput::IsSourceFor(PlatformKind platform) {
    return platform == PlatformKind::Desktop || platform == PlatformKind::Web || platform == PlatformKind::Editor;
}

void KeyboardInput::Created() {
    PlayerInput::Created();
    if (!IsSourceFor(System::Platform())) {
        SetEnabled(false);
    }
}

void KeyboardInput::Update() {
    MouseSample mouse;
    mouse.LeftMouseClick = Input::Axis("LeftMouseClick");
    mouse.RightMouseClick = Input::Axis("RightMouseClick");
    mouse.ScrollWheel = Input::Axis("Mouse ScrollWheel");
    mouse.Position = Input::MousePosition();
    if (System::Platform() == PlatformKind::Desktop) {
        mouse.ArrowKeys = (Input::Key(Key::RightArrow) ? 1.0f : 0.0f) - (Input::Key(Key::LeftArrow) ? 1.0f : 0.0f);
    }
    Step(mouse);
}

void KeyboardInput::Step(const MouseSample& mouse) {
    inputCheck(mouse);
    // Before the handler, so that a right-button press lets go of a key drag before its own drag begins.
    arrowKeyDrag(mouse.RightMouseClick != 0.0f ? 0.0f : mouse.ArrowKeys);
    switch (_inputAction) {
        case InputAction::None:
            break;
        case InputAction::SingleTap:
            singleTap();
            break;
        case InputAction::Pinch:
            pinch();
            break;
        case InputAction::SwipeHorizontal:
            swipeHorizontal();
            break;
    }
}

void KeyboardInput::inputCheck(const MouseSample& mouse) {
    _previousRightMouseInput = _currentRightMouseInput;
    _currentRightMouseInput = mouse.RightMouseClick;
    _previousPos = CurrentInputScreenPosition();
    RecordPointer(mouse.Position);
    // Zero stands for no earlier position. Taking the current one makes the first motion zero
    // instead of a jump from the screen's corner.
    if (_previousPos == Vec2::Zero()) {
        _previousPos = CurrentInputScreenPosition();
    }
    if (_currentRightMouseInput != 0.0f) {
        _inputAction = InputAction::SwipeHorizontal;
    }
    _previousMouseWheelInput = _currentMouseWheelInput;
    _currentMouseWheelInput = mouse.ScrollWheel;
    if (_currentMouseWheelInput != 0.0f) {
        _inputAction = InputAction::Pinch;
    }
    // The last of the three wins.
    _previousLeftMouseInput = _currentLeftMouseInput;
    _currentLeftMouseInput = mouse.LeftMouseClick;
    if (_currentLeftMouseInput != 0.0f) {
        _inputAction = InputAction::SingleTap;
    }
}

void KeyboardInput::singleTap() {
    const Vec3 pointer(CurrentInputScreenPosition(), 0.0f);
    // Readings of 0 then 1 are a press and 1 then 0 a release; while the button is held the two
    // are equal and neither branch runs.
    if (_currentLeftMouseInput > _previousLeftMouseInput) {
        onSelectEnter(pointer);
        onTapEnter(pointer);
    }
    if (_currentLeftMouseInput < _previousLeftMouseInput) {
        onSelectEnd();
        onTapEnd();
    }
}

void KeyboardInput::swipeHorizontal() {
    // The drag starts at the press: a jump of the pointer before it (a warp, or moves that came in the same frame
    // as the press) is no part of the drag.
    dragView(_currentRightMouseInput, _previousRightMouseInput, CurrentInputScreenPosition(), _previousPos);
}

void KeyboardInput::arrowKeyDrag(float arrowKeys) {
    _previousKeyDrag = _currentKeyDrag;
    // A key held from before the drag point ran in the other direction starts a new drag.
    if (arrowKeys != 0.0f && _currentKeyDrag != 0.0f && arrowKeys != _keyDragDirection) {
        // Right to Left without a frame between them would read as held throughout, so no new
        // press would be seen and the old direction would stay. The release is sent here, and the
        // cleared previous value makes the code below start a fresh drag in the same frame.
        _currentKeyDrag = 0.0f;
        dragView(_currentKeyDrag, _previousKeyDrag, _keyDragAt, _keyDragFrom);
        _previousKeyDrag = 0.0f;
    }
    // The sign is dropped because dragView() compares magnitudes: -1 for the Left key would look
    // like a release.
    _currentKeyDrag = arrowKeys != 0.0f ? 1.0f : 0.0f;
    if (_currentKeyDrag == 0.0f && _previousKeyDrag == 0.0f) {
        return;
    }
    if (_currentKeyDrag > _previousKeyDrag) {
        _keyDragDirection = arrowKeys;
        // The drag point starts at the screen's centre, wherever the mouse is.
        _keyDragAt = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) * 0.5f;
    } else if (_currentKeyDrag > 0.0f) {
        // Takes last frame's point, so the motion passed on covers one frame. At a height of 1080
        // and a delta of 1/60 s the step is 1.5 * 1080 / 60 = 27 pixels.
        _keyDragFrom = _keyDragAt;
        _keyDragAt.x +=
            _keyDragDirection * KeyDragSpeed * static_cast<float>(Screen::Height()) * static_cast<float>(Time::Delta());
    }
    dragView(_currentKeyDrag, _previousKeyDrag, _keyDragAt, _keyDragFrom);
}

void KeyboardInput::dragView(float held, float wasHeld, Vec2 at, Vec2& from) {
    // The frame of the press runs this block and the next: the swipe is entered, then moved by
    // zero, since `from` has just been set to `at`.
    if (held > wasHeld) {
        onDeselectEnter();
        onSwipeEnter();
        from = at;
    }
    if (held > 0.0f) {
        onSwiping(at - from);
    }
    if (held < wasHeld) {
        onSwipeRelease();
        from = Vec2::Zero();
    }
}

void KeyboardInput::pinch() {
    if (_currentMouseWheelInput == 0.0f) {
        OnPinchEnter();
    } else {
        onDeselectEnter();
        OnPinchRelease();
    }
    // The wheel's sign alone counts: readings of 0.1 and 3 both pinch by 0.2.
    if (_currentMouseWheelInput > 0.0f) {
        OnPinching(0.2f);
    } else if (_currentMouseWheelInput < 0.0f) {
        OnPinching(-0.2f);
    }
}

}  // namespace tako
