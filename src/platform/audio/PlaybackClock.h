#pragma once

#include <cmath>

namespace tako {

// Moves a playback position on by `seconds` of frame time at `pitch` (rates below 0, and NaN, hold still).
// A looping clip wraps; a clip of no length that loops stays at 0. Returns true when a non-looping clip has
// reached its end (the position is then left at the length).
inline bool AdvancePlayback(float& position, float seconds, float pitch, float length, bool loop) {
    const float rate = pitch > 0.0f ? pitch : 0.0f;
    position += seconds * rate;
    if (position < length) return false;
    if (!loop) {
        position = length;
        return true;
    }
    position = length > 0.0f ? std::fmod(position, length) : 0.0f;
    return false;
}

}  // namespace tako
