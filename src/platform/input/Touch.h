#pragma once

#include "platform/math/Vec2.h"

namespace tako {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen by one frame. Positions are pixels, origin at the bottom-left.
struct Touch {
    int FingerId = 0;
    Vec2 Position;
    Vec2 DeltaPosition;  // pixels since the previous frame; zero in the Began frame
    TouchPhase Phase = TouchPhase::Began;

    bool operator==(const Touch&) const = default;
};

const char* TouchPhaseName(TouchPhase phase);

}  // namespace tako
