#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tako::soundgen {

inline constexpr int kSampleRate = 22050;

// Tone colours, each a set of partials with their own decay.
enum class Timbre {
    Sine,     // one partial
    Marimba,  // wooden bar: 1, 4 and 10 times the pitch, upper partials die fast
    Bell,     // inharmonic partials that ring on
    Pluck,    // harmonic series, darker as it decays
    Pad,      // two slightly detuned sines and a soft octave
};

// One note. Times in seconds; the envelope rises over `attack` (a raised cosine), decays with time constant
// `decay` (0: holds) while the note lasts, and fades out over `release` after `length`.
struct Note {
    double start = 0.0;
    double frequency = 440.0;
    double endFrequency = 0.0;  // > 0: glides there over the note's length
    double length = 0.5;
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.05;
    double gain = 0.5;
    double vibratoDepth = 0.0;  // fraction of the frequency
    double vibratoRate = 5.0;
    Timbre timbre = Timbre::Sine;
};

// Filtered noise whose low-pass cutoff moves from `fromHz` to `toHz`, with the same envelope shape as a note.
struct Noise {
    double start = 0.0;
    double length = 0.3;
    double attack = 0.02;
    double release = 0.1;
    double fromHz = 500.0;
    double toHz = 4000.0;
    double gain = 0.3;
    std::uint32_t seed = 1;
};

double MidiToHz(double midi);

// A mono float sound. A looping buffer wraps what sounds past its end into its beginning, so that the loop
// joins without a gap or a click.
class Buffer {
public:
    Buffer(double seconds, bool loop);

    void Add(const Note& note);
    void Add(const Noise& noise);
    // Scales the whole sound so that its loudest sample is `peak`.
    void Normalize(double peak);
    // Fades the last `seconds` to silence (one-off sounds).
    void FadeOutTail(double seconds);

    const std::vector<float>& Samples() const { return _samples; }
    double Seconds() const { return static_cast<double>(_samples.size()) / kSampleRate; }

private:
    void Mix(std::int64_t index, double value);

    std::vector<float> _samples;
    bool _loop;
};

// Writes a 16-bit PCM mono WAV file at kSampleRate. Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::filesystem::path& file, const Buffer& sound);

}  // namespace tako::soundgen
