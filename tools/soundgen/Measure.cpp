/*
 * Measures the loudness, the peaks and the loop seam of a buffer without changing it. Measure
 * feeds the samples to a libebur128 meter in small blocks, asks for the momentary loudness after
 * each block and for the figures of the whole sound at the end. GainToLoudness builds on that and
 * returns a linear factor, which the caller has to apply, while SeamRatio reads the samples
 * directly and needs no meter.
 */
#include "Measure.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tako::soundgen {

namespace {

// Full scale 1.0 gives 0 dB and 0.5 gives about -6.02 dB; zero is caught because its logarithm is
// not finite.
double ToDb(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

}  // namespace

Levels Measure(const Buffer& sound) {
    const auto channels = static_cast<unsigned>(sound.Channels());
    const std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
        ebur128_init(channels, static_cast<unsigned long>(sound.SampleRate()),
                     EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_TRUE_PEAK),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    // The lambda adapts the deleter: ebur128_destroy wants the address of the state pointer, not
    // the pointer itself.
    if (!state) throw std::runtime_error("cannot start the loudness meter");
    if (channels == 1) ebur128_set_channel(state.get(), 0, EBUR128_DUAL_MONO);

    Levels levels;
    levels.maxMomentaryLufs = -std::numeric_limits<double>::infinity();
    // Fed in 10 ms steps; a short sound is followed by silence so that a whole 400 ms window covers it.
    const std::size_t step = static_cast<std::size_t>(sound.SampleRate()) / 100;
    // Two fifths of a second is the 400 ms window: at 44100 Hz at least 17640 frames are fed, in
    // 40 steps of 441.
    const std::size_t padded = std::max(sound.Frames(), static_cast<std::size_t>(sound.SampleRate()) * 2 / 5);
    std::vector<float> frames(step * channels);
    for (std::size_t at = 0; at < padded; at += step) {
        const std::size_t n = std::min(step, padded - at);
        for (std::size_t i = 0; i < n; ++i) {
            for (unsigned c = 0; c < channels; ++c) {
                const std::size_t index = at + i;
                // The meter takes interleaved samples, so a frame's channels lie side by side;
                // past the sound's end zeros are fed.
                frames[i * channels + c] = index < sound.Frames() ? sound.Channel(static_cast<int>(c))[index] : 0.0f;
            }
        }
        // The count is in frames, not samples, and the last block may be shorter than step.
        ebur128_add_frames_float(state.get(), frames.data(), n);
        double momentary = 0.0;
        if (ebur128_loudness_momentary(state.get(), &momentary) == EBUR128_SUCCESS) {
            levels.maxMomentaryLufs = std::max(levels.maxMomentaryLufs, momentary);
        }
    }
    ebur128_loudness_global(state.get(), &levels.integratedLufs);
    double samplePeak = 0.0;
    double truePeak = 0.0;
    for (unsigned c = 0; c < channels; ++c) {
        double value = 0.0;
        ebur128_sample_peak(state.get(), c, &value);
        samplePeak = std::max(samplePeak, value);
        ebur128_true_peak(state.get(), c, &value);
        truePeak = std::max(truePeak, value);
    }
    levels.samplePeakDb = ToDb(samplePeak);
    levels.truePeakDb = ToDb(truePeak);
    return levels;
}

double SeamRatio(const Buffer& sound, std::size_t window) {
    const std::size_t frames = sound.Frames();
    // Each side reads window + 1 frames, so this length keeps the two sides from overlapping. The
    // default window of 64 needs 130 frames.
    if (frames < 2 * window + 2) throw std::invalid_argument("the sound is too short for its seam to be measured");
    double worst = 0.0;
    for (int c = 0; c < sound.Channels(); ++c) {
        const std::span<const float> s = sound.Channel(c);
        double around = 0.0;
        for (std::size_t i = 0; i < window; ++i) {
            around = std::max(around, static_cast<double>(std::abs(s[i + 1] - s[i])));
            around = std::max(around, static_cast<double>(std::abs(s[frames - 1 - i] - s[frames - 2 - i])));
        }
        const double seam = std::abs(s[0] - s[frames - 1]);
        // A silent seam is no click, whatever the ratio of two near-zero steps.
        constexpr double kInaudible = 1.0 / 32768.0;
        if (seam <= kInaudible) continue;
        // An audible jump between two perfectly flat sides has nothing to be compared with and
        // counts as infinitely bad.
        worst = std::max(worst, around > 0.0 ? seam / around : std::numeric_limits<double>::infinity());
    }
    return worst;
}

double GainToLoudness(const Buffer& sound, double lufs) {
    const double now = Measure(sound).integratedLufs;
    // Silence measures as minus infinity, for which no finite gain exists.
    if (!std::isfinite(now)) throw std::runtime_error("cannot bring a silent sound to a loudness");
    // From -20 to -14 LUFS is 6 dB, a factor of about 1.995.
    return std::pow(10.0, (lufs - now) / 20.0);
}

}  // namespace tako::soundgen
