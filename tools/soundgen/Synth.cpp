/*
 * Renders notes and noise into float sample buffers, reshapes those buffers, and writes them as
 * WAV. A note is a sum of sine partials chosen by its timbre, while noise is a pseudo-random
 * sequence run through one-pole filters; both share one envelope shape. Their samples go through
 * the private Mix, which alone decides whether a position wraps, is dropped, or is panned. Adding
 * accumulates without clipping, so levels may pass 1.0 until a caller scales the buffer or
 * WriteWav clamps it.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace tako::soundgen {

namespace {

// One sine of a timbre. The ratio multiplies the note's current frequency, so partials follow
// glides and vibrato together.
struct Partial {
    double ratio;
    double amplitude;
    double decayScale;  // the note's decay time is multiplied by this for the partial
};

std::vector<Partial> PartialsOf(Timbre timbre) {
    switch (timbre) {
        case Timbre::Sine: return {{1.0, 1.0, 1.0}};
        case Timbre::Marimba: return {{1.0, 1.0, 1.0}, {4.0, 0.25, 0.25}, {9.96, 0.08, 0.1}};
        case Timbre::Bell: return {{1.0, 1.0, 1.0}, {2.756, 0.45, 0.6}, {5.404, 0.22, 0.35}, {8.933, 0.1, 0.2}};
        case Timbre::Pluck:
            return {{1.0, 1.0, 1.0}, {2.0, 0.5, 0.6}, {3.0, 0.3, 0.4}, {4.0, 0.18, 0.3}, {5.0, 0.1, 0.2}};
        // The second partial, 0.4% sharp, beats slowly against the first: at 440 Hz it sits at
        // 441.76 Hz, about 1.8 beats a second.
        case Timbre::Pad: return {{1.0, 0.6, 1.0}, {1.004, 0.6, 1.0}, {2.0, 0.15, 1.0}};
        case Timbre::EPiano: return {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.45}, {3.0, 0.08, 0.3}, {7.02, 0.03, 0.08}};
        case Timbre::Flute: return {{1.0, 1.0, 1.0}, {2.0, 0.12, 1.0}, {3.0, 0.05, 1.0}};
        case Timbre::Celesta: return {{1.0, 1.0, 1.0}, {4.0, 0.2, 0.2}, {2.0, 0.1, 0.6}};
        case Timbre::Glass: return {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.9}, {3.0, 0.12, 0.8}, {1.003, 0.4, 1.0}};
        case Timbre::Kalimba: return {{1.0, 1.0, 1.0}, {5.9, 0.12, 0.08}, {2.0, 0.08, 0.5}};
        case Timbre::Bass: return {{1.0, 1.0, 1.0}, {2.0, 0.18, 0.7}, {3.0, 0.04, 0.5}};
    }
    // Reached only by a value outside the enumerators, which then sounds as a plain sine.
    return {{1.0, 1.0, 1.0}};
}

// Rise, hold (with decay) and release, for a time t since the note's start.
double Envelope(double t, double length, double attack, double release, double decay) {
    // With a release of 0 this returns before the release step below could divide by it.
    if (t < 0.0 || t >= length + release) return 0.0;
    double level = 1.0;
    if (attack > 0.0 && t < attack) level = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    // Decay counts from the note's start, not from the end of the attack, so a long attack lowers
    // the level reached; it also carries on through the release.
    if (decay > 0.0) level *= std::exp(-t / decay);
    // The factor is 1 at t = length, so the release continues from the current level without a
    // step.
    if (t > length) level *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - length) / release);
    return level;
}

}  // namespace

// Equal temperament around A4: 69 gives 440 Hz, and 12 more doubles it to 880 Hz.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Clamping to one or two channels guarantees that a first channel exists, which Frames() needs,
// and that Mix meets just mono or stereo.
Buffer::Buffer(std::size_t frames, bool loop, int channels, int sampleRate)
    : _channels(static_cast<std::size_t>(std::clamp(channels, 1, 2)), std::vector<float>(frames, 0.0f)),
      _rate(sampleRate),
      _loop(loop) {}

// Rounds to the nearest frame: 0.12 s at 22050 Hz is 2646 frames.
Buffer::Buffer(double seconds, bool loop, int channels, int sampleRate)
    : Buffer(static_cast<std::size_t>(std::llround(seconds * sampleRate)), loop, channels, sampleRate) {}

// The constructor it calls is private, so this is how outside code gets an exact length, free of
// rounding from seconds.
Buffer Buffer::OfFrames(std::size_t frames, bool loop, int channels, int sampleRate) {
    return Buffer(frames, loop, channels, sampleRate);
}

void Buffer::Mix(std::int64_t index, double value, double left, double right) {
    const auto size = static_cast<std::int64_t>(Frames());
    // An empty loop would otherwise take the remainder by zero.
    if (size == 0) return;
    if (_loop) {
        index %= size;
        // The remainder keeps the sign in C++: in a loop of 100 frames, index -3 stays -3 and
        // becomes 97 here, so a note starting before zero sounds at the loop's end.
        if (index < 0) index += size;
    } else if (index < 0 || index >= size) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    // Mono ignores the pan gains and takes the full value, not the 0.707 of a centred stereo side.
    if (_channels.size() == 1) {
        _channels[0][at] += static_cast<float>(value);
        return;
    }
    _channels[0][at] += static_cast<float>(value * left);
    _channels[1][at] += static_cast<float>(value * right);
}

namespace {

// Equal-power panning: the centre gives both sides 1/sqrt(2), so a sound keeps its loudness as it moves.
std::pair<double, double> PanGains(double pan) {
    // Maps -1..1 onto a quarter circle. Pan 0.5 gives about 0.38 left and 0.92 right, whose
    // squares add up to 1.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace

void Buffer::Add(const Note& note) {
    const std::vector<Partial> partials = PartialsOf(note.timbre);
    // Phase is accumulated sample by sample because the frequency moves; computing it from t and
    // the current frequency would make it jump during glides.
    std::vector<double> phases(partials.size(), 0.0);
    const auto [left, right] = PanGains(note.pan);
    const double rate = _rate;
    const double nyquist = rate / 2.0;
    const std::int64_t first = std::llround(note.start * rate);
    const auto count = static_cast<std::int64_t>(std::ceil((note.length + note.release) * rate));
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double frequency = note.frequency;
        if (note.endFrequency > 0.0) {
            // An exponential glide covers equal musical intervals in equal times, and the clamp
            // holds the end pitch through the release. It needs a positive length and start
            // frequency.
            const double u = std::min(t / note.length, 1.0);
            frequency = note.frequency * std::pow(note.endFrequency / note.frequency, u);
        }
        double vibrato = note.vibratoDepth;
        if (note.vibratoDelay > 0.0) vibrato *= std::min(t / note.vibratoDelay, 1.0);
        frequency *= 1.0 + vibrato * std::sin(2.0 * std::numbers::pi * note.vibratoRate * t);
        double value = 0.0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const Partial& partial = partials[p];
            const double f = frequency * partial.ratio;
            // Advanced before the skip below, so a partial that drops back into range continues in
            // phase.
            phases[p] += 2.0 * std::numbers::pi * f / rate;
            // Partials fade out as they near what the rate can carry, so a glide past it does not click.
            double weight = std::clamp((nyquist - f) / (0.2 * nyquist), 0.0, 1.0);
            // At 22050 Hz the weight is full up to 8820 Hz, one half at 9922.5 Hz and zero from
            // 11025 Hz, above which the partial would alias to a wrong pitch.
            if (weight <= 0.0) continue;
            // Halves a partial at the rolloff frequency and cuts one at twice that to a fifth.
            if (note.rolloffHz > 0.0) weight /= 1.0 + (f / note.rolloffHz) * (f / note.rolloffHz);
            const double decay = note.decay * partial.decayScale;
            value += weight * partial.amplitude * std::sin(phases[p]) *
                     Envelope(t, note.length, note.attack, note.release, decay);
        }
        Mix(first + i, note.gain * value, left, right);
    }
}

void Buffer::Add(const Noise& noise) {
    // Unsigned arithmetic wraps here and in the loop, so a seed gives the same sequence on any
    // platform.
    std::uint32_t state = noise.seed * 2654435761u + 1u;
    double low = 0.0;
    double lower = 0.0;
    double floor = 0.0;
    const auto [left, right] = PanGains(noise.pan);
    const double rate = _rate;
    // Without a high-pass this is 0, `floor` stays 0 and the low-passed signal passes unchanged.
    const double highK = noise.highPassHz > 0.0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * noise.highPassHz / rate) : 0.0;
    const std::int64_t first = std::llround(noise.start * rate);
    const auto count = static_cast<std::int64_t>(std::ceil((noise.length + noise.release) * rate));
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        state = state * 1664525u + 1013904223u;
        // Takes the upper 24 bits, as the low bits of such a generator repeat quickly, and maps
        // them to -1 up to just below 1.
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double u = std::min(t / noise.length, 1.0);
        // Both cutoffs must be above zero for this geometric sweep.
        const double cutoff = noise.fromHz * std::pow(noise.toHz / noise.fromHz, u);
        // Two one-pole low-pass stages: a soft, breathy band.
        const double k = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate);
        low += k * (white - low);
        lower += k * (low - lower);
        // Follows the slow part of the signal; subtracting it leaves the high-passed band.
        floor += highK * (lower - floor);
        const double band = lower - floor;
        Mix(first + i, noise.gain * band * Envelope(t, noise.length, noise.attack, noise.release, 0.0), left, right);
    }
}

void Buffer::Mix(const Buffer& other, double gain) {
    // Checked before any sample changes, so a throw leaves this buffer intact. The loop flags are
    // not compared.
    if (other.Frames() != Frames() || other.Channels() != Channels() || other._rate != _rate) {
        throw std::invalid_argument("mixing buffers of different shapes");
    }
    for (std::size_t c = 0; c < _channels.size(); ++c) {
        for (std::size_t i = 0; i < Frames(); ++i) {
            _channels[c][i] += static_cast<float>(gain * other._channels[c][i]);
        }
    }
}

void Buffer::Scale(double gain) {
    for (std::vector<float>& channel : _channels) {
        for (float& s : channel) s = static_cast<float>(s * gain);
    }
}

double Buffer::Peak() const {
    float loudest = 0.0f;
    for (const std::vector<float>& channel : _channels) {
        for (float s : channel) loudest = std::max(loudest, std::abs(s));
    }
    return loudest;
}

void Buffer::TurnLeft(std::size_t frames) {
    if (Frames() == 0) return;
    for (std::vector<float>& channel : _channels) {
        // Five frames a b c d e turned by 2 become c d e a b; the remainder lets a count beyond
        // the length go round again.
        std::rotate(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(frames % channel.size()), channel.end());
    }
}

void Buffer::Normalize(double peak) {
    const double loudest = Peak();
    // Silence has no peak to scale from and is left as it is.
    if (loudest > 0.0) Scale(peak / loudest);
}

void Buffer::FadeInHead(double seconds) {
    // The cap keeps a fade longer than the sound in bounds. For 0.003 s at 22050 Hz it spans 66
    // samples, from 0 on the first to 0.5 on sample 33.
    const auto n = std::min(Frames(), static_cast<std::size_t>(seconds * _rate));
    for (std::vector<float>& channel : _channels) {
        for (std::size_t i = 0; i < n; ++i) channel[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
    }
}

void Buffer::FadeOutTail(double seconds) {
    const auto n = std::min(Frames(), static_cast<std::size_t>(seconds * _rate));
    for (std::vector<float>& channel : _channels) {
        for (std::size_t i = 0; i < n; ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(n);
            // Counts back from the end, so the very last sample becomes exactly 0.
            channel[channel.size() - 1 - i] *= static_cast<float>(u);
        }
    }
}

// Assembles the whole file in memory, then writes it in one go, replacing an existing file.
void WriteWav(const std::filesystem::path& file, const Buffer& sound) {
    const auto channels = static_cast<std::uint32_t>(sound.Channels());
    const auto rate = static_cast<std::uint32_t>(sound.SampleRate());
    std::vector<std::uint8_t> out;
    // WAV numbers are little-endian; emitting bytes by shifts gives that order on any machine.
    auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const auto dataBytes = static_cast<std::uint32_t>(sound.Frames() * channels * 2);
    tag("RIFF");
    // The 36 counts the header after this field: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header. A mono sound of 2646 frames has 5292 data bytes and writes 5328 here.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(channels);
    put32(rate);
    put32(rate * channels * 2);
    put16(channels * 2);
    put16(16);
    tag("data");
    put32(dataBytes);
    // Samples are interleaved by frame: left then right for stereo.
    for (std::size_t i = 0; i < sound.Frames(); ++i) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            const double s = sound.Channel(static_cast<int>(c))[i];
            // Clamping first keeps the product within 16 bits, as larger values would wrap into
            // loud noise. 0.85 becomes 27852, and -1 becomes -32767.
            const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
            put16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
        }
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open also ends up here, since writing to an unopened stream leaves it failed.
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tako::soundgen
