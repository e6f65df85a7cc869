#pragma once

#include "platform/math/Vec2.h"
#include "platform/services/PlatformKind.h"
#include "player/PlayerInput.h"

namespace tako {

// The mouse source: the left button presses, the right button drags a swipe, the wheel pinches. Taken on the
// desktop, web and editor platforms; on phones it switches itself off when created, so that a scene carrying
// both sources never feeds one press twice.
class KeyboardInput : public PlayerInput {
    TAKO_COMPONENT(KeyboardInput, PlayerInput)

public:
    // The current mouse handler; it stays current until another replaces it.
    enum class InputAction { None, SingleTap, Pinch, SwipeHorizontal };

    // One frame's reading of the mouse: the three named axes and the pointer.
    struct MouseSample {
        float LeftMouseClick = 0.0f;
        float RightMouseClick = 0.0f;
        float ScrollWheel = 0.0f;
        Vec2 Position;
    };

    // Desktop, web and editor.
    static bool IsSourceFor(PlatformKind platform);

    void Created() override;
    void Update() override;

    // One frame of the mouse handling on the given reading (Update reads the platform's axes).
    void Step(const MouseSample& mouse);

    InputAction CurrentHandler() const { return _inputAction; }

private:
    void inputCheck(const MouseSample& mouse);
    void singleTap();
    void swipeHorizontal();
    void pinch();

    float _currentLeftMouseInput = 0.0f;
    float _previousLeftMouseInput = 0.0f;
    float _currentRightMouseInput = 0.0f;
    float _previousRightMouseInput = 0.0f;
    float _currentMouseWheelInput = 0.0f;
    float _previousMouseWheelInput = 0.0f;
    InputAction _inputAction = InputAction::None;
    Vec2 _previousPos;
};

}  // namespace tako
