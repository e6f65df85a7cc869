// Streamed music: the decoder reads an Ogg Vorbis file from its bytes piece by piece as a whole decode would,
// and the mixer sums streams without a step in the sound whatever the game does to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestBytes.h"
#include "Vorbis.h"
#include "platform/audio/MusicMixer.h"
#include "platform/audio/VorbisStream.h"

namespace tako::test {
namespace {

VorbisStream::Bytes Bytes(std::vector<std::uint8_t> data) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
}

std::unique_ptr<VorbisStream> Open(const std::vector<std::uint8_t>& data) {
    std::string error;
    auto stream = VorbisStream::Open(Bytes(data), &error);
    EXPECT_NE(stream, nullptr) << error;
    return stream;
}

// Everything a stream gives in pieces of `piece` frames, at most `most` frames.
std::vector<float> ReadAll(VorbisStream& stream, std::size_t piece, std::size_t most, bool loop) {
    std::vector<float> out;
    std::vector<float> buffer(piece * static_cast<std::size_t>(stream.Channels()));
    const auto channels = static_cast<std::size_t>(stream.Channels());
    while (out.size() < most * channels) {
        const std::size_t wanted = std::min(piece, most - out.size() / channels);
        const std::size_t got = stream.Read(buffer.data(), wanted, loop);
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got * channels));
        if (got < wanted) break;
    }
    return out;
}

TEST(VorbisStreamTest, PiecesMakeTheWholeSoundAndALoopGoesOnFromItsStart) {
    const std::vector<std::uint8_t> ogg = MakeOgg(2, 44100, 30000);
    const soundgen::Buffer whole = soundgen::DecodeVorbis(ogg, false);
    auto stream = Open(ogg);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Channels(), 2);
    EXPECT_EQ(stream->SampleRate(), 44100);
    EXPECT_EQ(stream->Frames(), 30000u);

    const std::vector<float> once = ReadAll(*stream, 1000, 100000, false);
    ASSERT_EQ(once.size(), 60000u);
    EXPECT_TRUE(stream->Ended());
    for (std::size_t i = 0; i < 30000; i += 997) {
        EXPECT_NEAR(once[i * 2], whole.Channel(0)[i], 1e-6f) << i;
        EXPECT_NEAR(once[i * 2 + 1], whole.Channel(1)[i], 1e-6f) << i;
    }

    auto looping = Open(ogg);
    const std::vector<float> twice = ReadAll(*looping, 777, 60000, true);
    ASSERT_EQ(twice.size(), 120000u) << "a loop never runs short";
    for (std::size_t i = 0; i < 60000; i += 1013) EXPECT_NEAR(twice[60000 + i], once[i], 1e-6f) << i;
    EXPECT_FALSE(looping->Ended());

    ASSERT_TRUE(looping->Seek(40000.0 / 44100.0, true));  // wraps into the loop: frame 10000
    std::vector<float> at(2);
    ASSERT_EQ(looping->Read(at.data(), 1, true), 1u);
    EXPECT_NEAR(at[0], once[20000], 1e-6f);
}

TEST(VorbisStreamTest, BytesThatAreNoMusicAreRefusedAndDamageEndsTheStream) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    std::vector<std::uint8_t> headerCut = MakeOgg(1, 22050, 5000);
    headerCut.resize(300);
    const std::vector<Case> cases = {
        {"nothing", {}, "not an Ogg Vorbis stream"},
        {"a WAV file", MakeWav(WavSpec{}), "not an Ogg Vorbis stream"},
        {"cut inside its headers", headerCut, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(VorbisStream::Open(Bytes(c.bytes), &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        if (!c.reason.empty()) {
            EXPECT_EQ(error, c.reason) << c.what;
        }
    }

    // Cut after its headers, or with pages overwritten: it plays what it can and ends (also when looping).
    std::vector<std::uint8_t> cut = MakeOgg(2, 44100, 44100);
    cut.resize(cut.size() / 2);
    std::vector<std::uint8_t> scribbled = MakeOgg(2, 44100, 44100);
    for (std::size_t i = scribbled.size() / 3; i < scribbled.size(); i += 7) scribbled[i] ^= 0x5A;
    for (const auto& damaged : {cut, scribbled}) {
        std::string error;
        auto stream = VorbisStream::Open(Bytes(damaged), &error);
        if (stream == nullptr) continue;  // refused at once is as good
        const std::vector<float> heard = ReadAll(*stream, 4096, 44100 * 3, true);
        EXPECT_LE(heard.size(), 44100u * 3 * 2);
        for (float v : heard) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.0f);
    }
}

// The mixer's gain never jumps: a sound that starts, stops, is muted or changes volume moves by at most the
// ramp's step per sample on top of the sound's own change.
class MusicMixerTest : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;
    // A steady tone of full scale on both channels, `seconds` long.
    static std::unique_ptr<VorbisStream> Tone(double seconds, int channels = 2) {
        return VorbisStream::Open(Bytes(MakeOgg(channels, kRate, static_cast<std::size_t>(seconds * kRate))));
    }
    std::vector<std::int16_t> Mix(std::size_t frames) {
        std::vector<std::int16_t> out(frames * 2, 0);
        mixer.Mix(out.data(), frames);
        return out;
    }
    // The largest step between neighbouring left samples.
    static int LargestStep(const std::vector<std::int16_t>& a) {
        int most = 0;
        for (std::size_t i = 2; i < a.size(); i += 2) most = std::max(most, std::abs(a[i] - a[i - 2]));
        return most;
    }
    static float Peak(const std::vector<std::int16_t>& a, std::size_t from = 0) {
        int most = 0;
        for (std::size_t i = from * 2; i < a.size(); ++i) most = std::max(most, std::abs(static_cast<int>(a[i])));
        return static_cast<float>(most) / 32767.0f;
    }

    MusicMixer mixer{kRate};
};

