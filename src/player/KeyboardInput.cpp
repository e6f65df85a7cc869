#include "player/KeyboardInput.h"

#include "platform/input/Input.h"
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
    Step(mouse);
}

void KeyboardInput::Step(const MouseSample& mouse) {
    inputCheck(mouse);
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
    if (_currentRightMouseInput > _previousRightMouseInput) {
        onDeselectEnter();
        onSwipeEnter();
        // The drag starts at the press: a jump of the pointer before it (a warp, or moves that came in the
        // same frame as the press) is no part of the drag.
        _previousPos = CurrentInputScreenPosition();
    }
    if (_currentRightMouseInput > 0.0f) {
        onSwiping(CurrentInputScreenPosition() - _previousPos);
    }
    if (_currentRightMouseInput < _previousRightMouseInput) {
        onSwipeRelease();
        _previousPos = Vec2::Zero();
    }
}

void KeyboardInput::pinch() {
    if (_currentMouseWheelInput == 0.0f) {
        OnPinchEnter();
    } else {
        onDeselectEnter();
        OnPinchRelease();
    }
    if (_currentMouseWheelInput > 0.0f) {
        OnPinching(0.2f);
    } else if (_currentMouseWheelInput < 0.0f) {
        OnPinching(-0.2f);
    }
}

}  // namespace tako
