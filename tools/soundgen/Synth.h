#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tako::soundgen {

// Effects are mono at this rate; music is stereo at kMusicSampleRate, the rate the sound device opens at, so
// that a loop is played as written, without resampling at its seam.
inline constexpr int kSampleRate = 22050;
inline constexpr int kMusicSampleRate = 44100;

// Tone colours, each a set of partials with their own decay.
enum class Timbre {
    Sine,     // one partial
    Marimba,  // wooden bar: 1, 4 and 10 times the pitch, upper partials die fast
    Bell,     // inharmonic partials that ring on
    Pluck,    // harmonic series, darker as it decays
    Pad,      // two slightly detuned sines and a soft octave
    EPiano,   // soft tine piano: a strong fundamental, a bell-like second that fades first
    Flute,    // nearly pure, a little second and third harmonic
    Celesta,  // small bright bar: fundamental and a quickly fading fourth
    Glass,    // airy: fundamental, octave and twelfth, all sustained
    Kalimba,  // thumb piano: fundamental and a short inharmonic click partial
    Bass,     // round low tone: fundamental and a soft second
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
    double vibratoDelay = 0.0;  // the vibrato fades in over this many seconds
    double pan = 0.0;           // -1 left .. 1 right (stereo buffers)
    double rolloffHz = 0.0;     // > 0: partials above this frequency are softened (no harsh highs)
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
    double highPassHz = 0.0;  // > 0: a one-pole high-pass thins the band from below
    double gain = 0.3;
    double pan = 0.0;
    std::uint32_t seed = 1;
};

double MidiToHz(double midi);

// A float sound of one or two channels. A looping buffer wraps what sounds past its end into its beginning,
// so that the loop joins without a gap or a click.
class Buffer {
public:
    Buffer(double seconds, bool loop, int channels = 1, int sampleRate = kSampleRate);
    // A buffer of exactly `frames` sample frames.
    static Buffer OfFrames(std::size_t frames, bool loop, int channels, int sampleRate);

    void Add(const Note& note);
    void Add(const Noise& noise);
    // Adds `other` (same length, rate and channels) scaled by `gain`.
    void Mix(const Buffer& other, double gain = 1.0);
    void Scale(double gain);
    // Scales the whole sound so that its loudest sample is `peak`.
    void Normalize(double peak);
    // Fades the first / last `seconds` from / to silence (one-off sounds).
    void FadeInHead(double seconds);
    void FadeOutTail(double seconds);
    double Peak() const;
    // Moves the first `frames` to the end (a loop's cycle begins later; it sounds the same going round).
    void TurnLeft(std::size_t frames);

    int Channels() const { return static_cast<int>(_channels.size()); }
    int SampleRate() const { return _rate; }
    bool Loops() const { return _loop; }
    std::size_t Frames() const { return _channels.front().size(); }
    double Seconds() const { return static_cast<double>(Frames()) / _rate; }
    std::span<const float> Channel(int c) const { return _channels[static_cast<std::size_t>(c)]; }
    std::span<float> Channel(int c) { return _channels[static_cast<std::size_t>(c)]; }
    // Channel 0 (the whole sound of a mono buffer).
    std::span<const float> Samples() const { return Channel(0); }

private:
    Buffer(std::size_t frames, bool loop, int channels, int sampleRate);
    // Adds a value at a frame index (wrapped in a loop, dropped past the end of a one-off sound) with the
    // given gains for the left and right channel.
    void Mix(std::int64_t index, double value, double left, double right);

    std::vector<std::vector<float>> _channels;
    int _rate;
    bool _loop;
};

// Writes a 16-bit PCM WAV file of the buffer's channels and rate. Throws std::runtime_error when the file
// cannot be written.
void WriteWav(const std::filesystem::path& file, const Buffer& sound);

}  // namespace tako::soundgen
