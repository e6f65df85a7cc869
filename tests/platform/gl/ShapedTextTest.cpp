// Shaped and wrapped UI text through the whole frame: layout with the renderer's font measures, HarfBuzz
// shaping, per-script fallback fonts, and the drawn pixels against a stored image.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "GlTestSupport.h"
#include "platform/gl/FontLibrary.h"
#include "platform/gl/PngWriter.h"
#include "platform/gl/TextShaper.h"
#include "platform/io/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace tako::test {
namespace {

struct Sample {
    const char* language;
    const char* sentence;
};

// Each wraps in a box 200 pixels wide at 18 pixels: Thai between words (no spaces), Japanese between
// characters, the others at spaces; Thai tone marks stack over upper vowels, Vietnamese tones over circumflexes
// and breves, Greek tonos and dialytika sit over their vowels.
const Sample Samples[] = {
    {"th", "ฉันกินข้าวที่บ้านปู่ทุกวันตอนเย็น"},
    {"vi", "Tiếng Việt có những dấu chồng lên nhau."},
    {"ja", "日本語の文章は文字と文字の間で折り返されます。"},
    {"ko", "한국어 문장은 띄어쓰기 단위로 줄이 바뀝니다."},
    {"el", "Η ελληνική γλώσσα έχει τόνους και διαλυτικά."},
    {"ru", "Русский текст переносится по словам."},
};

constexpr int ShotWidth = 440;
constexpr int ShotHeight = 420;
constexpr float BoxWidth = 200.0f;
constexpr float BoxHeight = 130.0f;
constexpr int FontSize = 18;

const std::filesystem::path ReferenceImage = std::filesystem::path(TAKO_GL_REFERENCE_DIR) / "shaped_text.png";

class ShapedTextTest : public GlTest {
protected:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        RegisterUiTypes();
        UiSystem::Install();
    }
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        Screen::SetSize(ShotWidth, ShotHeight);
        FontLibrary probe;
        const std::pair<const char*, char32_t> scripts[] = {{"th", U'\u0E01'}, {"ja", U'\u306E'}, {"ko", U'\uD55C'}};
        for (const auto& [language, letter] : scripts) {
            if (probe.FaceWithGlyph(probe.FaceFor(""), letter, language) < 0) {
                GTEST_FAIL() << "no font for \"" << language << "\": scripts/deps.sh installs fonts-noto-cjk and "
                             << "fonts-tlwg-loma-otf";
            }
        }
    }

    static Text& MakeText(SceneObject& canvas, const char* name, Vec2 position, Vec2 size, const std::string& text) {
        SceneObject& o = SceneObject::CreateWithTransform<RectTransform>(name, &canvas);
        auto& rect = static_cast<RectTransform&>(o.GetTransform());
        rect.SetAnchors(Vec2::Zero(), Vec2::Zero());
        rect.SetPivot(Vec2::Zero());
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        Text& t = o.AddComponent<Text>();
        t.SetFontSize(FontSize);
        t.SetText(text);
        return t;
    }

    static SceneObject& MakeCanvas() {
        SceneObject& canvas = SceneObject::CreateWithTransform<RectTransform>("Canvas");
        canvas.AddComponent<Canvas>();
        return canvas;
    }

    std::vector<unsigned char> Shoot(int& width, int& height) {
        Engine::Instance().Frame(1.0 / 60.0);
        return Backend().ReadScreen(width, height);
    }
};

TEST_F(ShapedTextTest, SentencesInSixScriptsMatchTheStoredImage) {
    SceneObject& canvas = MakeCanvas();
    std::vector<Text*> texts;
    for (std::size_t i = 0; i < std::size(Samples); ++i) {
        const Vec2 at{10.0f + static_cast<float>(i % 2) * 220.0f, 280.0f - static_cast<float>(i / 2) * 135.0f};
        texts.push_back(&MakeText(canvas, Samples[i].language, at, {BoxWidth, BoxHeight}, Samples[i].sentence));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_GE(texts[i]->Layout({BoxWidth, BoxHeight}).size(), 2u) << Samples[i].language << " wraps";
    }
    int width = 0, height = 0;
    const std::vector<unsigned char> shot = Shoot(width, height);
    ASSERT_EQ(width, ShotWidth);
    ASSERT_EQ(height, ShotHeight);

    std::string error;
    if (std::getenv("TAKO_UPDATE_REFERENCE_IMAGES") != nullptr) {
        ASSERT_TRUE(WritePng(ReferenceImage.string(), shot, width, height, error)) << error;
        GTEST_SKIP() << "wrote " << ReferenceImage;
    }
    int refWidth = 0, refHeight = 0, channels = 0;
    unsigned char* ref = stbi_load(ReferenceImage.string().c_str(), &refWidth, &refHeight, &channels, 4);
    ASSERT_NE(ref, nullptr) << "no reference image " << ReferenceImage
                            << " (TAKO_UPDATE_REFERENCE_IMAGES=1 writes it)";
    const std::vector<unsigned char> expected(ref, ref + static_cast<std::size_t>(refWidth * refHeight * 4));
    stbi_image_free(ref);
    ASSERT_EQ(refWidth, width);
    ASSERT_EQ(refHeight, height);

    // Small differences of antialiasing are allowed; a missing, moved or extra mark is not.
    constexpr int Tolerance = 40;
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (std::size_t i = 0; i < shot.size(); ++i) {
        if (std::abs(static_cast<int>(shot[i]) - static_cast<int>(expected[i])) > Tolerance) {
            if (differing++ == 0) {
                firstX = static_cast<int>(i / 4) % width;
                firstY = static_cast<int>(i / 4) / width;
            }
        }
    }
    if (differing > 0) {
        const auto actual = std::filesystem::path(::testing::TempDir()) / "shaped_text.actual.png";
        WritePng(actual.string(), shot, width, height, error);
        ADD_FAILURE() << differing << " channel values differ by more than " << Tolerance << ", the first at ("
                      << firstX << ", " << firstY << ") from the top left; the drawn image is " << actual;
    }
}

