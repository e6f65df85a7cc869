/*
 * Parses the comma-separated text table in one pass: the first line gives the languages, the
 * second their fonts, and the rest one key each with its texts. ParseTextTable strips the byte
 * order mark, splits the lines and feeds them to Parser in that order, which is required because
 * the header fixes the columns the other rows are read by. Bad columns and rows are skipped and
 * noted in the table's problems, so one mistake does not cost the rest.
 */
#include "text/TextTable.h"

#include <algorithm>
#include <optional>

#include "platform/io/Files.h"

namespace tako {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Splits at each comma, with no quoting. "a,,b" gives three cells, the middle one empty, and an
// empty line gives one empty cell, so cells[0] exists in each result. The cells are views into the
// line and are valid only while it lives.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string JoinCodes(const std::vector<std::string>& codes) {
    std::string out;
    for (const std::string& code : codes) {
        if (!out.empty()) out += ", ";
        out += code;
    }
    return out;
}

std::string TooManyCells(std::size_t cells, std::size_t header) {
    return std::to_string(cells) + " cells where the header has " + std::to_string(header) +
           " (a comma inside a text? write [comma]); row skipped";
}

class Parser {
public:
    Parser(TextTable& table, std::size_t firstColumn) : _table(table), _first(firstColumn) {}

    void HeaderRow(std::string_view line) {
        const std::vector<std::string_view> cells = SplitCells(line);
        _headerCells = cells.size();
        // Columns stay without an index until a usable code is found. With _first 2,
        // "key,note,en,,fr,en" gives languages en and fr, and columns 3 and 5 map to 0 and 1;
        // column 4 is reported as empty and column 6 as a repeat.
        _columns.assign(cells.size(), std::nullopt);
        std::map<std::string, std::size_t, std::less<>> seen;
        for (std::size_t i = _first; i < cells.size(); ++i) {
            const std::string code(cells[i]);
            if (code.empty()) {
                Problem(1, "column " + std::to_string(i + 1) + " has no language code; column skipped");
                continue;
            }
            if (const auto it = seen.find(code); it != seen.end()) {
                Problem(1, "language " + Quoted(code) + " again in column " + std::to_string(i + 1) +
                               " (first in column " + std::to_string(it->second + 1) + "); column skipped");
                continue;
            }
            seen.emplace(code, i);
            _columns[i] = _table.languages.size();
            _table.languages.push_back(code);
            // Creates the language's empty map now, so a language without a single text is still
            // found as a column of the table.
            _table.texts[code];
        }
        if (_table.languages.empty()) {
            Problem(1, "no language codes from column " + std::to_string(_first + 1) + " on");
        }
    }

    void FontRow(std::string_view line) {
        const std::vector<std::string_view> cells = SplitCells(line);
        // An extra cell shifts those after it, so fonts could land on the wrong languages; the
        // whole row is dropped. A row that is too short is accepted, and its absent cells count as
        // empty.
        if (cells.size() > _headerCells) {
            Problem(2, "font row: " + TooManyCells(cells.size(), _headerCells) +
                           "; every language uses the default font");
            return;
        }
        std::vector<std::string> without;
        for (std::size_t i = _first; i < _headerCells; ++i) {
            if (!_columns[i]) continue;
            const std::string& language = _table.languages[*_columns[i]];
            if (i < cells.size() && !cells[i].empty()) {
                _table.fonts.emplace(language, cells[i]);
            } else {
                without.push_back(language);
            }
        }
        if (!without.empty()) Problem(2, "no font for " + JoinCodes(without) + ": the default font is used");
    }

    void TextRow(int lineNumber, std::string_view line) {
        if (line.empty()) return;
        const std::vector<std::string_view> cells = SplitCells(line);
        if (cells.size() > _headerCells) {
            Problem(lineNumber, TooManyCells(cells.size(), _headerCells));
            return;
        }
        const std::string key(cells[0]);
        if (key.empty()) {
            Problem(lineNumber, "no key in column 1; row skipped");
            return;
        }
        // Keys are tracked apart from the texts, so a key whose cells were all empty still counts
        // as used. The first row wins.
        if (const auto it = _keyLines.find(key); it != _keyLines.end()) {
            Problem(lineNumber, "key " + Quoted(key) + " again (first on line " + std::to_string(it->second) +
                                    "); row skipped");
            return;
        }
        // Recorded only after the checks above, so a row skipped for too many cells does not block
        // a later, correct row with the same key.
        _keyLines.emplace(key, lineNumber);
        std::vector<std::string> without;
        for (std::size_t i = _first; i < _headerCells; ++i) {
            if (!_columns[i]) continue;
            const std::string& language = _table.languages[*_columns[i]];
            if (i < cells.size() && !cells[i].empty()) {
                // Placeholders are replaced after the split, so a comma they bring in stays inside
                // its text.
                _table.texts[language].emplace(key, UnescapeText(cells[i]));
            } else {
                without.push_back(language);
            }
        }
        if (!without.empty()) Problem(lineNumber, "key " + Quoted(key) + " has no text in " + JoinCodes(without));
    }

private:
    void Problem(int line, std::string why) { _table.problems.push_back({line, std::move(why)}); }

    TextTable& _table;
    std::size_t _first;
    std::size_t _headerCells = 0;
    std::vector<std::optional<std::size_t>> _columns;  // header column -> index into languages (none: skipped)
    std::map<std::string, int, std::less<>> _keyLines;
};

}  // namespace

TextTable ParseTextTable(std::string_view text, int firstLanguageColumn) {
    TextTable table;
    if (text.starts_with(ByteOrderMark)) {
        table.byteOrderMark = true;
        // Removed before the split, or the mark would become part of the first header cell.
        text.remove_prefix(ByteOrderMark.size());
    }
    table.crlf = text.find("\r\n") != std::string_view::npos;
    const std::vector<std::string> lines = Files::SplitLines(text);
    if (lines.empty()) {
        table.problems.push_back({0, "the table is empty"});
        return table;
    }
    // Column 0 holds the key, so languages start at 1 at the earliest; the limit also keeps a
    // negative setting from turning into a huge unsigned index.
    Parser parser(table, static_cast<std::size_t>(std::max(firstLanguageColumn, 1)));
    parser.HeaderRow(lines[0]);
    if (lines.size() < 2) {
        table.problems.push_back({2, "no font row: every language uses the default font"});
        return table;
    }
    parser.FontRow(lines[1]);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        parser.TextRow(static_cast<int>(i + 1), lines[i]);
    }
    return table;
}

std::string Quoted(std::string_view text) { return std::string(1, '"').append(text).append(1, '"'); }

std::string UnescapeText(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    // The step is taken in the body because a placeholder consumes its whole length and other text
    // one character. Replaced text goes straight to the output and is not searched again.
    for (std::size_t i = 0; i < cell.size();) {
        if (cell.substr(i).starts_with(LINE_BREAK)) {
            out += LINE_BREAK_VALUE;
            i += LINE_BREAK.size();
        } else if (cell.substr(i).starts_with(COMMA)) {
            out += COMMA_VALUE;
            i += COMMA.size();
        } else {
            out += cell[i++];
        }
    }
    return out;
}

}  // namespace tako
