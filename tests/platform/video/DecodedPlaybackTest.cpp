// Decoded playback: which frame shows when, where its pixels go, and that the time never runs ahead.
#include <chrono>
#include <cmath>
#include <thread>

#include "VideoTestSupport.h"
#include "platform/content/ContentTypes.h"
#include "platform/content/SceneLoader.h"
#include "platform/io/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/StreamingTexture.h"
#include "platform/ui/Image.h"

namespace tako::test {
namespace {

// Waiting for frames makes the shown frame depend on game time alone and not on how fast the
// machine decodes, so these tests can compare exact frame numbers.
class DecodedPlayback : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        VideoSystem::Instance().SetDecoding(VideoDecoding::On);
        VideoSystem::Instance().SetWaitForFrames(true);
    }
    // Reads the RGBA pixel at column x of row y, with row 0 at the bottom of the picture. The
    // player must already have a texture, and x and y must lie inside the clip's size, since the
    // index is not checked.
    static ClipColor TexturePixel(const VideoPlayer& player, int x, int y) {
        const std::vector<std::uint8_t>& p = player.Texture()->Pixels();
        const std::size_t i = (static_cast<std::size_t>(y) * player.Width() + x) * 4;
        return {p[i], p[i + 1], p[i + 2]};
    }
    // Compression and colour conversion shift values a little, so each channel may differ by up to
    // 6: 200 against 206 passes, 200 against 207 does not.
    static bool Near(ClipColor a, ClipColor b) {
        return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
    }
    // The frame due at `time`: the last one that has begun.
    static int Due(double time) {
        // The small addend keeps a time that rounding left just under a frame's start from
        // counting as the frame before: eight steps of 0.1 s add up to 0.7999999999999999, which
        // would give 7 instead of 8. The upper bound holds the last frame when the time reaches
        // the clip's end, where 1.0 s would give 10.
        return std::min(kCountFrames - 1, static_cast<int>(std::floor(time * kCountRate + 1e-6)));
    }
};

TEST_F(DecodedPlayback, EachFrameShowsFromItsTimeOnRepeatedOrDroppedToKeepPace) {
    for (const double dt : {1.0 / 60.0, 0.25, 0.1}) {
        SCOPED_TRACE(dt);
        // Each step size starts on a fresh engine, so the player of the pass before is gone.
        Engine::Instance().Reset();
        VideoPlayer& player = MakePlayer("video/count.webm");
        player.Play();
        EXPECT_TRUE(player.IsPrepared());
        ASSERT_NE(player.Texture(), nullptr);
        EXPECT_EQ(player.Texture()->Width(), kCountWidth);
        EXPECT_EQ(player.Texture()->Height(), kCountHeight);
        std::vector<int> shown;
        while (player.IsPlaying()) {
            Frame(dt);
            EXPECT_EQ(player.Frame(), Due(player.Time())) << "at " << player.Time() << " s";
            // Only changes are recorded, so a frame that stays for several game frames counts once
            // and a dropped frame leaves a gap.
            if (shown.empty() || shown.back() != player.Frame()) shown.push_back(player.Frame());
        }
        EXPECT_EQ(shown.back(), kCountFrames - 1) << "the last frame stays";
        if (dt == 0.25) {
            // The times 0.25, 0.5, 0.75 and 1.0 s fall on 2.5, 5, 7.5 and 10 frames, which gives
            // 2, 5, 7 and the last frame, 9.
            EXPECT_EQ(shown, (std::vector<int>{2, 5, 7, 9}));
        }
        // Steps of 0.1 s are left out because the first game frame already moves the time to frame
        // 1, so frame 0 is never recorded. At 1/60 s each clip frame lasts about six game frames
        // and none is missed.
        if (dt < 0.1) {
            EXPECT_EQ(shown.size(), static_cast<std::size_t>(kCountFrames));
        }
    }
}

TEST_F(DecodedPlayback, TheTextureHoldsTheShownFrameBottomRowFirst) {
    VideoPlayer& player = MakePlayer("video/count.webm");
    player.Play();
    const std::uint64_t before = player.Texture()->Version();
    // Thirty game frames would end right on the start of frame 5, where rounding could decide. The
    // 31st moves the time to about 0.517 s, and one more still stays inside the same frame.
    for (int i = 0; i < 31; ++i) Frame();  // 0.5 s: frame 5
    ASSERT_EQ(player.Frame(), 5);
    EXPECT_GT(player.Texture()->Version(), before);
    EXPECT_TRUE(Near(TexturePixel(player, 5, 1), kCountBottom));
    EXPECT_TRUE(Near(TexturePixel(player, 5, kCountHeight - 2), CountTop(5)));
    // A frame that stays is not handed over again.
    const std::uint64_t version = player.Texture()->Version();
    Frame();
    EXPECT_EQ(player.Frame(), 5);
    EXPECT_EQ(player.Texture()->Version(), version);
}

