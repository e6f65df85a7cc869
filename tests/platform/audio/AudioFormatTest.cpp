/*
 * Tests the two readers that find a sound's format and length: ParseWavHeader, which works on the
 * first bytes of a file and the file's full size, and ReadOggVorbis, which reads a stream. The
 * inputs are built in memory by MakeWav and MakeOgg, then bent, cut or joined. Most tests run a
 * table of cases and put the case in the failure message; the refusal tests also compare the exact
 * error text, so rewording an error in a reader means changing it here.
 */
#include "platform/audio/AudioFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AudioTestBytes.h"

namespace tako::test {
namespace {

// Hands over no more than the first kMaxWavHeaderBytes but reports the true file size. The samples
// may therefore lie outside the span, while chunk sizes are still checked against the real end of
// the file.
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
    // Makes MakeWav write a 40-byte fmt chunk with the real format in its sub-format field, which
    // has to be accepted as PCM like the plain form.
    extensible.extensible = true;
    extensible.frames = 11025;
    WavSpec listFirst;  // metadata before the samples, odd-sized so the pad byte matters
    listFirst.extraChunkBytes = 33;
    listFirst.frames = 2205;
    WavSpec longFmt;  // fmt chunks may be longer than 16 bytes
    // The two bytes past the usual 16 are zeros; a reader that assumed 16 would look for the next
    // chunk two bytes too early.
    longFmt.fmtSize = 18;
    WavSpec empty;
    // A file without samples is valid and has length 0; it is not an error.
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
        // The data chunk comes last in these files, so its end must be the end of the file. With
        // the 33-byte list chunk the samples start at 12 + 24 + 8 + 34 + 8 = 86, and 86 + 4410 =
        // 4496 is the file size. Missing the pad byte would shift the start by one.
        EXPECT_EQ(f->dataOffset + f->dataBytes, file.size()) << c.name;
    }
}

