/*
 * Checks how clips are opened and decoded without a player or an engine. MediaInput reads a clip's
 * header from a file or from bytes and states its size, codec, rate and length, or throws a
 * VideoError with the reason. A FrameDecoder takes over an opened input and hands out one picture
 * per Next() call in a buffer the caller keeps, until a call returns nothing. Rewind() makes the
 * next call start from the first frame again.
 */
#include "platform/video/MediaInput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "VideoTestClips.h"
#include "platform/video/FrameDecoder.h"
#include "platform/video/VideoError.h"

namespace tako::test {
namespace {

std::filesystem::path Clip(const std::string& name) { return VideoTestContent() / "video" / name; }

// A file that cannot be opened gives an empty vector here, not an error.
std::vector<std::uint8_t> Bytes(const std::string& name) {
    std::ifstream in(Clip(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MediaInput, OurIntroClipStatesItsSizeCodecRateAndLengthInItsHeader) {
    const auto input = MediaInput::OpenFile(SourceContent() / "video" / "intro.webm");
    const VideoInfo& info = input->Info();
    EXPECT_EQ(info.width, 1280);
    EXPECT_EQ(info.height, 720);
    EXPECT_EQ(info.codec, "vp9");
    EXPECT_NEAR(info.frameRate, 30.0, 1e-6);
    // A few seconds, as an intro should be.
    EXPECT_NEAR(info.length, 4.5, 0.01);
    // Keeps the committed clip under 1 MiB.
    EXPECT_LT(std::filesystem::file_size(SourceContent() / "video" / "intro.webm"), 1024u * 1024u);
}

TEST(MediaInput, ReadsTheSameFromMemoryAsFromTheFile) {
    const VideoInfo file = MediaInput::OpenFile(Clip("count.webm"))->Info();
    const VideoInfo memory = MediaInput::OpenBytes(Bytes("count.webm"))->Info();
    EXPECT_EQ(memory.width, file.width);
    EXPECT_EQ(memory.height, file.height);
    EXPECT_EQ(memory.codec, file.codec);
    EXPECT_DOUBLE_EQ(memory.length, file.length);
    EXPECT_NEAR(file.length, 1.0, 1e-3);
}

// The reasons are compared word for word because they end up in the player's log line and in the
// content checker's report.
TEST(MediaInput, RefusesWhatItCannotPlayWithAReason) {
    const struct {
        const char* clip;
        const char* reason;
    } cases[] = {
        {"missing.webm", "no such file"},
        {"empty.webm", "not a WebM file"},
        {"garbage.webm", "not a WebM file"},
        {"cut-header.webm", "the file ends inside its header"},
        {"ffv1.mkv", "uses the codec ffv1; the player plays VP8, VP9 and AV1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        try {
            MediaInput::OpenFile(Clip(c.clip));
            // Reached only when opening did not throw, which is the failure this loop looks for.
            ADD_FAILURE() << "opened";
        } catch (const VideoError& e) {
            EXPECT_STREQ(e.what(), c.reason);
        }
        // The missing clip has no bytes to read, so it is tried from the file only. From memory
        // just the kind of error is checked, not its text.
        if (std::filesystem::exists(Clip(c.clip))) {
            EXPECT_THROW(MediaInput::OpenBytes(Bytes(c.clip)), VideoError);
        }
    }
}

TEST(FrameDecoder, DecodesEveryFrameOfOurIntroAtItsTime) {
    FrameDecoder decoder(MediaInput::OpenFile(SourceContent() / "video" / "intro.webm"));
    std::vector<std::uint8_t> rgba;
    int count = 0;
    while (const auto frame = decoder.Next(rgba)) {
        EXPECT_EQ(frame->index, count);
        // Timestamps stored in whole milliseconds cannot hold 1/30 s exactly: frame 1 at 0.033 s
        // is about 0.0003 s off, within the tolerance.
        EXPECT_NEAR(frame->time, count / 30.0, 0.001);
        ++count;
    }
    EXPECT_EQ(count, 135);
    // The last call returned no frame, yet the buffer still has the size of one whole picture at
    // four bytes a pixel.
    EXPECT_EQ(rgba.size(), 1280u * 720u * 4u);
}

TEST(FrameDecoder, PicturesComeBottomRowFirstInTheirColoursAndRewindStartsAgain) {
    FrameDecoder decoder(MediaInput::OpenFile(Clip("count.webm")));
    std::vector<std::uint8_t> rgba;
    // Captures the buffer by reference, so it reads whichever frame was decoded last.
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kCountWidth + x) * 4];
        return ClipColor{p[0], p[1], p[2]};
    };
    auto near = [](ClipColor a, ClipColor b) {
        return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
    };
    // Three calls leave the frame with index 2 in the buffer, hence CountTop(2) below.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(decoder.Next(rgba));
    EXPECT_TRUE(near(pixel(10, 2), kCountBottom)) << "the first row is the bottom one";
    EXPECT_TRUE(near(pixel(10, kCountHeight - 3), CountTop(2)));
    EXPECT_EQ(rgba[3], 255);
    decoder.Rewind();
    // Index, time and picture must all go back: a decoder that reset only its counter would still
    // deliver the fourth picture.
    const auto first = decoder.Next(rgba);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->index, 0);
    EXPECT_NEAR(first->time, 0.0, 1e-9);
    EXPECT_TRUE(near(pixel(10, kCountHeight - 3), CountTop(0)));
}

TEST(FrameDecoder, ATruncatedClipEndsAfterItsLastWholeFrame) {
    FrameDecoder decoder(MediaInput::OpenFile(Clip("truncated.webm")));
    std::vector<std::uint8_t> rgba;
    int count = 0;
    while (decoder.Next(rgba)) ++count;
    // The cut must leave some whole frames but not all ten, and running into it ends the loop
    // without an exception.
    EXPECT_GT(count, 0);
    EXPECT_LT(count, kCountFrames);
}

}  // namespace
}  // namespace tako::test
