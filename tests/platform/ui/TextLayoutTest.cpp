/*
 * Checks how text is split into lines, where each baseline lands, and which font metrics measure
 * it. A table of cases runs through a single Text component with the built-in fallback metrics.
 * Two further tests put their own metrics in place, first by registering them under a name and
 * then through a source that is asked for names, and take them away again to see the fallback
 * return. Fonts is state shared between tests, so both undo what they set.
 */
#include "UiTestSupport.h"

namespace tako::uitest {
namespace {

class TextLayout : public UiFixture {};

// Baselines are measured from the top left corner of the layout area with y pointing up, so lines
// further down have more negative values. The first upper line sits at -9, the ascent, and the
// next at -9 - 12 = -21.
struct Line {
    std::string text;
    Vec2 baseline;
};

TEST_F(TextLayout, LinesBreakAtLineFeedsAndToFitAndAlign) {
    // Some expected values worked out: centred "ab" is 10 wide, so x is (100 - 10) / 2 = 45, and
    // its 12 high line starts 44 down, putting the baseline at -(44 + 9) = -53. A height of 30
    // holds two lines (24) but not three (36). Double spacing moves the second baseline by 24, to
    // -33. The Thai vowel and tone marks above the letters add no width, so the first word is 4 x
    // 5 = 20 and fits in 22. Spaces hanging at a line's end are left out of alignment: "aaa"
    // starts at 20 - 15 = 5.
    struct Case {
        const char* name;
        std::string text;
        Vec2 size;
        TextAnchor alignment;
        Text::HorizontalWrap wrap;
        Text::VerticalWrap vertical;
        float spacing;
        std::vector<Line> lines;
    };
    // Fallback metrics at size 10: 5 per narrow character, 10 per wide one, ascent 9, line height 12.
    const Case cases[] = {
        {"line feeds", "ab\ncde", {100, 100}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"ab", {0, -9}}, {"cde", {0, -21}}}},
        {"carriage returns", "ab\r\ncd", {100, 100}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"ab", {0, -9}}, {"cd", {0, -21}}}},
        {"wrap at a space", "aaa bbb ccc", {40, 100}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"aaa bbb", {0, -9}}, {"ccc", {0, -21}}}},
        {"long word", "abcdefghij", {20, 100}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"abcd", {0, -9}}, {"efgh", {0, -21}}, {"ij", {0, -33}}}},
        {"wide characters", "日本語です", {25, 100}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"日本", {0, -9}}, {"語で", {0, -21}}, {"す", {0, -33}}}},
        {"Thai between words", "ฉันกินข้าว", {22, 100}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"ฉันกิน", {0, -9}}, {"ข้าว", {0, -21}}}},
        {"no line starts with a full stop", "日本語。", {30, 100}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"日本", {0, -9}}, {"語。", {0, -21}}}},
        {"Korean keeps its words", "한국어 문장", {35, 100}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"한국어", {0, -9}}, {"문장", {0, -21}}}},
        {"spaces hang at a line's end", "aaa    bbb", {20, 100}, TextAnchor::UpperRight, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"aaa", {5, -9}}, {"bbb", {5, -21}}}},
        {"no wrap", "aaa bbb ccc", {40, 100}, TextAnchor::UpperLeft, Text::HorizontalWrap::Overflow,
         Text::VerticalWrap::Truncate, 1, {{"aaa bbb ccc", {0, -9}}}},
        {"middle centre", "ab", {100, 100}, TextAnchor::MiddleCenter, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"ab", {45, -53}}}},
        {"lower right", "ab", {100, 100}, TextAnchor::LowerRight, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"ab", {90, -97}}}},
        {"truncated", "a\nb\nc", {100, 30}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 1, {{"a", {0, -9}}, {"b", {0, -21}}}},
        {"overflowing", "a\nb\nc", {100, 30}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Overflow, 1, {{"a", {0, -9}}, {"b", {0, -21}}, {"c", {0, -33}}}},
        {"double spacing", "a\nb", {100, 100}, TextAnchor::UpperLeft, Text::HorizontalWrap::Wrap,
         Text::VerticalWrap::Truncate, 2, {{"a", {0, -9}}, {"b", {0, -33}}}},
    };
    SceneObject& canvas = MakeCanvas("Canvas");
    Text& text = MakeRect("Text", canvas, {0, 0}, {100, 100}).AddComponent<Text>();
    text.SetFontSize(10);
    // The same Text serves all cases, so each one sets every property the table varies; otherwise
    // a value would carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.SetText(c.text);
        text.SetAlignment(c.alignment);
        text.SetHorizontalOverflow(c.wrap);
        text.SetVerticalOverflow(c.vertical);
        text.SetLineSpacing(c.spacing);
        const std::vector<TextLine> lines = text.Layout(c.size);
        // Must be an ASSERT, as the loop below indexes both lists by the same i. A mismatch ends
        // the whole test, not just this case.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i].text);
            EXPECT_EQ(lines[i].baselineStart, c.lines[i].baseline);
        }
    }
}

