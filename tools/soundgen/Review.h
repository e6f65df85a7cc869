#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Measure.h"
#include "Synth.h"

namespace tako::soundgen {

// What the generator checks of every sound it makes, on what a player will hear (music after decoding).
struct Review {
    Levels levels;
    double seamRatio = 0.0;  // music: the loop seam's step over its neighbours' (at most 1)
    std::vector<std::string> problems;
};

// Music: loudness within 1 LU of kMusicLufs, true peak at most -1 dB, a seam no steeper than its
// neighbourhood. Effects: peak at most -1 dB, loudest 400 ms between -22 and -12 LUFS, and a start and an end
// near silence (no click when the sound starts or stops).
Review ReviewSound(const Buffer& sound, bool music);

// One line: length, channels, rate, loudness, peaks, seam and file size.
std::string Describe(const Review& review, const Buffer& sound, std::uintmax_t fileBytes);

// The two tracks of a level at full volume together, as they sound halfway through a turn of the view.
Buffer Together(const Buffer& inside, const Buffer& outside);

// The two tracks as the game cross-fades them while the view turns from the inside (0 degrees) to the
// outside (90) and back over one loop: each fades with a smoothstep over its 45 degrees.
Buffer CrossFadePreview(const Buffer& inside, const Buffer& outside);

}  // namespace tako::soundgen
