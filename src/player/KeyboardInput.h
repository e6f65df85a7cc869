#pragma once

#include "platform/math/Vec2.h"
#include "platform/services/PlatformKind.h"
#include "player/PlayerInput.h"

namespace tako {

// The mouse source: the left button presses, the right button drags a swipe, the wheel pinches. Taken on the
// desktop, web and editor platforms; on phones it switches itself off when created, so that a scene carrying
// both sources never feeds one press twice. On the desktop the Left and Right arrow keys drag the view as the
// right button does: a held key moves a drag point sideways at KeyDragSpeed, its release lets go of the drag
// (the view then coasts at the drag's speed and snaps, as after any swipe). Keys wait while the right button
// drags.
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
        // -1 while only the Left arrow key is held, +1 for only the Right one, else 0.
        float ArrowKeys = 0.0f;
    };

    // A held arrow key drags the view by this share of the screen's height a second.
    static constexpr float KeyDragSpeed = 1.5f;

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
    void arrowKeyDrag(float arrowKeys);
    // One frame of a drag of the view: entered when `held` rises, moved by `at` - `from` while held (`from` then
    // takes the motion's start), let go when it falls.
    void dragView(float held, float wasHeld, Vec2 at, Vec2& from);

    float _currentLeftMouseInput = 0.0f;
    float _previousLeftMouseInput = 0.0f;
    float _currentRightMouseInput = 0.0f;
    float _previousRightMouseInput = 0.0f;
    float _currentMouseWheelInput = 0.0f;
    float _previousMouseWheelInput = 0.0f;
    InputAction _inputAction = InputAction::None;
    Vec2 _previousPos;
    float _currentKeyDrag = 0.0f;
    float _previousKeyDrag = 0.0f;
    float _keyDragDirection = 0.0f;
    Vec2 _keyDragAt;
    Vec2 _keyDragFrom;
};

}  // namespace tako
