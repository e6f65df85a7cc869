#pragma once

#include <string_view>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/PointerEvent.h"
#include "platform/math/Vec2.h"

namespace tako {

// Raw events for the next input snapshot, from the window backend, the headless input script or tests.
// Positions are pixels with the origin at the bottom-left of the screen.
class InputInjector {
public:
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    // Lift at the touch's last position, or at the given one.
    static void TouchUp(int fingerId);
    static void TouchUp(int fingerId, Vec2 position);
    // The system took the touch away (it ends Canceled, at its last position).
    static void TouchCancel(int fingerId);

    static void MouseMove(Vec2 position);
    static void MouseButton(PointerButton button, bool down);
    // Wheel notches, + away from the user.
    static void Wheel(float notches);

    static void KeyEvent(Key key, bool down);
    // The system back button: a press and release of Escape (the release is seen one frame after the press).
    static void Back();

    // Asks the UI to click the object at this hierarchy path in the frame of the next snapshot.
    static void ClickUi(std::string_view path);

    static void Push(const InputEvent& event);
};

}  // namespace tako