TEST_F(MusicMixerTest, StartsStopsAndVolumeChangesRampInsteadOfStepping) {
    // The test tone's own steepest step: 330 Hz at 0.3 of full scale.
    // The test tone's own steepest step (330 Hz at 0.3 of full scale), with room for the codec's noise and
    // the ramp; a gain that stepped would jump by thousands.
    const int toneStep = static_cast<int>(1.25 * 0.3 * 32767 * 2 * 3.14159265 * 330 / kRate) + 20;
    ASSERT_TRUE(mixer.Add(1, Tone(2.0), 1.0f, true));
    // Each change comes where the tone is far from zero (4000 frames are not whole periods of 330 Hz).
    constexpr std::size_t kPiece = 4000;
    std::vector<std::int16_t> heard = Mix(kPiece);
    mixer.SetGain(1, 0.0f);  // a mute
    auto more = Mix(kPiece);
    heard.insert(heard.end(), more.begin(), more.end());
    mixer.SetGain(1, 1.0f);
    more = Mix(kPiece);
    heard.insert(heard.end(), more.begin(), more.end());
    mixer.Stop(1);
    more = Mix(kPiece);
    heard.insert(heard.end(), more.begin(), more.end());
    EXPECT_LE(LargestStep(heard), toneStep);
    EXPECT_GT(Peak(heard), 0.15f);
    // Once the mute's ramp is over, and after the stop's, nothing is heard.
    EXPECT_EQ(Peak(std::vector<std::int16_t>(heard.begin() + (kPiece + 1000) * 2, heard.begin() + kPiece * 2 * 2)), 0.0f);
    EXPECT_EQ(Peak(heard, kPiece * 3 + 1000), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_EQ(mixer.StreamCount(), 1u);
    mixer.Collect();
    EXPECT_EQ(mixer.StreamCount(), 0u);
}

TEST_F(MusicMixerTest, StreamsAddUpAndAMonoTrackIsHeardOnBothSides) {
    ASSERT_TRUE(mixer.Add(1, Tone(1.0, 1), 0.5f, false));
    ASSERT_TRUE(mixer.Add(2, Tone(1.0, 1), 0.5f, false));
    const std::vector<std::int16_t> both = Mix(8000);
    MusicMixer alone(kRate);
    ASSERT_TRUE(alone.Add(1, Tone(1.0, 1), 1.0f, false));
    std::vector<std::int16_t> one(8000 * 2, 0);
    alone.Mix(one.data(), 8000);
    for (std::size_t i = 2000; i < 8000; i += 101) {
        EXPECT_NEAR(both[i * 2], one[i * 2], 2) << i;
        EXPECT_EQ(both[i * 2], both[i * 2 + 1]) << i;
    }
    // A stream that does not loop ends by itself.
    Mix(kRate);
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_FALSE(mixer.IsPlaying(2));
}

TEST_F(MusicMixerTest, OnlyMonoOrStereoAtItsRateFits) {
    EXPECT_FALSE(mixer.Add(1, VorbisStream::Open(Bytes(MakeOgg(2, 22050, 2000))), 1.0f, true));
    EXPECT_FALSE(mixer.Add(kNoVoice, Tone(0.1), 1.0f, true));
    EXPECT_EQ(mixer.StreamCount(), 0u);
    // What it adds to is kept and saturates instead of wrapping.
    ASSERT_TRUE(mixer.Add(3, Tone(0.5), 1.0f, true));
    std::vector<std::int16_t> out(2000 * 2, 32000);
    mixer.Mix(out.data(), 2000);
    for (std::int16_t v : out) ASSERT_GT(v, 16000);
}

}  // namespace
}  // namespace tako::test
