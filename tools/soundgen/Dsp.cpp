/*
 * Filters a buffer or adds a room to it, in place, one frame at a time. LowPass, HighPass and
 * Reverb each build fresh state per call and hand a step function to RunFrames, so nothing carries
 * over from one call to the next. A filter runs one biquad per channel; the room feeds one mono
 * sum through parallel combs, then through all-passes in series, and mixes the result back onto
 * the dry input.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tako::soundgen {

namespace {

// Runs `step(in, out)` on every frame: twice over a loop (the first pass only settles the state), once over a
// one-off sound. Each frame is read before it is written, so the processing is in place.
template <class Step>
void RunFrames(Buffer& sound, Step&& step) {
    // The frame arrays hold two samples, so the buffer may have at most two channels. For mono the
    // second slot stays unused.
    const int channels = sound.Channels();
    std::array<float, 2> in{};
    std::array<float, 2> out{};
    auto read = [&](std::size_t i) {
        for (int c = 0; c < channels; ++c) in[static_cast<std::size_t>(c)] = sound.Channel(c)[i];
    };
    if (sound.Loops()) {
        // The output of this pass is dropped and the samples stay untouched, so the second pass
        // starts from the original sound with the state left by the loop's end.
        for (std::size_t i = 0; i < sound.Frames(); ++i) {
            read(i);
            step(in, out);
        }
    }
    for (std::size_t i = 0; i < sound.Frames(); ++i) {
        read(i);
        step(in, out);
        for (int c = 0; c < channels; ++c) sound.Channel(c)[i] = out[static_cast<std::size_t>(c)];
    }
}

// A biquad in direct form I with the cookbook coefficients.
struct Biquad {
    // The defaults pass the input through unchanged: b0 is 1 and the other coefficients are 0.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value must move before the newer one overwrites it, otherwise x2 would equal
        // x1 and the filter would lose a sample of history.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

Biquad MakeBiquad(bool lowPass, double cutoffHz, double q, int rate) {
    // The cutoff is held below half the sample rate, where the formulas stop working: at 44100 Hz
    // the highest is 19845 Hz.
    const double w = 2.0 * std::numbers::pi * std::min(cutoffHz, 0.45 * rate) / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double cosw = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    if (lowPass) {
        // Every coefficient is divided by a0 here, which is why Run has no a0 term.
        f.b0 = (1.0 - cosw) / 2.0 / a0;
        f.b1 = (1.0 - cosw) / a0;
    } else {
        f.b0 = (1.0 + cosw) / 2.0 / a0;
        f.b1 = -(1.0 + cosw) / a0;
    }
    f.b2 = f.b0;
    f.a1 = -2.0 * cosw / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

void Filter(Buffer& sound, bool lowPass, double cutoffHz, double q) {
    // One filter per channel, because each keeps its own past samples; sharing one would mix left
    // into right.
    std::array<Biquad, 2> filters;
    filters.fill(MakeBiquad(lowPass, cutoffHz, q, sound.SampleRate()));
    const auto channels = static_cast<std::size_t>(sound.Channels());
    RunFrames(sound, [&](const std::array<float, 2>& in, std::array<float, 2>& out) {
        for (std::size_t c = 0; c < channels; ++c) out[c] = static_cast<float>(filters[c].Run(in[c]));
    });
}

class Comb {
public:
    // The length must be at least 1, since Run reads the buffer before it checks for the wrap.
    explicit Comb(std::size_t length) : _buffer(length, 0.0f) {}
    float Run(float in, float feedback, float damp) {
        const float out = _buffer[_at];
        // A one-pole low-pass inside the feedback path: the larger damp is, the more each round
        // trip loses its high frequencies. With damp 0 the echo is fed back unfiltered.
        _store = out * (1.0f - damp) + _store * damp;
        _buffer[_at] = in + _store * feedback;
        if (++_at == _buffer.size()) _at = 0;
        return out;
    }

private:
    std::vector<float> _buffer;
    std::size_t _at = 0;
    float _store = 0.0f;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : _buffer(length, 0.0f) {}
    float Run(float in) {
        const float delayed = _buffer[_at];
        // The slot is read before it is overwritten, so the delay is exactly the buffer's length.
        // The fixed feedback of 0.5 halves each further echo.
        _buffer[_at] = in + delayed * 0.5f;
        if (++_at == _buffer.size()) _at = 0;
        return delayed - in;
    }

private:
    std::vector<float> _buffer;
    std::size_t _at = 0;
};

// Delay lengths in samples at 44.1 kHz, mutually prime so that the echoes do not line up; the right side is
// a little longer, which spreads the room.
constexpr std::array<int, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPassLengths = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

struct ReverbSide {
    std::vector<Comb> combs;
    std::vector<AllPass> allPasses;

    ReverbSide(int rate, int spread) {
        const double scale = rate / 44100.0;
        // Scaling keeps the delay times equal at other sample rates: at 48000 Hz a length of 1116
        // becomes 1214 after truncation.
        for (int length : kCombLengths) combs.emplace_back(static_cast<std::size_t>((length + spread) * scale));
        for (int length : kAllPassLengths) allPasses.emplace_back(static_cast<std::size_t>((length + spread) * scale));
    }
    float Run(float in, float feedback, float damp) {
        float sum = 0.0f;
        for (Comb& comb : combs) sum += comb.Run(in, feedback, damp);
        for (AllPass& pass : allPasses) sum = pass.Run(sum);
        return sum;
    }
};

}  // namespace

void LowPass(Buffer& sound, double cutoffHz, double q) { Filter(sound, true, cutoffHz, q); }
void HighPass(Buffer& sound, double cutoffHz, double q) { Filter(sound, false, cutoffHz, q); }

void Reverb(Buffer& sound, const ReverbSettings& settings) {
    ReverbSide left(sound.SampleRate(), 0);
    ReverbSide right(sound.SampleRate(), kStereoSpread);
    // The feedback runs from 0.7 to 0.98 and so stays below 1, which lets the tail die away. A
    // room size of 0.8 gives 0.924.
    const auto feedback = static_cast<float>(0.7 + 0.28 * std::clamp(settings.roomSize, 0.0, 1.0));
    const auto damp = static_cast<float>(0.4 * std::clamp(settings.damping, 0.0, 1.0));
    const double width = std::clamp(settings.width, 0.0, 1.0);
    // The two shares add up to wet at any width. Width 1 gives wet and 0, so the sides stay apart;
    // width 0 gives half of wet each, so both sides get the same room.
    const auto same = static_cast<float>(settings.wet * (width / 2.0 + 0.5));
    const auto cross = static_cast<float>(settings.wet * ((1.0 - width) / 2.0));
    constexpr float kInputGain = 0.015f;
    const bool stereo = sound.Channels() == 2;
    RunFrames(sound, [&](const std::array<float, 2>& in, std::array<float, 2>& out) {
        // A mono sample is doubled so that it drives the room as strongly as a stereo frame with
        // that sample on both sides.
        const float feed = (stereo ? in[0] + in[1] : 2.0f * in[0]) * kInputGain;
        const float l = left.Run(feed, feedback, damp);
        if (!stereo) {
            out[0] = in[0] + l * (same + cross);
            return;
        }
        const float r = right.Run(feed, feedback, damp);
        out[0] = in[0] + l * same + r * cross;
        out[1] = in[1] + r * same + l * cross;
    });
}

}  // namespace tako::soundgen
