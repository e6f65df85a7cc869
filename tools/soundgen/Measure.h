#pragma once

#include <cstddef>

#include "Synth.h"

namespace tako::soundgen {

// Loudness after ITU-R BS.1770 (libebur128), in LUFS, and peaks in dB of full scale. A mono sound counts as
// heard on both speakers (the device plays it so), a stereo one as left and right.
struct Levels {
    double integratedLufs = 0.0;    // gated loudness of the whole sound (-inf for silence)
    double maxMomentaryLufs = 0.0;  // the loudest 400 ms
    double samplePeakDb = 0.0;
    double truePeakDb = 0.0;        // between samples too (4x oversampled)
};
Levels Measure(const Buffer& sound);

// How a loop's seam compares with its surroundings: the jump from the last frame to the first over the
// largest jump between neighbouring frames within `window` frames on either side of the seam, the largest of
// all channels. At most 1 when the seam is no step out of the ordinary; a click gives many times that.
double SeamRatio(const Buffer& sound, std::size_t window = 64);

// The gain that brings a sound's integrated loudness to `lufs`.
double GainToLoudness(const Buffer& sound, double lufs);

}  // namespace tako::soundgen
