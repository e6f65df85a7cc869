#pragma once

#include "Synth.h"

namespace tako::soundgen {

// Whole-buffer processing. A looping buffer is treated as if it had been playing for ever: each stateful
// stage runs over the loop once to settle and again to write, so a filter's ring and a reverb's tail carry
// over the seam instead of starting from silence.

// Second-order low-pass and high-pass (Butterworth at the default q), each channel on its own.
void LowPass(Buffer& sound, double cutoffHz, double q = 0.7071);
void HighPass(Buffer& sound, double cutoffHz, double q = 0.7071);

// A room: eight damped combs and four all-passes per side (the Schroeder-Moorer design), mixed onto the dry
// sound. Mono buffers get the left side only.
struct ReverbSettings {
    double roomSize = 0.8;  // 0..1: longer tails
    double damping = 0.5;   // 0..1: darker tails
    double wet = 0.3;       // level of the room
    double width = 1.0;     // 0 mono .. 1 wide
};
void Reverb(Buffer& sound, const ReverbSettings& settings);

}  // namespace tako::soundgen