// Shaping alone: no GL context is needed.
class Shaping : public ::testing::Test {
protected:
    FontLibrary fonts;
    TextShaper shaper{fonts};
    int face = fonts.FaceFor("");

    ShapedText Shape(std::string_view utf8, int size = 32) { return shaper.Shape(face, DecodeUtf8(utf8), size); }
    // The top of a glyph's ink above the baseline, in pixels.
    int InkTop(const ShapedGlyph& g, int size = 32) {
        FontLibrary::GlyphBitmap bitmap;
        EXPECT_TRUE(fonts.RenderGlyph(g.face, g.glyph, size, bitmap));
        return static_cast<int>(std::lround(g.y)) + bitmap.top;
    }
};

TEST_F(Shaping, ThaiToneMarksStackAboveUpperVowels) {
    // Tho thahan with mai ek, and with sara ii then mai ek: the tone mark must rise above the vowel.
    const ShapedText alone = Shape("ท่");
    const ShapedText overVowel = Shape("ที่");
    ASSERT_EQ(alone.glyphs.size(), 2u);
    ASSERT_EQ(overVowel.glyphs.size(), 3u);
    EXPECT_GE(InkTop(overVowel.glyphs[2]), InkTop(overVowel.glyphs[1]) + 3) << "the tone mark over the vowel";
    EXPECT_GE(InkTop(overVowel.glyphs[2]), InkTop(alone.glyphs[1]) + 3) << "higher than without the vowel";
    EXPECT_FLOAT_EQ(overVowel.advance, alone.advance) << "marks take no room";
}

TEST_F(Shaping, VietnameseMarksSitOnTheirBase) {
    // Decomposed e with dot below and circumflex draws as the precomposed letter.
    const ShapedText decomposed = Shape("Vie\xCC\xA3\xCC\x82t");
    const ShapedText precomposed = Shape("Vi\xE1\xBB\x87t");
    ASSERT_EQ(decomposed.glyphs.size(), precomposed.glyphs.size());
    for (std::size_t i = 0; i < decomposed.glyphs.size(); ++i) {
        EXPECT_EQ(decomposed.glyphs[i].glyph, precomposed.glyphs[i].glyph);
        EXPECT_FLOAT_EQ(decomposed.glyphs[i].x, precomposed.glyphs[i].x);
    }
    // A letter with no precomposed form keeps its own advance; the mark sits within it, above it.
    const ShapedText base = Shape("x");
    const ShapedText marked = Shape("x\xCC\x82");
    ASSERT_EQ(marked.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(marked.advance, base.advance);
    EXPECT_GE(marked.glyphs[1].x, 0.0f);
    EXPECT_LT(marked.glyphs[1].x, base.advance);
    EXPECT_GT(InkTop(marked.glyphs[1]), InkTop(marked.glyphs[0]));
}

TEST_F(Shaping, PairsAreKernedAndMissingScriptsComeFromTheirFonts) {
    EXPECT_LT(Shape("AV").advance, Shape("A").advance + Shape("V").advance - 1.0f);
    const ShapedText mixed = Shape("Tako たこ 타코 ปลาหมึก");
    std::vector<std::string> paths;
    for (const ShapedGlyph& g : mixed.glyphs) {
        if (std::find(paths.begin(), paths.end(), fonts.FacePath(g.face)) == paths.end()) {
            paths.push_back(fonts.FacePath(g.face));
        }
    }
    EXPECT_GE(paths.size(), 3u) << "Latin, CJK and Thai from their own fonts";
    for (const ShapedGlyph& g : mixed.glyphs) EXPECT_NE(g.glyph, 0u) << "no glyph is missing";
}

TEST_F(ShapedTextTest, DrawnLinesEndWhereTheirMeasureSays) {
    // Kerned Latin and Thai: the ink of a left-aligned line ends at its measured width.
    SceneObject& canvas = MakeCanvas();
    const char* lines[] = {"AVAVAVAVAVAV", "ปลาหมึกว่ายน้ำ"};
    std::vector<Text*> texts;
    for (int i = 0; i < 2; ++i) {
        Text& t = MakeText(canvas, "Line", {20.0f, 300.0f - 100.0f * static_cast<float>(i)}, {400, 60}, lines[i]);
        t.SetFontSize(32);
        texts.push_back(&t);
    }
    int width = 0, height = 0;
    const std::vector<unsigned char> shot = Shoot(width, height);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(lines[i]);
        const std::vector<TextLine> laid = texts[i]->LayoutOnScreen();
        ASSERT_EQ(laid.size(), 1u);
        const int top = height - (360 - 100 * i);  // rows from the top of the image for the box's 60 pixels
        int rightmost = -1;
        for (int y = top; y < top + 60; ++y) {
            const unsigned char* row = shot.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
            for (int x = 0; x < width; ++x) {
                if (row[x * 4] > 100) rightmost = std::max(rightmost, x);
            }
        }
        const float measuredEnd = laid[0].baselineStart.x + laid[0].width;
        EXPECT_NEAR(static_cast<float>(rightmost + 1), measuredEnd, 3.0f);
    }
}

}  // namespace
}  // namespace tako::test
