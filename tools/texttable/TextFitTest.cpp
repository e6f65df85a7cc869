// The fit check sets texts with the game's fonts and layout: what it lets through and what it stops.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextFit.h"
#include "platform/io/Log.h"

namespace tako::texttable {
namespace {

// One key of the given class in one language: the text and font are the case's.
TextSources OneText(const std::string& font, const std::string& text, const FitClass& fit) {
    TextSources s;
    s.fits[fit.name] = fit;
    s.keys.push_back({"sample", fit.name, {}, "a test"});
    s.languages.push_back({"xx", font, {{"sample", text}}});
    return s;
}

std::vector<std::string> Problems(TextFitter& fitter, const TextSources& sources) {
    std::vector<std::string> out;
    for (const FitProblem& p : fitter.Check(sources)) out.push_back(p.language + " " + p.key + ": " + p.why);
    return out;
}

// The font library warns about the missing font on the console too; the check reads it from the log.
struct QuietConsole {
    QuietConsole() { Log::SetConsoleEnabled(false); }
    ~QuietConsole() { Log::SetConsoleEnabled(true); }
};

TEST(TextFit, TextsThatShowRightPassAndOthersAreNamed) {
    const QuietConsole quiet;
    const FitClass shortLabel{"short", 1, 7.0f, false};
    const FitClass twoLines{"short2", 2, 7.0f, false};
    const FitClass panel{"text", 2, 10.0f, true};
    struct Case {
        const char* name;
        std::string font;
        std::string text;
        FitClass fit;
        std::string problem;  // a fragment of the one problem; empty: none
    };
    const Case cases[] = {
        {"a short label", "DejaVu Sans", "Retry", shortLabel, ""},
        {"Thai in its font", "Loma", "ลองอีกครั้ง", shortLabel, ""},
        {"Japanese in its font", "Noto Sans CJK JP", "もう一度", shortLabel, ""},
        {"two lines where two are allowed", "DejaVu Sans", "Sound[br]effects", twoLines, ""},
        {"a label too wide", "DejaVu Sans", "Soundeffekteinstellungen", shortLabel, "wide where short allows 7.00 em"},
        {"a font not installed", "No Such Font Sans", "Retry", shortLabel, "the font \"No Such Font Sans\" is not installed"},
        {"Thai in a Latin font", "DejaVu Sans", "ลอง", shortLabel, "U+0E25 (ล) is not in DejaVu Sans"},
        {"a panel text that wraps to fit", "DejaVu Sans", "Tap a lit spot and Tako walks there.", panel, ""},
        {"a panel text with too many lines", "DejaVu Sans",
         "Tap a lit spot and Tako walks there along the tops of the blocks, then on to the button.", panel,
         "lines where text allows 2"},
        {"a word longer than a line", "DejaVu Sans", "Donaudampfschifffahrtsgesellschaft", panel,
         "\"Donaudampfschifffahrtsgesellschaft\" is wider than a line and gets cut"},
    };
    TextFitter fitter(24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> problems = Problems(fitter, OneText(c.font, c.text, c.fit));
        if (c.problem.empty()) {
            EXPECT_THAT(problems, testing::IsEmpty());
        } else {
            EXPECT_THAT(problems, testing::Contains(testing::HasSubstr(c.problem)));
        }
    }
}

TEST(TextFit, AMissingFontIsReportedForEveryLanguageThatNamesIt) {
    const QuietConsole quiet;
    TextSources s = OneText("No Such Font Sans", "Retry", {"short", 1, 7.0f, false});
    s.languages.push_back({"yy", "No Such Font Sans", {{"sample", "Nochmal"}}});
    TextFitter fitter(24);
    EXPECT_THAT(Problems(fitter, s),
                testing::ElementsAre("xx : the font \"No Such Font Sans\" is not installed",
                                     "yy : the font \"No Such Font Sans\" is not installed"));
}

TEST(TextFit, MeasuresLinesAndWidthInFontSizes) {
    TextFitter fitter(20);
    const FitClass panel{"text", 5, 6.0f, true};
    const TextSources s = OneText("DejaVu Sans", "aaa bbb ccc[br]d", panel);
    const TextMeasure m = fitter.Measure(s.languages[0], s.keys[0], panel);
    // "aaa bbb" fits 6 em (about 4.3 em), "aaa bbb ccc" does not; the line break adds the last line.
    EXPECT_EQ(m.lines, 3);
    EXPECT_GT(m.widestLineEm, 3.5f);
    EXPECT_LE(m.widestLineEm, 6.0f);
}

}  // namespace
}  // namespace tako::texttable
