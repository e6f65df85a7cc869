// Clips that cannot play: one clear log line, and a player that reports ended so that start-up goes on.
#include "VideoTestSupport.h"
#include "platform/io/Log.h"

namespace tako::test {
namespace {

// Runs every test with decoding off and on. A clip's header is opened in both modes, so both must
// fail in the same way with the same words.
class BadClips : public VideoTest, public ::testing::WithParamInterface<VideoDecoding> {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        VideoSystem::Instance().SetDecoding(GetParam());
    }
};

// A failed player counts as prepared and not playing, the two conditions a waiting routine checks,
// so a broken clip ends the wait instead of blocking it.
TEST_P(BadClips, FailOnceWithOneErrorAndReportPreparedAndNotPlaying) {
    const struct {
        const char* clip;
        const char* line;
    } cases[] = {
        {"", "VideoPlayer on \"IntroVideo\": no clip to play"},
        {"video/missing.webm", "VideoPlayer on \"IntroVideo\": cannot play \"video/missing.webm\": no such file"},
        {"video/empty.webm", "VideoPlayer on \"IntroVideo\": cannot play \"video/empty.webm\": not a WebM file"},
        {"video/garbage.webm", "VideoPlayer on \"IntroVideo\": cannot play \"video/garbage.webm\": not a WebM file"},
        {"video/cut-header.webm",
         "VideoPlayer on \"IntroVideo\": cannot play \"video/cut-header.webm\": the file ends inside its header"},
        {"video/ffv1.mkv",
         "VideoPlayer on \"IntroVideo\": cannot play \"video/ffv1.mkv\": uses the codec ffv1; the player plays VP8, "
         "VP9 and AV1"},
        {"video", "VideoPlayer on \"IntroVideo\": cannot play \"video\": no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        Engine::Instance().Reset();
        // Capturing starts after the reset, so only lines from this clip's player are counted.
        LogCapture log;
        VideoPlayer& player = MakePlayer(c.clip);
        player.Play();
        for (int i = 0; i < 3; ++i) Frame();
        // Asking again after the failure must not try the clip again or log a second line.
        player.Play();
        player.Prepare();
        EXPECT_TRUE(player.HasFailed());
        EXPECT_TRUE(player.IsPrepared());
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(player.Length(), 0.0);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Entries()[0].text, c.line);
        EXPECT_EQ(VideoSystem::Instance().OpenPlayerCount(), 0);
    }
}

TEST_P(BadClips, APathOutsideTheContentFolderIsRefused) {
    // One path climbs out of the folder with two dots, the other is absolute. Only the start of
    // the message is compared, so the wording of the reason stays free.
    for (const char* clip : {"../video/count.webm", "/etc/passwd"}) {
        SCOPED_TRACE(clip);
        LogCapture log;
        VideoPlayer& player = MakePlayer(clip);
        player.Play();
        EXPECT_TRUE(player.HasFailed());
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, std::string("cannot play \"") + clip + "\""));
    }
}

// The names end in Null or Decoded instead of a number, so a failing run shows its mode.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutDecoding, BadClips,
                         ::testing::Values(VideoDecoding::Off, VideoDecoding::On),
                         [](const auto& param) { return param.param == VideoDecoding::Off ? "Null" : "Decoded"; });

TEST_F(VideoTest, ATruncatedClipEndsWhereItsFramesEndWithOneWarning) {
    VideoSystem::Instance().SetDecoding(VideoDecoding::On);
    LogCapture log;
    VideoPlayer& player = MakePlayer("video/truncated.webm");
    player.Play();
    const int frames = FramesWhilePlaying(player, 600);
    EXPECT_FALSE(player.IsPlaying());
    // Some frames play, then it stops after the last whole one instead of freezing on it.
    EXPECT_GT(frames, 6);
    EXPECT_LT(frames, 60);
    EXPECT_GT(player.Frame(), 0);
    // The length still comes from the header, while the time stops where the frames ran out.
    EXPECT_LT(player.Time(), player.Length());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    // The message goes on with the time of the cut, which is left out of the comparison.
    EXPECT_TRUE(log.Entries()[0].text.starts_with("VideoPlayer on \"IntroVideo\": the frames of "
                                                  "\"video/truncated.webm\" end at "));
}

TEST_F(VideoTest, WithoutDecodingATruncatedClipLastsWhatItsHeaderSays) {
    VideoSystem::Instance().SetDecoding(VideoDecoding::Off);
    LogCapture log;
    VideoPlayer& player = MakePlayer("video/truncated.webm");
    player.Play();
    // Without decoding nobody notices the missing frames: the header's one second lasts 60 game
    // frames, and no warning is logged.
    EXPECT_EQ(FramesWhilePlaying(player), 60);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace tako::test
