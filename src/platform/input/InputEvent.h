#pragma once

#include "platform/input/Key.h"
#include "platform/input/PointerEvent.h"
#include "platform/math/Vec2.h"

namespace tako {

enum class InputEventType { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseButton, Wheel, Key, UiClick };

// One raw event from a backend or a script, waiting for the next input snapshot.
struct InputEvent {
    InputEventType Type = InputEventType::MouseMove;
    int FingerId = 0;           // touch events
    Vec2 Position;              // touch down/move/up (when HasPosition), mouse move
    bool HasPosition = true;    // a touch up without a position keeps the last one
    PointerButton Button = PointerButton::Left;
    bool Down = false;          // mouse button and key events
    float Notches = 0.0f;       // wheel, + away from the user
    Key KeyCode = Key::None;
    int TextIndex = -1;         // UI clicks: index of the path in the queue's text store
};

}  // namespace tako