TEST_F(TextLayout, RegisteredMetricsReplaceTheFallback) {
    // Twice the fallback's width per narrow character, and a line height of 20 at size 10 instead
    // of 12, so each result shows which metrics were used.
    struct Mono final : IFontMetrics {
        float Advance(std::u32string_view run, int size) const override {
            return static_cast<float>(run.size()) * static_cast<float>(size);
        }
        float LineHeight(int size) const override { return 2.0f * static_cast<float>(size); }
        float Ascent(int size) const override { return static_cast<float>(size); }
    };
    SceneObject& canvas = MakeCanvas("Canvas");
    Text& text = MakeRect("Text", canvas, {0, 0}, {100, 100}).AddComponent<Text>();
    text.SetFontSize(10);
    text.SetText("abc");
    text.SetFont("Mono");
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 15) << "not registered yet: the fallback";
    // Nothing on the Text changes between the two measurements, so the new width can only come
    // from noticing the registration: 3 x 10 = 30 instead of 3 x 5 = 15.
    Fonts::Register("Mono", std::make_shared<Mono>());
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 30) << "lines laid out before are measured again";
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 20);
    text.SetText("abcd");
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 40);
    // The font name stays set on the Text, yet the four characters go back to the fallback's 4 x 5
    // = 20.
    Fonts::Unregister("Mono");
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 20);
}

TEST_F(TextLayout, TheFontSourceAnswersForNamesNotRegistered) {
    struct Wide final : IFontMetrics {
        float Advance(std::u32string_view run, int size) const override {
            return 3.0f * static_cast<float>(run.size() * static_cast<std::size_t>(size));
        }
        float LineHeight(int size) const override { return static_cast<float>(size); }
        float Ascent(int size) const override { return static_cast<float>(size); }
    };
    // Records each request, so the test can tell an answer that was kept from one that was asked
    // for again. A null result leads to the fallback metrics.
    struct Source final : IFontSource {
        std::vector<std::string> asked;
        std::shared_ptr<const IFontMetrics> MetricsFor(std::string_view name) override {
            asked.emplace_back(name);
            return name == "Known" ? std::make_shared<Wide>() : nullptr;
        }
    };
    Source source;
    Fonts::SetSource(&source);
    // Two characters at three times size 10 give 60, against 10 from the fallback. The repeated
    // call must give the same answer without reaching the source.
    EXPECT_FLOAT_EQ(Fonts::Metrics("Known").Advance(U"ab", 10), 60);
    EXPECT_FLOAT_EQ(Fonts::Metrics("Known").Advance(U"ab", 10), 60);
    EXPECT_FLOAT_EQ(Fonts::Metrics("Unknown").Advance(U"ab", 10), 10) << "the fallback";
    EXPECT_EQ(source.asked, (std::vector<std::string>{"Known", "Unknown"})) << "each name asked once";

    Source other;
    Fonts::ClearSource(&other);
    EXPECT_FLOAT_EQ(Fonts::Metrics("Known").Advance(U"ab", 10), 60) << "another source's clearing leaves it";
    // Clearing works only with the pointer that was set, and it also drops the answers already
    // kept: "Known" measures 10 again. The source is a local variable, so it has to be cleared
    // before the test returns; the checks above are EXPECTs, which let a failing run still get
    // here.
    Fonts::ClearSource(&source);
    EXPECT_FLOAT_EQ(Fonts::Metrics("Known").Advance(U"ab", 10), 10);
}

}  // namespace
}  // namespace tako::uitest
