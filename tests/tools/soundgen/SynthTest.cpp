#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Dsp.h"
#include "Measure.h"
#include "Synth.h"
#include "Vorbis.h"

namespace tako::soundgen {
namespace {

double Rms(std::span<const float> s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// A sine that fits a whole number of cycles into the buffer, so that as a loop it has no seam at all.
Buffer Sine(std::size_t frames, int channels, int rate, int cycles, double amplitude, bool loop = true) {
    Buffer b = Buffer::OfFrames(frames, loop, channels, rate);
    for (int c = 0; c < channels; ++c) {
        for (std::size_t i = 0; i < frames; ++i) {
            b.Channel(c)[i] = static_cast<float>(
                amplitude * std::sin(2.0 * std::numbers::pi * cycles * static_cast<double>(i) / static_cast<double>(frames)));
        }
    }
    return b;
}

TEST(SynthTest, ALoopWrapsWhatSoundsPastItsEndAndAOneOffDropsIt) {
    Note late;
    late.start = 0.9;
    late.length = 0.4;
    late.release = 0.05;
    late.frequency = 300.0;
    late.timbre = Timbre::Pad;
    for (const bool loop : {true, false}) {
        Buffer b(1.0, loop, 2, kMusicSampleRate);
        b.Add(late);
        const double head = Rms(b.Channel(0), 0, static_cast<std::size_t>(0.2 * kMusicSampleRate));
        if (loop) {
            EXPECT_GT(head, 0.05) << "the note's end sounds at the loop's start";
            EXPECT_LE(SeamRatio(b), 1.0);
        } else {
            EXPECT_EQ(head, 0.0);
        }
    }
}

TEST(SynthTest, PanningMovesASoundBetweenTheSidesAtOneLoudness) {
    for (const double pan : {-1.0, 0.0, 1.0}) {
        Buffer b(0.5, false, 2, kMusicSampleRate);
        Note n;
        n.length = 0.4;
        n.pan = pan;
        b.Add(n);
        const double left = Rms(b.Channel(0), 0, b.Frames());
        const double right = Rms(b.Channel(1), 0, b.Frames());
        EXPECT_NEAR(left * left + right * right, 0.5 * 0.5 / 2 * 0.8, 0.01) << pan;  // the power stays
        if (pan < 0) {
            EXPECT_LT(right, 1e-6);
        }
        if (pan > 0) {
            EXPECT_LT(left, 1e-6);
        }
    }
}

TEST(DspTest, FiltersAndTheRoomCarryTheirTailsOverALoopsSeam) {
    // A burst just before the end of a loop: the room's tail goes on at the start, and the seam stays smooth.
    Buffer loop(2.0, true, 2, kMusicSampleRate);
    Buffer once(2.0, false, 2, kMusicSampleRate);
    Noise burst;
    burst.start = 1.8;
    burst.length = 0.1;
    burst.gain = 0.5;
    loop.Add(burst);
    once.Add(burst);
    Reverb(loop, ReverbSettings{});
    Reverb(once, ReverbSettings{});
    const auto head = static_cast<std::size_t>(0.3 * kMusicSampleRate);
    EXPECT_GT(Rms(loop.Channel(1), 0, head), 1e-3);
    EXPECT_LE(SeamRatio(loop), 1.0);
    EXPECT_EQ(Rms(once.Channel(1), 0, head), 0.0) << "a one-off sound has nothing before its start";

    // A filter settles over the loop before it writes: no start-up step at the seam.
    Buffer tone = Sine(22050, 2, 22050, 440, 0.5);
    LowPass(tone, 500.0);
    EXPECT_LE(SeamRatio(tone), 1.0);
    HighPass(tone, 2000.0);
    EXPECT_LE(SeamRatio(tone), 1.0);
}

TEST(MeasureTest, SeamRatioTellsAClickFromAFlowingSeam) {
    const Buffer smooth = Sine(44100, 2, 44100, 220, 0.5);
    EXPECT_LE(SeamRatio(smooth), 1.0);
    Buffer clicked = Sine(44100, 2, 44100, 220, 0.5);
    clicked.TurnLeft(50);  // the same sine, but the seam now joins two different phases
    Buffer cut = Buffer::OfFrames(44100 - 50, true, 2, 44100);
    for (int c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < cut.Frames(); ++i) cut.Channel(c)[i] = smooth.Channel(c)[i];
    }
    EXPECT_GT(SeamRatio(cut), 3.0);
    EXPECT_LE(SeamRatio(clicked), 1.0) << "turning a loop moves its seam, it does not make one";
    EXPECT_THROW(SeamRatio(Buffer::OfFrames(10, true, 1, 1000)), std::invalid_argument);
}

TEST(MeasureTest, LoudnessFollowsBs1770AndCountsMonoOnBothSpeakers) {
    // A 997 Hz sine of amplitude 0.1 (-20 dB) on two speakers is -20 LUFS; on one it is 3 dB quieter.
    const Buffer mono = Sine(48000 * 3, 1, 48000, 997 * 3, 0.1, false);
    const Buffer stereo = Sine(48000 * 3, 2, 48000, 997 * 3, 0.1, false);
    Buffer oneSide = stereo;
    for (float& s : oneSide.Channel(1)) s = 0.0f;
    EXPECT_NEAR(Measure(stereo).integratedLufs, -20.0, 0.2);
    EXPECT_NEAR(Measure(mono).integratedLufs, -20.0, 0.2);
    EXPECT_NEAR(Measure(oneSide).integratedLufs, -23.0, 0.2);
    EXPECT_NEAR(Measure(stereo).samplePeakDb, -20.0, 0.05);

    Buffer scaled = stereo;
    scaled.Scale(GainToLoudness(scaled, -30.0));
    EXPECT_NEAR(Measure(scaled).integratedLufs, -30.0, 0.1);
    EXPECT_THROW(GainToLoudness(Buffer(1.0, false), -18.0), std::runtime_error);
}

TEST(VorbisTest, DecodingGivesBackTheSoundAtItsExactLength) {
    struct Case {
        std::size_t frames;
        int channels;
        int rate;
        bool loop;
    };
    // A loop shorter than what is fed after its end, a loop of a second and a one-off of an odd length.
    for (const Case& c : {Case{3000, 2, 44100, true}, Case{44100, 2, 44100, true}, Case{22051, 1, 22050, false}}) {
        const Buffer sound = Sine(c.frames, c.channels, c.rate, static_cast<int>(c.frames / 100), 0.3, c.loop);
        const Buffer decoded = DecodeVorbis(EncodeVorbis(sound, 0.3f), c.loop);
        ASSERT_EQ(decoded.Frames(), c.frames);
        ASSERT_EQ(decoded.Channels(), c.channels);
        EXPECT_EQ(decoded.SampleRate(), c.rate);
        // Aligned to the sample: the difference is codec noise, far below the signal.
        Buffer difference = decoded;
        difference.Mix(sound, -1.0);
        EXPECT_LT(Rms(difference.Channel(0), 0, c.frames), 0.1 * Rms(sound.Channel(0), 0, c.frames)) << c.frames;
    }
    EXPECT_THROW(DecodeVorbis(std::vector<std::uint8_t>{'O', 'g', 'g', 'S'}, false), std::runtime_error);
}

TEST(VorbisTest, AnEncodedLoopStepsAtItsSeamNoMoreThanItsNeighbours) {
    // Rich, loud material right across the seam: partials that wrap round and a noise band.
    Buffer loop(2.0, true, 2, kMusicSampleRate);
    for (double start : {1.7, 0.0, 0.9}) {
        Note n;
        n.start = start;
        n.length = 0.8;
        n.frequency = 220.0 * (1.0 + start);
        n.timbre = Timbre::Pluck;
        n.gain = 0.3;
        n.pan = start - 1.0;
        loop.Add(n);
    }
    Noise air;
    air.start = 1.5;
    air.length = 1.0;
    air.gain = 0.2;
    loop.Add(air);
    const EncodedLoop encoded = EncodeLoop(loop, 0.1f);
    const Buffer decoded = DecodeVorbis(encoded.bytes, true);
    EXPECT_EQ(decoded.Frames(), loop.Frames());
    EXPECT_LE(encoded.seamRatio, 1.0);
    EXPECT_DOUBLE_EQ(SeamRatio(decoded), encoded.seamRatio);
    const std::size_t turn = std::min(encoded.turnedBy, loop.Frames() - encoded.turnedBy);
    EXPECT_LE(turn, static_cast<std::size_t>(kMusicSampleRate / 10));
    EXPECT_THROW(EncodeLoop(Buffer(1.0, false), 0.1f), std::invalid_argument);
}

}  // namespace
}  // namespace tako::soundgen
