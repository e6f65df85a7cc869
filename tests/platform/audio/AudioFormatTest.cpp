#include "platform/audio/AudioFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioTestBytes.h"

namespace tako::test {
namespace {

std::optional<AudioFormat> Parse(const std::vector<std::uint8_t>& file, std::string* error = nullptr) {
    const std::size_t head = std::min(file.size(), kMaxWavHeaderBytes);
    return ParseWavHeader(std::span(file.data(), head), file.size(), error);
}

TEST(WavHeaderTest, ReadsLayoutAndLengthOfGoodFiles) {
    struct Case {
        const char* name;
        WavSpec spec;
        int channels;
        int rate;
        std::uint64_t frames;
        double seconds;
    };
    WavSpec stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    stereo.frames = 22050;
    WavSpec extensible;
    extensible.extensible = true;
    extensible.frames = 11025;
    WavSpec listFirst;  // metadata before the samples, odd-sized so the pad byte matters
    listFirst.extraChunkBytes = 33;
    listFirst.frames = 2205;
    WavSpec longFmt;  // fmt chunks may be longer than 16 bytes
    longFmt.fmtSize = 18;
    WavSpec empty;
    empty.frames = 0;
    const std::vector<Case> cases = {
        {"mono", WavSpec{}, 1, 22050, 22050, 1.0},
        {"stereo", stereo, 2, 44100, 22050, 0.5},
        {"extensible", extensible, 1, 22050, 11025, 0.5},
        {"list chunk first", listFirst, 1, 22050, 2205, 0.1},
        {"18-byte fmt", longFmt, 1, 22050, 22050, 1.0},
        {"no samples", empty, 1, 22050, 0, 0.0},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> file = MakeWav(c.spec);
        std::string error;
        const std::optional<AudioFormat> f = Parse(file, &error);
        ASSERT_TRUE(f.has_value()) << c.name << ": " << error;
        EXPECT_EQ(f->kind, AudioFileKind::Wav) << c.name;
        EXPECT_EQ(f->channels, c.channels) << c.name;
        EXPECT_EQ(f->sampleRate, c.rate) << c.name;
        EXPECT_EQ(f->bitsPerSample, 16) << c.name;
        EXPECT_EQ(f->frameCount, c.frames) << c.name;
        EXPECT_DOUBLE_EQ(f->LengthSeconds(), c.seconds) << c.name;
        EXPECT_EQ(f->dataOffset + f->dataBytes, file.size()) << c.name;
    }
}

TEST(WavHeaderTest, ASampleFrameCutShortIsNotCounted) {
    WavSpec spec;
    spec.channels = 2;
    spec.frames = 10;
    spec.dataSizeDelta = -1;  // 39 bytes: nine whole frames
    spec.riffSizeDelta = -1;
    std::vector<std::uint8_t> file = MakeWav(spec);
    file.pop_back();
    const std::optional<AudioFormat> f = Parse(file);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->frameCount, 9u);
    EXPECT_EQ(f->dataBytes, 36u);
}

TEST(WavHeaderTest, RefusesMalformedHeaders) {
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> make;
        std::string reason;
    };
    auto bent = [](std::function<void(WavSpec&)> change) {
        return [change] {
            WavSpec s;
            s.frames = 100;
            change(s);
            return MakeWav(s);
        };
    };
    const std::vector<Case> cases = {
        {"empty file", [] { return std::vector<std::uint8_t>{}; }, "not a RIFF/WAVE file"},
        {"eleven bytes", [] { return std::vector<std::uint8_t>(11, 0); }, "not a RIFF/WAVE file"},
        {"AVI, not WAVE",
         [] {
             auto f = MakeWav(WavSpec{});
             f[8] = 'A';
             f[9] = 'V';
             f[10] = 'I';
             f[11] = ' ';
             return f;
         },
         "not a RIFF/WAVE file"},
        {"RIFF size past the file", bent([](WavSpec& s) { s.riffSizeDelta = 2; }), "RIFF size larger than the file"},
        {"data size past the file", bent([](WavSpec& s) { s.dataSizeDelta = 2; }),
         "chunk runs past the end of the file"},
        {"streaming data size", bent([](WavSpec& s) { s.dataSizeDelta = 0x7FFFFFFF; }),
         "chunk runs past the end of the file"},
        {"huge metadata chunk", bent([](WavSpec& s) { s.extraChunkBytes = 70000; }), "no data chunk in the header"},
        {"header only", [] { auto f = MakeWav(WavSpec{}); f.resize(12); f[4] = 4; f[5] = f[6] = f[7] = 0; return f; },
         "no fmt chunk in the header"},
        {"data before fmt", bent([](WavSpec& s) { s.dataFirst = true; }), "data chunk before the fmt chunk"},
        {"fmt of 14 bytes", bent([](WavSpec& s) { s.fmtSize = 14; }), "fmt chunk too short"},
        {"float samples", bent([](WavSpec& s) { s.format = 3; s.bits = 32; s.blockAlign = 4; }), "not PCM"},
        {"extensible float", bent([](WavSpec& s) { s.extensible = true; s.subFormat = 3; }), "not PCM"},
        {"8-bit", bent([](WavSpec& s) { s.bits = 8; s.blockAlign = 1; }), "not 16-bit samples"},
        {"24-bit", bent([](WavSpec& s) { s.bits = 24; s.blockAlign = 3; }), "not 16-bit samples"},
        {"no channels", bent([](WavSpec& s) { s.channels = 0; }), "unsupported channel count"},
        {"nine channels", bent([](WavSpec& s) { s.channels = 9; }), "unsupported channel count"},
        {"rate 0", bent([](WavSpec& s) { s.rate = 0; }), "unsupported sample rate"},
        {"rate 1 MHz", bent([](WavSpec& s) { s.rate = 1000000; }), "unsupported sample rate"},
        {"block alignment 0", bent([](WavSpec& s) { s.blockAlign = 0; }),
         "block alignment does not match the channels"},
        {"byte rate off", bent([](WavSpec& s) { s.byteRate = 1234; }), "byte rate does not match the sample rate"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> file = c.make();
        std::string error;
        EXPECT_FALSE(Parse(file, &error).has_value()) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
}

TEST(WavHeaderTest, EveryTruncationOfAGoodHeaderIsRefusedWithoutReadingPastIt) {
    WavSpec spec;
    spec.extraChunkBytes = 9;
    spec.frames = 4;
    const std::vector<std::uint8_t> file = MakeWav(spec);
    const std::size_t dataStart = file.size() - 8;
    for (std::size_t size = 0; size < dataStart + 8; ++size) {
        // A copy of exactly `size` bytes, so that a sanitizer sees any read past it.
        const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ParseWavHeader(cut, size).has_value()) << size;
    }
}

TEST(OggVorbisTest, ReadsChannelsRateAndLengthFromTheLastPage) {
    EXPECT_EQ(OggChecksum({'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0x89A1897Fu);
    const std::vector<std::uint8_t> file = MakeOgg(2, 44100, 88200 + 22050);
    const std::optional<AudioFormat> f = ParseOggVorbis(std::span(file).first(200), file);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->kind, AudioFileKind::OggVorbis);
    EXPECT_EQ(f->channels, 2);
    EXPECT_EQ(f->sampleRate, 44100);
    EXPECT_DOUBLE_EQ(f->LengthSeconds(), 2.5);
}

TEST(OggVorbisTest, RefusesBrokenStreams) {
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"not ogg", [] { return MakeWav(WavSpec{}); }, "not an Ogg file"},
        {"bad first checksum", [] { auto f = MakeOgg(1, 22050, 1000); f[22] ^= 1; return f; }, "not an Ogg file"},
        {"no stream start", [] {
             auto f = OggPage(0x00, 0, 1, 0, VorbisIdHeader(1, 22050));
             auto last = OggPage(0x04, 100, 1, 1, {1});
             f.insert(f.end(), last.begin(), last.end());
             return f;
         }, "first page does not begin a stream"},
        {"opus, not vorbis", [] { return OggPage(0x02, 0, 1, 0, std::vector<std::uint8_t>(30, 'O')); },
         "not a Vorbis stream"},
        {"no channels", [] { return MakeOgg(0, 22050, 1000); }, "unsupported channel count"},
        {"rate 0", [] { return MakeOgg(1, 0, 1000); }, "unsupported sample rate"},
        {"two days long", [] { return MakeOgg(1, 8000, std::uint64_t{8000} * 86400 * 2); }, "implausible length"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> file = c.make();
        std::string error;
        EXPECT_FALSE(ParseOggVorbis(file, file, &error).has_value()) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
}

TEST(OggVorbisTest, TheLengthComesFromTheLastGoodPageOfTheSameStream) {
    // Another stream's page at the end does not count.
    std::vector<std::uint8_t> file = MakeOgg(1, 1000, 3000, 7);
    const std::vector<std::uint8_t> other = OggPage(0x04, 99999, 8, 0, {1, 2, 3});
    file.insert(file.end(), other.begin(), other.end());
    std::optional<AudioFormat> f = ParseOggVorbis(file, file);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->frameCount, 3000u);

    // A file cut inside its last page ends at the page before, as a decoder would.
    file = MakeOgg(1, 1000, 3000, 7);
    file.erase(file.end() - 10, file.end());
    f = ParseOggVorbis(file, file);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->frameCount, 1500u);

    // Only the tail is searched: without the data pages there is nothing to read the length from.
    file = MakeOgg(1, 1000, 3000, 7);
    const std::vector<std::uint8_t> tail(file.end() - 5, file.end());
    std::string error;
    EXPECT_FALSE(ParseOggVorbis(file, tail, &error).has_value());
    EXPECT_EQ(error, "no final page with a sample position");
}

}  // namespace
}  // namespace tako::test
