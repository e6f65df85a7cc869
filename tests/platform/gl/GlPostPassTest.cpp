// The renderer's own post passes, drawn offscreen: a component on the camera blits through a material of the
// pass's shader, as the game's screen effects do.

#include <memory>
#include <string>

#include "GlTestSupport.h"
#include "platform/io/Log.h"

namespace tako::test {
namespace {

class GlPostPass : public GlTest {
protected:
    static constexpr Color Grey{0.5f, 0.5f, 0.5f, 1.0f};

    // A grey screen with a lit white bar over x 140..180 (40 px at size 5, 18 px a unit), drawn once without
    // passes: `_bar` is its shade.
    Camera& Scene() {
        Camera& camera = MakeCamera({}, Quat::Identity(), 5.0f, Grey);
        Material& white = NewMaterial("Tako/Lit", Color{1.0f, 1.0f, 1.0f, 1.0f});
        Shape("Bar", "Cube", {0.0f, 0.0f, 10.0f}, {40.0f / 18.0f, 20.0f, 1.0f}, white);
        Draw();
        _bar = At(160, 40);
        EXPECT_GT(_bar.r, 150);
        EXPECT_NEAR(At(40, 40).r, 128, 1);
        return camera;
    }
    bool InBar(Rgb c) const { return c.r > (128 + _bar.r) / 2; }

    Material& Pass(Camera& camera, const std::string& shader) {
        _passMaterials.push_back(std::make_unique<Material>(shader, shader));
        Material& m = *_passMaterials.back();
        camera.Owner().AddComponent<MaterialPass>().material = &m;
        return m;
    }

    // The CRT values that leave the image whole but for the dark rows.
    static void PlainCrt(Material& m) {
        m.SetFloat("_ScanPoint", -5000.0f);
        m.SetFloat("_Distort", 0.0f);
        m.SetFloat("_AberrationOffset", 0.0f);
        m.SetFloat("_ScreenDisplayBottom", 0.0f);
        m.SetFloat("_ScreenDisplayTop", 1.0f);
        m.SetFloat("_ScreenDisplayLeft", 0.0f);
        m.SetFloat("_ScreenDisplayRight", 1.0f);
    }