// Ten stereo frames take 40 bytes. With one byte gone, 39 / 4 gives nine whole frames, or 36
// bytes, and the three bytes left over are dropped from dataBytes too.
TEST(WavHeaderTest, ASampleFrameCutShortIsNotCounted) {
    WavSpec spec;
    spec.channels = 2;
    spec.frames = 10;
    spec.dataSizeDelta = -1;  // 39 bytes: nine whole frames
    // Both sizes shrink along with the byte removed below, so the header agrees with the file and
    // the odd length is the one thing being tested.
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
    // Turns a change to a good spec into a function that builds the file. It captures the change
    // by value, because the returned function is called long after bent has returned.
    auto bent = [](std::function<void(WavSpec&)> change) {
        return [change] {
            WavSpec s;
            // 100 mono frames are 200 data bytes in a file of 244, small enough that the size
            // cases are easy to work out: the true RIFF size is 236, so a delta of 2 claims 238.
            s.frames = 100;
            change(s);
            return MakeWav(s);
        };
    };
    // The expected reason also fixes the order of the checks. With no channels the block alignment
    // and byte rate become 0 as well, yet the channel count has to be the one reported. The sample
    // width cases set a matching block alignment, so the width is what stands out. With 70000
    // bytes of metadata the data chunk starts at byte 70044, which has to lie past the part of the
    // file that Parse hands over.
    const std::vector<Case> cases = {
        {"empty file", [] { return std::vector<std::uint8_t>{}; }, "not a RIFF/WAVE file"},
        {"eleven bytes", [] { return std::vector<std::uint8_t>(11, 0); }, "not a RIFF/WAVE file"},
        {"AVI, not WAVE",
         [] {
             auto f = MakeWav(WavSpec{});
             // Bytes 8 to 11 hold the form type, after the RIFF tag and its size; the rest stays a
             // good WAV file.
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
        // Compares the whole text, so a file refused for a different reason fails the case.
        EXPECT_EQ(error, c.reason) << c.name;
    }
}

// The odd list chunk puts a pad byte among the places where the file is cut.
TEST(WavHeaderTest, EveryTruncationOfAGoodHeaderIsRefusedWithoutReadingPastIt) {
    WavSpec spec;
    spec.extraChunkBytes = 9;
    spec.frames = 4;
    const std::vector<std::uint8_t> file = MakeWav(spec);
    // The four mono frames at the end take 8 bytes, so the samples start that far before the end.
    const std::size_t dataStart = file.size() - 8;
    // Runs through every size short of the whole file. Cuts inside the samples have to be refused
    // too, since the sizes in the header then claim more than the file holds.
    for (std::size_t size = 0; size < dataStart + 8; ++size) {
        // A copy of exactly `size` bytes, so that a sanitizer sees any read past it.
        const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ParseWavHeader(cut, size).has_value()) << size;
    }
}

// Builds the string from a range, so that zero bytes in the stream do not end it early.
std::optional<AudioFormat> ReadOgg(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return ReadOggVorbis(in, error);
}

TEST(OggVorbisTest, ReadsChannelsRateAndTheExactLength) {
    struct Case {
        int channels;
        int rate;
        std::size_t frames;
    };
    // Lengths that end inside a page and inside a block: the last granule trims the decoded sound.
    for (const Case& c : {Case{1, 22050, 1000}, Case{2, 44100, 110250}, Case{1, 8000, 1}, Case{2, 32000, 70001}}) {
        const std::optional<AudioFormat> f = ReadOgg(MakeOgg(c.channels, c.rate, c.frames));
        ASSERT_TRUE(f.has_value()) << c.frames;
        EXPECT_EQ(f->kind, AudioFileKind::OggVorbis);
        EXPECT_EQ(f->channels, c.channels);
        EXPECT_EQ(f->sampleRate, c.rate);
        // Has to match to the frame: for the sound of one frame, a length rounded up to a whole
        // block would be far off.
        EXPECT_EQ(f->frameCount, c.frames);
    }
}

TEST(OggVorbisTest, RefusesWhatIsNotASoundVorbisStream) {
    const std::vector<std::uint8_t> good = MakeOgg(1, 22050, 4000);
    // The identification header is the first page; the comment and codebook headers follow on the second.
    const std::size_t secondPage = 58;
    // An Ogg page header takes 27 bytes, its table one more for a single short packet, and the
    // Vorbis identification packet 30, which makes 58. The cases below rely on this layout: byte
    // 30 lies in the first page, and a cut at 400 falls after it.
    ASSERT_EQ(std::string(good.begin() + secondPage, good.begin() + secondPage + 4), "OggS");
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return std::vector<std::uint8_t>{}; }, "not an Ogg Vorbis stream"},
        {"a WAV file", [] { return MakeWav(WavSpec{}); }, "not an Ogg Vorbis stream"},
        {"a damaged first page", [&] { auto f = good; f[30] ^= 0x40; return f; }, "not an Ogg Vorbis stream"},
        {"cut inside the codebooks", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + 400); },
         "not an Ogg Vorbis stream"},
        {"a chain of mono and stereo", [&] {
             auto f = good;
             // Streams chained in one Ogg file need serial numbers of their own, so the second one
             // is given 99.
             const auto other = MakeOgg(2, 44100, 4000, 99);
             f.insert(f.end(), other.begin(), other.end());
             return f;
         }, "a chain of streams of different formats"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadOgg(c.make(), &error).has_value()) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
}

TEST(OggVorbisTest, TruncatedAndChainedStreamsHaveTheLengthADecoderPlays) {
    // A file cut inside its audio ends with its last whole page, as a decoder would stop there.
    const std::vector<std::uint8_t> whole = MakeOgg(1, 22050, 441000);
    // The sound lasts 20 s, long enough to fill many pages, so a cut at two thirds leaves some
    // whole pages and loses others.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 2 / 3));
    const std::optional<AudioFormat> f = ReadOgg(cut);
    ASSERT_TRUE(f.has_value());
    // Where the last whole page ends depends on the encoder, so the count is held between bounds
    // and not to one number.
    EXPECT_GT(f->frameCount, 0u);
    EXPECT_LT(f->frameCount, 441000u);

    // Two streams of the same format in a row play one after the other.
    std::vector<std::uint8_t> chain = MakeOgg(1, 22050, 3000, 1);
    const std::vector<std::uint8_t> second = MakeOgg(1, 22050, 5000, 2);
    chain.insert(chain.end(), second.begin(), second.end());
    const std::optional<AudioFormat> both = ReadOgg(chain);
    ASSERT_TRUE(both.has_value());
    // The lengths add up, 3000 + 5000; a reader that took just the first or the last stream would
    // give one of those.
    EXPECT_EQ(both->frameCount, 8000u);
}

}  // namespace
}  // namespace tako::test
