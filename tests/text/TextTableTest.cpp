#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/TextTable.h"

namespace tako {
namespace {

const TextsByKey& Texts(const TextTable& table, const std::string& language) { return table.texts.at(language); }

bool Has(const TextTable& table, const std::string& language, const std::string& key) {
    return Texts(table, language).contains(key);
}

std::string ProblemsOf(const TextTable& table) {
    std::string out;
    for (const TextTableProblem& p : table.problems) out += std::to_string(p.line) + ": " + p.why + "\n";
    return out;
}

TEST(TextTable, ReadsLanguagesFontsAndTextsInColumnOrder) {
    const TextTable table = ParseTextTable(
        "key,,en,zh-Hans\n"
        "font,,DejaVu Sans,Noto Sans CJK SC\n"
        "play,,Play,开始\n"
        "hello,,A[comma]B[br]C,一[br]二\n");
    EXPECT_EQ(table.languages, (std::vector<std::string>{"en", "zh-Hans"}));
    EXPECT_EQ(table.fonts.at("en"), "DejaVu Sans");
    EXPECT_EQ(table.fonts.at("zh-Hans"), "Noto Sans CJK SC");
    EXPECT_EQ(Texts(table, "en").at("play"), "Play");
    EXPECT_EQ(Texts(table, "zh-Hans").at("play"), "开始");
    EXPECT_EQ(Texts(table, "en").at("hello"), "A, B\nC");
    EXPECT_EQ(Texts(table, "zh-Hans").at("hello"), "一\n二");
    EXPECT_TRUE(table.problems.empty()) << ProblemsOf(table);
    EXPECT_FALSE(table.byteOrderMark);
    EXPECT_FALSE(table.crlf);
}

TEST(TextTable, UnescapesMarkupOnly) {
    const struct {
        const char* cell;
        const char* shown;
    } cases[] = {
        {"A[comma]B[br]C", "A, B\nC"},
        {"[br][br]", "\n\n"},
        {"[comma]", ", "},
        {"[br", "[br"},           // unfinished markup stays
        {"[BR]", "[BR]"},         // markup is case-sensitive
        {"[b[br]r]", "[b\nr]"},   // a replacement never forms new markup
        {"[co[comma]mma]", "[co, mma]"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UnescapeText(c.cell), c.shown) << c.cell;
}

// Each broken row is reported on its own line and skips only itself: the rows after it still load.
TEST(TextTable, BrokenRowsSkipOnlyThemselves) {
    constexpr const char* TooMany = "5 cells where the header has 4 (a comma inside a text? write [comma]); row skipped";
    const struct {
        const char* name;
        const char* row;  // line 3; line 4 is always "after,,After,Danach"
        int line;
        const char* why;
        bool keyKept;  // "row" has its en text
    } cases[] = {
        {"comma in a text", "row,,One, two,Eins", 3, TooMany, false},
        {"trailing comma", "row,,One,Eins,", 3, TooMany, false},
        {"no key", ",,One,Eins", 3, "no key in column 1; row skipped", false},
        {"fewer cells", "row,,One", 3, "key \"row\" has no text in de", true},
        {"empty cell", "row,,,Eins", 3, "key \"row\" has no text in en", false},
        {"key only", "row", 3, "key \"row\" has no text in en, de", false},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("key,,en,de\nfont,,DejaVu Sans,DejaVu Sans\n") + c.row + "\nafter,,After,Danach\n";
        const TextTable table = ParseTextTable(text);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(table.problems, (std::vector<TextTableProblem>{{c.line, c.why}})) << ProblemsOf(table);
        EXPECT_EQ(Has(table, "en", "row"), c.keyKept);
        EXPECT_EQ(Texts(table, "en").at("after"), "After");
        EXPECT_EQ(Texts(table, "de").at("after"), "Danach");
    }
}

TEST(TextTable, RepeatedKeyKeepsTheFirstAndLaterRows) {
    const TextTable table = ParseTextTable(
        "key,,en\nfont,,DejaVu Sans\n"
        "back,,Back\n"
        "back,,Return\n"
        "close,,Close\n");
    EXPECT_EQ(table.problems, (std::vector<TextTableProblem>{{4, "key \"back\" again (first on line 3); row skipped"}}));
    EXPECT_EQ(Texts(table, "en").at("back"), "Back");
    EXPECT_EQ(Texts(table, "en").at("close"), "Close");
}

TEST(TextTable, RepeatedOrEmptyLanguageSkipsItsColumnAndKeepsTheOthersAligned) {
    const TextTable table = ParseTextTable(
        "key,,en,ja,,en,ru\n"
        "font,,DejaVu Sans,Noto Sans CJK JP,x,y,DejaVu Sans\n"
        "play,,Play,プレイ,?,Again,Играть\n");
    EXPECT_EQ(table.languages, (std::vector<std::string>{"en", "ja", "ru"}));
    EXPECT_EQ(table.problems, (std::vector<TextTableProblem>{
                                  {1, "column 5 has no language code; column skipped"},
                                  {1, "language \"en\" again in column 6 (first in column 3); column skipped"}}));
    EXPECT_EQ(Texts(table, "en").at("play"), "Play");
    EXPECT_EQ(Texts(table, "ja").at("play"), "プレイ");
    EXPECT_EQ(Texts(table, "ru").at("play"), "Играть");
    EXPECT_EQ(table.fonts.at("ru"), "DejaVu Sans");
}

TEST(TextTable, MissingFontsAreReportedAndLeftOut) {
    const TextTable shortRow = ParseTextTable("key,,en,th\nfont,,DejaVu Sans\nplay,,Play,เล่น\n");
    EXPECT_EQ(shortRow.problems, (std::vector<TextTableProblem>{{2, "no font for th: the default font is used"}}));
    EXPECT_FALSE(shortRow.fonts.contains("th"));
    EXPECT_EQ(Texts(shortRow, "th").at("play"), "เล่น");

    const TextTable strayComma = ParseTextTable("key,,en\nfont,,Dejavu,Sans\nplay,,Play\n");
    ASSERT_EQ(strayComma.problems.size(), 1u);
    EXPECT_EQ(strayComma.problems[0].line, 2);
    EXPECT_TRUE(strayComma.fonts.empty());
    EXPECT_EQ(Texts(strayComma, "en").at("play"), "Play");

    const TextTable headerOnly = ParseTextTable("key,,en\n");
    EXPECT_EQ(headerOnly.problems, (std::vector<TextTableProblem>{{2, "no font row: every language uses the default font"}}));
    EXPECT_EQ(headerOnly.languages, (std::vector<std::string>{"en"}));
}

TEST(TextTable, CrLfAndByteOrderMarkReadAsPlainLines) {
    const TextTable table = ParseTextTable(
        "\xEF\xBB\xBFkey,,en,vi\r\nfont,,DejaVu Sans,DejaVu Sans\r\nplay,,Play,Chơi\r\n\r\nback,,Back,Quay lại");
    EXPECT_TRUE(table.byteOrderMark);
    EXPECT_TRUE(table.crlf);
    EXPECT_TRUE(table.problems.empty()) << ProblemsOf(table);
    EXPECT_EQ(table.languages, (std::vector<std::string>{"en", "vi"}));
    EXPECT_EQ(table.fonts.at("vi"), "DejaVu Sans");
    EXPECT_EQ(Texts(table, "vi").at("play"), "Chơi");
    EXPECT_EQ(Texts(table, "vi").at("back"), "Quay lại");  // the last line has no line end
}

TEST(TextTable, EmptyOrLanguagelessTablesSayWhy) {
    EXPECT_EQ(ParseTextTable("").problems, (std::vector<TextTableProblem>{{0, "the table is empty"}}));
    const TextTable noLanguages = ParseTextTable("key,\nfont,\nplay,\n");
    EXPECT_TRUE(noLanguages.languages.empty());
    EXPECT_EQ(noLanguages.problems.front(), (TextTableProblem{1, "no language codes from column 3 on"}));
}

TEST(TextTable, FirstLanguageColumnIsConfigurable) {
    const TextTable table = ParseTextTable("key,en\nfont,DejaVu Sans\nplay,Play\n", 1);
    EXPECT_EQ(table.languages, (std::vector<std::string>{"en"}));
    EXPECT_EQ(Texts(table, "en").at("play"), "Play");
    // Column 0 is always the key, whatever the setting.
    EXPECT_EQ(ParseTextTable("key,en\nfont,F\nplay,Play\n", 0).languages, (std::vector<std::string>{"en"}));
}

TEST(TextTable, ShippedTableHasEveryTextInEveryLanguage) {
    std::ifstream in(std::filesystem::path(TAKO_CONTENT_DIR) / "lang/refText.csv", std::ios::binary);
    ASSERT_TRUE(in) << "content/lang/refText.csv";
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const TextTable table = ParseTextTable(text);
    EXPECT_TRUE(table.problems.empty()) << ProblemsOf(table);
    ASSERT_EQ(table.languages.size(), 26u);
    EXPECT_EQ(table.languages.front(), "en");
    EXPECT_EQ(table.fonts.at("ja"), "Noto Sans CJK JP");
    EXPECT_EQ(table.fonts.at("th"), "Loma");
    EXPECT_EQ(Texts(table, "ja").at("langName"), "日本語");
    EXPECT_EQ(Texts(table, "ru").at("langName"), "Русский");
    for (const std::string& language : table.languages) {
        EXPECT_EQ(Texts(table, language).size(), Texts(table, "en").size()) << language;
    }
}

}  // namespace
}  // namespace tako
