#pragma once

#include "platform/math/Vec2.h"

namespace tako {

enum class PointerButton { Left, Right, Middle };

enum class PointerSource { Touch, Mouse };

// A press or release of this frame, for the UI: a touch that began or ended, or the left mouse button.
struct PointerEvent {
    static constexpr int MouseId = -1;

    PointerSource Source = PointerSource::Touch;
    int FingerId = MouseId;  // MouseId for the mouse
    Vec2 Position;           // pixels, bottom-left origin
    bool Canceled = false;   // releases only: the system cancelled the touch
    bool Withheld = false;   // releases only: the press was withheld from world input

    bool operator==(const PointerEvent&) const = default;
};

}  // namespace tako