TEST_F(DecodedPlayback, FramesGoOnTheImageOfThePlayersObjectOrOnItsTarget) {
    VideoPlayer& own = MakePlayer("video/count.webm");
    Image& ownImage = own.Owner().AddComponent<Image>();
    VideoPlayer& aimed = MakePlayer("video/count.webm", "Other");
    Image& target = SceneObject::Create("Screen").AddComponent<Image>();
    // An explicit target is needed here because the second player's own object has no Image.
    aimed.SetTarget(&target);
    own.Prepare();
    EXPECT_EQ(ownImage.GetSprite(), nullptr) << "nothing shows before the first frame";
    own.Play();
    aimed.Play();
    Frame();
    ASSERT_NE(ownImage.GetSprite(), nullptr);
    EXPECT_EQ(ownImage.GetSprite()->GetTexture(), own.Texture());
    EXPECT_EQ(target.GetSprite()->GetTexture(), aimed.Texture());
    // This destroys the player component and not its object, so the Image beside it lives on and
    // can be checked.
    Destroy(own);
    EXPECT_EQ(ownImage.GetSprite(), nullptr) << "a destroyed player takes its pictures with it";
}

TEST_F(DecodedPlayback, StopAndPlayShowTheFirstFrameAgain) {
    VideoPlayer& player = MakePlayer("video/count.webm");
    player.Play();
    // Forty frames are about 0.67 s, so frame 6 is showing and a return to frame 0 cannot be
    // mistaken for a clip that never moved.
    for (int i = 0; i < 40; ++i) Frame();
    ASSERT_GT(player.Frame(), 5);
    player.Stop();
    player.Play();
    Frame();
    EXPECT_EQ(player.Frame(), 0);
    EXPECT_TRUE(Near(TexturePixel(player, 5, kCountHeight - 2), CountTop(0)));
}

TEST_F(DecodedPlayback, ALoopingClipDecodesFromItsStartAgain) {
    VideoPlayer& player = MakePlayer("video/count.webm");
    player.SetLooping(true);
    player.Play();
    for (int i = 0; i < 75; ++i) Frame();  // 1.25 s
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.Frame(), Due(player.Time()));
    // 1.25 s in a clip of one second leaves 0.25 s after the wrap, which is frame 2.
    EXPECT_EQ(player.Frame(), 2);
}

TEST_F(DecodedPlayback, OurIntroClipPlaysAllItsFramesInItsLength) {
    LogCapture log;
    VideoPlayer& player = MakePlayer("video/intro.webm");
    player.Play();
    EXPECT_EQ(player.Width(), 1280);
    EXPECT_EQ(player.Height(), 720);
    // One game frame per clip frame: 4.5 s at 30 frames a second makes 135, and the last index is
    // 134. The limit of 1000 ends the loop if the clip never does.
    const int frames = FramesWhilePlaying(player, 1000, 1.0 / 30.0);
    EXPECT_EQ(frames, 135);
    EXPECT_EQ(player.Frame(), 134);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(DecodedPlayback, AScenePlaysItsAuthoredPlayerOntoItsTargetImage) {
    // The scene names its components by type, so the types must be registered before it is built.
    RegisterContentTypes();
    const char* scene = R"({"objects": [
        {"name": "UI", "rect": {}, "components": [{"type": "Canvas"}], "children": [
            {"name": "Screen", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Image"}]}]},
        {"name": "Videos", "children": [
            {"name": "Intro", "components": [{"type": "VideoPlayer", "fields": {
                "clip": "video/count.webm", "loop": false, "playOnAwake": true, "target": {"ref": "UI/Screen"}}}]}]}
    ]})";
    const SceneLoadResult built = SceneLoader::Build(scene, "scenes/VideoTest.json");
    ASSERT_TRUE(built.Ok) << built.Problem.Text();
    auto* player = SceneObject::Find("Videos/Intro")->GetComponent<VideoPlayer>();
    auto* image = SceneObject::Find("UI/Screen")->GetComponent<Image>();
    // Nothing here calls Play(): playOnAwake has started the clip by the time the build returns.
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Target(), image);
    Frame();
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->GetTexture(), player->Texture());
}

TEST_F(VideoTest, WithoutWaitingTheShownFrameNeverRunsAheadOfTheTime) {
    VideoSystem::Instance().SetDecoding(VideoDecoding::On);
    VideoSystem::Instance().SetWaitForFrames(false);
    VideoPlayer& player = MakePlayer("video/count.webm");
    player.Play();
    // Game frames at four times real speed: decoding may fall behind and frames repeat.
    int frames = 0;
    // The clip needs about 120 of these frames, so the limit is reached only if playback hangs.
    while (player.IsPlaying() && frames < 2000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frame(1.0 / 120.0);
        ++frames;
        // A frame may show late but not early: frame 5 starts at 0.5 s, so the time must have
        // reached that.
        EXPECT_LE(player.Frame() / static_cast<double>(kCountRate), player.Time() + 1e-6);
    }
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_GE(player.Time(), player.Length() - 1e-6);
}

}  // namespace
}  // namespace tako::test
