/*
 * Checks finished sounds against loudness, peak and edge limits, and builds previews of two tracks
 * sounding together. ReviewSound measures a buffer and gathers each broken limit as readable text
 * instead of throwing, so an empty problem list means a pass. Describe then turns that result,
 * with the same buffer, into a report line. The preview functions do throw, when their two tracks
 * differ in shape.
 */
#include "Review.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "Songs.h"

namespace tako::soundgen {

namespace {

// Loudness of a music track may differ this much from the target.
constexpr double kLoudnessTolerance = 1.0;
// The limit is also spelled out in ReviewSound's message text, so change both together.
constexpr double kMostPeakDb = -1.0;
// An effect counts as starting and ending in silence below this level (about -46 dB).
constexpr double kQuietEdge = 0.005;
constexpr double kQuietestEffectLufs = -22.0;
constexpr double kLoudestEffectLufs = -12.0;

// The pattern must hold exactly one floating-point conversion; text beyond 95 characters is cut
// off.
std::string Format(const char* pattern, double value) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

double Smoothstep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// CrossFadePreview indexes both tracks by the first one's frames and channels, so a mismatch could
// read out of bounds.
void RequireSameShape(const Buffer& a, const Buffer& b) {
    if (a.Frames() != b.Frames() || a.Channels() != b.Channels() || a.SampleRate() != b.SampleRate()) {
        throw std::invalid_argument("the inside and outside tracks differ in length, channels or rate");
    }
}

}  // namespace

Review ReviewSound(const Buffer& sound, bool music) {
    Review r;
    r.levels = Measure(sound);
    if (r.levels.truePeakDb > kMostPeakDb) r.problems.push_back(Format("true peak %.1f dB, above -1 dB", r.levels.truePeakDb));
    // Music returns early and skips the silent-edge test, since a loop may be sounding at its
    // ends.
    if (music) {
        r.seamRatio = SeamRatio(sound);
        if (std::abs(r.levels.integratedLufs - kMusicLufs) > kLoudnessTolerance) {
            r.problems.push_back(Format("loudness %.1f LUFS, off the music's level", r.levels.integratedLufs));
        }
        if (r.seamRatio > 1.0) r.problems.push_back(Format("the loop's seam jumps %.2f times its neighbours' steps", r.seamRatio));
        return r;
    }
    // Effects are judged by their loudest moment, not the integrated loudness used for music;
    // exactly -22 or -12 passes.
    if (r.levels.maxMomentaryLufs < kQuietestEffectLufs || r.levels.maxMomentaryLufs > kLoudestEffectLufs) {
        r.problems.push_back(Format("loudest moment %.1f LUFS, off the effects' range", r.levels.maxMomentaryLufs));
    }
    for (int c = 0; c < sound.Channels(); ++c) {
        const std::span<const float> s = sound.Channel(c);
        // front() and back() are undefined on an empty span. Channels are tested separately, so a
        // stereo click can be listed twice.
        if (s.empty()) continue;
        if (std::abs(s.front()) > kQuietEdge) r.problems.push_back("starts with a click");
        if (std::abs(s.back()) > kQuietEdge) r.problems.push_back("ends with a click");
    }
    return r;
}

std::string Describe(const Review& review, const Buffer& sound, std::uintmax_t fileBytes) {
    char text[256];
    std::snprintf(text, sizeof text, "%6.2f s %s %d Hz  %5.1f LUFS (loudest %5.1f)  peak %5.1f dB (true %5.1f)",
                  sound.Seconds(), sound.Channels() == 2 ? "stereo" : "mono", sound.SampleRate(),
                  review.levels.integratedLufs, review.levels.maxMomentaryLufs, review.levels.samplePeakDb,
                  review.levels.truePeakDb);
    std::string line = text;
    if (sound.Loops()) line += Format("  seam %.2f", review.seamRatio);
    line += Format("  %.0f KiB", static_cast<double>(fileBytes) / 1024.0);
    return line;
}

Buffer Together(const Buffer& inside, const Buffer& outside) {
    RequireSameShape(inside, outside);
    Buffer both = inside;
    both.Mix(outside);
    return both;
}

Buffer CrossFadePreview(const Buffer& inside, const Buffer& outside) {
    RequireSameShape(inside, outside);
    Buffer turn = Buffer::OfFrames(inside.Frames(), false, inside.Channels(), inside.SampleRate());
    const double frames = static_cast<double>(inside.Frames());
    for (std::size_t i = 0; i < inside.Frames(); ++i) {
        // The angle swings from 0 to 90 and back, slowest at both ends: 0 at the first frame, 45 a
        // quarter through, 90 halfway.
        const double angle = 45.0 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / frames));
        // Only one track fades at a time: at 22.5 degrees the gains are 1 and 0.5, at 45 both are
        // 1, at 67.5 they are 0.5 and 1.
        const double in = angle < 45.0 ? 1.0 : 1.0 - Smoothstep((angle - 45.0) / 45.0);
        const double out = angle < 45.0 ? Smoothstep(angle / 45.0) : 1.0;
        for (int c = 0; c < inside.Channels(); ++c) {
            turn.Channel(c)[i] = static_cast<float>(in * inside.Channel(c)[i] + out * outside.Channel(c)[i]);
        }
    }
    return turn;
}

}  // namespace tako::soundgen
