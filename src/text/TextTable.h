#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tako {

// Markup inside a text cell, which cannot hold a line break or a comma.
inline constexpr std::string_view LINE_BREAK = "[br]";
inline constexpr std::string_view LINE_BREAK_VALUE = "\n";
inline constexpr std::string_view COMMA = "[comma]";
inline constexpr std::string_view COMMA_VALUE = ", ";

// Something in a text table that was not taken as written. `line` counts from 1 (0: the table as a whole);
// `why` says what was wrong and what was done instead ("row skipped").
struct TextTableProblem {
    int line = 0;
    std::string why;

    bool operator==(const TextTableProblem&) const = default;
};

using TextsByKey = std::map<std::string, std::string, std::less<>>;

// A parsed text table: comma-separated lines, no quoting. Line 1 holds a language code in each cell from the
// first language column on; line 2 the font name of each language; every later line a key in cell 0 and one
// text per language. Cells between the key and the first language column are not read.
//
// Broken input never drops more than its own row: a row with more cells than the header (a stray comma), a
// row without a key and a repeated key are skipped; a repeated or empty language code skips its column; a
// row with fewer cells, or with empty cells, leaves those languages without that key. Each is a problem.
struct TextTable {
    std::vector<std::string> languages;                       // column order
    std::map<std::string, std::string, std::less<>> fonts;    // language -> font name, for languages that have one
    std::map<std::string, TextsByKey, std::less<>> texts;     // language -> key -> text as shown
    std::vector<TextTableProblem> problems;
    bool byteOrderMark = false;  // the text started with one (it was skipped)
    bool crlf = false;           // some lines ended in CR LF (read as LF)
};

// `firstLanguageColumn` is at least 1: cell 0 is the key.
TextTable ParseTextTable(std::string_view text, int firstLanguageColumn = 2);

// A cell as the game shows it: "[br]" is a line break, "[comma]" a comma and a blank.
std::string UnescapeText(std::string_view cell);

// `text` in double quotes, as messages name keys and languages.
std::string Quoted(std::string_view text);

}  // namespace tako
