// Decoded frames drawn by the GL renderer as a UI image, and our committed intro clip against the stage that
// renders it. Skipped when no offscreen GL context can be made.
#include <cmath>

#include "VideoTestClips.h"
#include "platform/gl/GlTestSupport.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/video/FrameDecoder.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoSystem.h"
#include "platform/video/VideoTypes.h"
#include "tools/introclip/IntroStage.h"

namespace tako::test {
namespace {

class VideoOnScreen : public GlTest {
protected:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        RegisterUiTypes();
        RegisterVideoTypes();
        UiSystem::Install();
    }
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        VideoSystem::Instance().SetDecoding(VideoDecoding::Auto);
        VideoSystem::Instance().SetWaitForFrames({});
    }
    void TearDown() override {
        GlTest::TearDown();
        Resources::Reset();
    }

    static Image& FullScreenImage() {
        SceneObject& canvas = SceneObject::CreateWithTransform<RectTransform>("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& o = SceneObject::CreateWithTransform<RectTransform>("IntroVideo", &canvas);
        auto& rect = static_cast<RectTransform&>(o.GetTransform());
        rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        return o.AddComponent<Image>();
    }
};

bool Near(Rgb a, ClipColor b, int tolerance = 10) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(VideoOnScreen, TheDueFrameFillsTheImageTheRightWayUpAndFollowsTheTime) {
    Resources::SetContentRoot(VideoTestContent());
    Image& image = FullScreenImage();
    VideoPlayer& player = image.Owner().AddComponent<VideoPlayer>();
    player.SetClip("video/count.webm");
    // Decoded because the renderer draws pixels; this one draws every frame like a window, so the test asks
    // to wait for the frames.
    EXPECT_TRUE(VideoSystem::Instance().DecodesFrames());
    EXPECT_FALSE(VideoSystem::Instance().WaitsForFrames());
    VideoSystem::Instance().SetWaitForFrames(true);
    player.Play();
    Draw();
    EXPECT_TRUE(Near(At(160, 150), CountTop(0)));
    EXPECT_TRUE(Near(At(160, 30), kCountBottom));
    for (int i = 0; i < 30; ++i) Engine::Instance().Frame(1.0 / 60.0);
    Draw();  // 31 frames: 0.5 s
    EXPECT_EQ(player.Frame(), 5);
    EXPECT_TRUE(Near(At(160, 150), CountTop(5)));
    EXPECT_TRUE(Near(At(20, 30), kCountBottom));
}

// The committed clip must show what the stage draws now: a changed stage needs the clip made again
// (`cmake --build --preset release --target intro_clip`).
TEST_F(VideoOnScreen, OurIntroClipShowsWhatItsStageDraws) {
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    Resources::SetContentRoot(SourceContent());
    Screen::SetSize(kWidth, kHeight);
    Log::SetConsoleEnabled(false);
    IntroStage stage("tako studio");
    Log::SetConsoleEnabled(true);
    FrameDecoder decoder(MediaInput::OpenFile(SourceContent() / "video" / "intro.webm"));
    std::vector<std::uint8_t> clip;
    int decoded = -1;
    for (const int frame : {15, 45, 90, 125}) {
        SCOPED_TRACE(frame);
        while (decoded < frame) {
            ASSERT_TRUE(decoder.Next(clip));
            ++decoded;
        }
        stage.Pose(frame / 30.0);
        Draw();
        // The clip's 1280x720 picture (bottom row first) against the 640x360 drawing, compared in blocks of
        // 8x8 drawn pixels: edges blur a little in the clip, a moved or missing shape changes whole blocks.
        constexpr int kBlock = 8;
        constexpr int kColumns = kWidth / kBlock;
        std::vector<double> drawnSum(static_cast<std::size_t>(kColumns) * (kHeight / kBlock) * 3);
        std::vector<double> clipSum(drawnSum.size());
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgb drawn = At(x, y);
                const std::size_t block = (static_cast<std::size_t>(y / kBlock) * kColumns + x / kBlock) * 3;
                drawnSum[block] += drawn.r;
                drawnSum[block + 1] += drawn.g;
                drawnSum[block + 2] += drawn.b;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const std::size_t i = ((static_cast<std::size_t>(2 * y + dy) * 1280) + 2 * x + dx) * 4;
                        for (int c = 0; c < 3; ++c) clipSum[block + c] += clip[i + c] / 4.0;
                    }
                }
            }
        }
        double worst = 0.0;
        for (std::size_t i = 0; i < drawnSum.size(); ++i) {
            worst = std::max(worst, std::abs(drawnSum[i] - clipSum[i]) / (kBlock * kBlock));
        }
        EXPECT_LT(worst, 16.0) << "the largest difference of a block's mean, in levels of 255";
    }
}

}  // namespace
}  // namespace tako::test
