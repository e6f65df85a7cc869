/*
 * Renders notes and filtered noise into a buffer of float samples and writes the result as a WAV
 * file. Both Add overloads compute their event sample by sample, shape it with Envelope and pass
 * it to Mix, which adds it to what is already there and wraps or drops what lies past the end.
 * Samples may exceed 1.0 while mixing, so Normalize belongs after the last Add and before
 * WriteWav, which clips.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace tako::soundgen {

namespace {

struct Partial {
    double ratio;
    double amplitude;
    double decayScale;  // the note's decay time is multiplied by this for the partial
};

// The amplitudes are not scaled to a common sum, so timbres differ in peak level at equal gain.
// Pad's two near-equal partials beat slowly against each other: at 261.6 Hz they lie about 1 Hz
// apart, one swell per second.
std::vector<Partial> PartialsOf(Timbre timbre) {
    switch (timbre) {
        case Timbre::Sine: return {{1.0, 1.0, 1.0}};
        case Timbre::Marimba: return {{1.0, 1.0, 1.0}, {4.0, 0.25, 0.25}, {9.96, 0.08, 0.1}};
        case Timbre::Bell: return {{1.0, 1.0, 1.0}, {2.756, 0.45, 0.6}, {5.404, 0.22, 0.35}, {8.933, 0.1, 0.2}};
        case Timbre::Pluck:
            return {{1.0, 1.0, 1.0}, {2.0, 0.5, 0.6}, {3.0, 0.3, 0.4}, {4.0, 0.18, 0.3}, {5.0, 0.1, 0.2}};
        case Timbre::Pad: return {{1.0, 0.6, 1.0}, {1.004, 0.6, 1.0}, {2.0, 0.15, 1.0}};
    }
    // Reached only for a value outside the enumerators; it then sounds as a plain sine.
    return {{1.0, 1.0, 1.0}};
}

// Rise, hold (with decay) and release, for a time t since the note's start.
double Envelope(double t, double length, double attack, double release, double decay) {
    // Also protects the release division below: with a release of 0, every t from `length` on
    // returns here.
    if (t < 0.0 || t >= length + release) return 0.0;
    double level = 1.0;
    if (attack > 0.0 && t < attack) level = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    // Runs from the note's start through attack and release alike. With a decay of 0.45 s the
    // level at 0.9 s is exp(-2), about 0.14, and the release fades from there without a jump.
    if (decay > 0.0) level *= std::exp(-t / decay);
    if (t > length) level *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - length) / release);
    return level;
}

}  // namespace

// Equal temperament with note 69 at 440 Hz; 12 steps double the frequency, so 57 gives 220 Hz.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Buffer::Buffer(double seconds, bool loop)
    : _samples(static_cast<std::size_t>(std::llround(seconds * kSampleRate)), 0.0f), _loop(loop) {}

// `index` must not be negative, so events start at 0 or later. In a loop of 441000 samples, index
// 441100 lands on 100; a tail longer than the loop wraps repeatedly.
void Buffer::Mix(std::int64_t index, double value) {
    const auto size = static_cast<std::int64_t>(_samples.size());
    if (size == 0) return;
    if (_loop) {
        index %= size;
    } else if (index >= size) {
        return;
    }
    _samples[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

void Buffer::Add(const Note& note) {
    const std::vector<Partial> partials = PartialsOf(note.timbre);
    // Phase is accumulated per partial because the frequency can change at each sample; computing
    // the sine from frequency times t would bend the pitch wrongly during glides and vibrato.
    std::vector<double> phases(partials.size(), 0.0);
    const std::int64_t first = std::llround(note.start * kSampleRate);
    const auto count = static_cast<std::int64_t>(std::ceil((note.length + note.release) * kSampleRate));
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double frequency = note.frequency;
        if (note.endFrequency > 0.0) {
            // Stays at 1 during the release, which therefore holds the end frequency. A glide
            // needs a length above 0.
            const double u = std::min(t / note.length, 1.0);
            // Interpolates by ratio, so the pitch moves by equal musical steps in equal time: from
            // 84 to 79 it is at 81.5 halfway.
            frequency = note.frequency * std::pow(note.endFrequency / note.frequency, u);
        }
        frequency *= 1.0 + note.vibratoDepth * std::sin(2.0 * std::numbers::pi * note.vibratoRate * t);
        double value = 0.0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const Partial& partial = partials[p];
            const double f = frequency * partial.ratio;
            phases[p] += 2.0 * std::numbers::pi * f / kSampleRate;
            // Partials fade out as they near what the rate can carry, so a glide past it does not click.
            const double nyquist = kSampleRate / 2.0;
            // Full level up to 8820 Hz, zero from 11025 Hz. Bell's top partial on note 91 would
            // lie near 14000 Hz and is left out. The phase above still advances, so a partial that
            // returns continues smoothly.
            const double headroom = std::clamp((nyquist - f) / (0.2 * nyquist), 0.0, 1.0);
            if (headroom <= 0.0) continue;
            const double decay = note.decay * partial.decayScale;
            value += headroom * partial.amplitude * std::sin(phases[p]) *
                     Envelope(t, note.length, note.attack, note.release, decay);
        }
        Mix(first + i, note.gain * value);
    }
}

void Buffer::Add(const Noise& noise) {
    // Unsigned arithmetic wraps by definition, so a given seed yields the same sequence on each
    // run.
    std::uint32_t state = noise.seed * 2654435761u + 1u;
    double low = 0.0;
    double lower = 0.0;
    const std::int64_t first = std::llround(noise.start * kSampleRate);
    const auto count = static_cast<std::int64_t>(std::ceil((noise.length + noise.release) * kSampleRate));
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and maps the remaining 24 to the range from -1 up to, but not
        // including, 1.
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double u = std::min(t / noise.length, 1.0);
        // Sweeps by ratio, so both cutoffs must be above 0. From 400 to 2500 Hz the midpoint is
        // 1000 Hz, where k below is about 0.25.
        const double cutoff = noise.fromHz * std::pow(noise.toHz / noise.fromHz, u);
        // Two one-pole low-pass stages: a soft, breathy band.
        const double k = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / kSampleRate);
        low += k * (white - low);
        lower += k * (low - lower);
        Mix(first + i, noise.gain * lower * Envelope(t, noise.length, noise.attack, noise.release, 0.0));
    }
}

void Buffer::Normalize(double peak) {
    float loudest = 0.0f;
    for (float s : _samples) loudest = std::max(loudest, std::abs(s));
    // Silent or empty buffers stay as they are; this avoids dividing by zero.
    if (loudest <= 0.0f) return;
    const float scale = static_cast<float>(peak) / loudest;
    for (float& s : _samples) s *= scale;
}

void Buffer::FadeOutTail(double seconds) {
    const auto n = std::min(_samples.size(), static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        // Walks back from the end: the last sample is multiplied by 0 and earlier ones by factors
        // rising towards 1. For 0.01 s, n is 220.
        _samples[_samples.size() - 1 - i] *= static_cast<float>(u);
    }
}

void WriteWav(const std::filesystem::path& file, const Buffer& sound) {
    const std::vector<float>& samples = sound.Samples();
    std::vector<std::uint8_t> out;
    // Emits the low byte first, as WAV requires, whatever the byte order of the machine.
    auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 remaining header bytes plus the data.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kSampleRate);
    put32(kSampleRate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (float s : samples) {
        // Clamping comes before the conversion, since a larger value would wrap around in 16 bits
        // and change sign.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        put16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Catches a failed open as well, because writing to an unopened stream sets its error state.
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tako::soundgen