    std::vector<std::unique_ptr<Material>> _passMaterials;
    Rgb _bar;
};

TEST_F(GlPostPass, CrtDarkensAlternateRowsAndCropsToItsDisplayWindow) {
    Camera& camera = Scene();
    Material& crt = Pass(camera, "Tako/CRTPixel");
    PlainCrt(crt);
    Draw();
    for (int y = 20; y < 24; ++y) {
        const Rgb c = At(40, y);
        const int expected = y % 2 == 0 ? 128 : 92;  // 0.5, and 0.5 * 0.72 on odd rows
        EXPECT_NEAR(c.r, expected, 3) << "row " << y;
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
    }
    EXPECT_TRUE(IsColor(At(160, 40), _bar.r, _bar.g, _bar.b, 2));  // the bar on an even row

    crt.SetFloat("_ScreenDisplayLeft", 0.25f);
    crt.SetFloat("_ScreenDisplayTop", 0.5f);
    Draw();
    EXPECT_TRUE(IsColor(At(40, 40), 0, 0, 0, 0));    // left of the window
    EXPECT_TRUE(IsColor(At(120, 120), 0, 0, 0, 0));  // above it
    EXPECT_TRUE(IsColor(At(120, 40), 128, 128, 128, 3));
}

// Red is taken from the right and blue from the left, so the bar's red shows left of it and its blue right of it.
TEST_F(GlPostPass, CrtAberrationSplitsRedAndBlueAndTheScanLineBrightensItsBand) {
    Camera& camera = Scene();
    Material& crt = Pass(camera, "Tako/CRTPixel");
    PlainCrt(crt);
    crt.SetFloat("_AberrationOffset", 60.0f);  // 60 rows of 1080 on a 180-row screen: 10 px
    Draw();
    const Rgb leftOfBar = At(135, 40);   // red comes from 10 px to the right: the bar
    const Rgb rightOfBar = At(184, 40);  // blue comes from 10 px to the left: the bar
    EXPECT_NEAR(leftOfBar.r, _bar.r, 3);
    EXPECT_NEAR(leftOfBar.g, 128, 3);
    EXPECT_NEAR(leftOfBar.b, 128, 3);
    EXPECT_NEAR(rightOfBar.b, _bar.b, 3);
    EXPECT_NEAR(rightOfBar.r, 128, 3);

    crt.SetFloat("_AberrationOffset", 0.0f);
    crt.SetFloat("_ScanPoint", 540.0f);  // the middle row of the screen
    Draw();
    EXPECT_GT(At(40, 90).r, 128 + 25);
    EXPECT_NEAR(At(40, 20).r, 128, 3);
}

// The underwater pass: no change at rest, a water tint and a split at full offset, and the noise displaces the
// image (the bar's edges move) the same way for the same time.
TEST_F(GlPostPass, UnderwaterTintsSplitsAndDisplacesTheImage) {
    Camera& camera = Scene();
    const Rgb plain = At(40, 40);
    Material& water = Pass(camera, "Tako/Underwater");
    water.SetFloat("_NoiseScale", 0.0f);
    water.SetFloat("_NoiseFrequency", 5.0f);
    water.SetFloat("_NoiseSpeed", 0.5f);
    water.SetFloat("_PixelOffset", 0.0f);
    water.SetColor("_WaterColor", Color{0.5f, 0.8f, 1.0f, 1.0f});
    Draw();
    EXPECT_TRUE(IsColor(At(40, 40), plain.r, plain.g, plain.b, 1));

    water.SetFloat("_PixelOffset", 10.0f);
    Draw();
    const Rgb tinted = At(40, 40);
    EXPECT_NEAR(tinted.r, 64, 3);  // 0.5 * 0.5
    EXPECT_NEAR(tinted.g, 102, 3);
    EXPECT_NEAR(tinted.b, 128, 3);

    water.SetFloat("_PixelOffset", 0.0f);
    water.SetFloat("_NoiseScale", 0.05f);  // up to 9 px
    Draw();
    int moved = 0;
    for (int y = 0; y < Height; y += 4) {
        for (int x = 125; x < 195; ++x) {
            const bool inBar = x >= 140 && x < 180;
            if (InBar(At(x, y)) != inBar) ++moved;
        }
    }
    EXPECT_GT(moved, 20);
}

// The temporaries follow the screen: a resize draws the passes at the new size and lets the old targets go;
// without passes none are kept. A shader no pass is written for is drawn as a tinted copy and said once.
TEST_F(GlPostPass, TargetsFollowTheScreenSizeAndNoPassKeepsNone) {
    Camera& camera = Scene();
    Material& crt = Pass(camera, "Tako/CRTPixel");
    PlainCrt(crt);
    Draw();
    EXPECT_EQ(Backend().PassTemporaryCount(), 1);

    Screen::SetSize(200, 120);
    for (int i = 0; i < 4; ++i) Draw();
    EXPECT_EQ(Backend().PassTemporaryCount(), 1);
    EXPECT_NEAR(At(10, 20).r, 128, 3);
    EXPECT_NEAR(At(10, 21).r, 92, 3);
    EXPECT_TRUE(InBar(At(100, 20)));  // the bar stays in the middle

    camera.Owner().GetComponent<MaterialPass>()->SetEnabled(false);
    for (int i = 0; i < 4; ++i) Draw();
    EXPECT_EQ(Backend().PassTemporaryCount(), 0);
    EXPECT_NEAR(At(10, 21).r, 128, 3);

    std::vector<std::string> infos;
    Log::SetConsoleEnabled(false);
    const LogListenerToken token = Log::AddListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Info) infos.push_back(e.text);
    });
    Material& tint = Pass(camera, "Tests/NoSuchPass");
    tint.SetColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    Draw();
    Draw();
    Log::RemoveListener(token);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(IsColor(At(10, 21), 128, 0, 0, 3));
    EXPECT_EQ(infos.size(), 1u);
}

}  // namespace
}  // namespace tako::test
