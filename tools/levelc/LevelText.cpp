/*
 * Parses level text into a tree of TextValue and reports each problem as a LevelError with file
 * and line. ParseLevelText cuts the text into lines, and BlockParser builds nested maps from their
 * indentation, advancing one line cursor that its methods share. A value that opens with a bracket
 * goes to FlowParser, which reads a single line by recursive descent with its own character
 * cursor. Both parsers keep references to their caller's strings, so they are used only within one
 * call.
 */
#include "LevelText.h"

#include <cctype>

namespace tako::levelc {

LevelError::LevelError(const std::string& file, int line, const std::string& problem)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem), _file(file), _line(line),
      _problem(problem) {}

// A linear search in file order. Later entries with the same key are reached only by going through
// entries directly.
const TextValue* TextValue::Find(const std::string& key) const {
    for (const auto& [k, v] : entries) {
        if (k == key) return &v;
    }
    return nullptr;
}

namespace {

// The casts to unsigned char are needed because isspace is undefined for negative values, which
// bytes above 127 can be in a plain char.
std::string Trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Counts spaces only; ParseLevelText has already refused tabs, so this is the full indentation.
int Indent(const std::string& s) {
    int n = 0;
    while (n < static_cast<int>(s.size()) && s[static_cast<std::size_t>(n)] == ' ') ++n;
    return n;
}

std::string StripComment(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The space rule lets a value contain '#': "a#1 # note" keeps "a#1 ", and the caller trims
        // the rest.
        if (s[i] == '#' && (i == 0 || s[i - 1] == ' ')) return s.substr(0, i);
    }
    return s;
}

// Position of the key's ':' (followed by a space or the line end), outside brackets; npos when none.
std::size_t KeyColon(const std::string& s) {
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        // In "12:30: x" the first colon is followed by '3' and is passed over, so the key is
        // "12:30". In "a (b: c): d" the inner colon is at depth 1 and the key is "a (b: c)". An
        // unmatched closing bracket leaves depth below 0, so no later colon counts.
        if (c == ':' && depth == 0 && (i + 1 == s.size() || s[i + 1] == ' ')) return i;
    }
    return std::string::npos;
}

class FlowParser {
public:
    FlowParser(const std::string& text, const std::string& file, int line) : _s(text), _file(file), _line(line) {}

    // The whole text must be one value. With "a, b" the scalar stops at the comma and the
    // remainder is reported as unexpected.
    TextValue ParseAll() {
        TextValue v = Value(",");
        Skip();
        if (_i != _s.size()) Fail("unexpected \"" + _s.substr(_i) + "\"");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& problem) { throw LevelError(_file, _line, problem); }

    void Skip() {
        while (_i < _s.size() && std::isspace(static_cast<unsigned char>(_s[_i]))) ++_i;
    }

    // A plain scalar runs to the first stop character outside brackets; a "{...}" or "[...]" after words
    // stays part of it ("floor {endLevel: true}").
    std::string Plain(const std::string& stops) {
        const std::size_t start = _i;
        int depth = 0;
        for (; _i < _s.size(); ++_i) {
            const char c = _s[_i];
            if (c == '(' || c == '{' || c == '[') ++depth;
            if (c == ')' || c == '}' || c == ']') {
                // A closing bracket at depth 0 belongs to the enclosing map or list, so it is left
                // unread for Value to consume.
                if (depth == 0) break;
                --depth;
                // Skips the stop test, so that a closing bracket just matched is kept as part of
                // the scalar.
                continue;
            }
            if (depth == 0 && stops.find(c) != std::string::npos) break;
        }
        if (depth != 0) Fail("unclosed bracket");
        return Trim(_s.substr(start, _i - start));
    }

    // Reads one value at the cursor and leaves the cursor just after it. The stops matter only for
    // a plain scalar, which may come out empty, as in "{a: }".
    TextValue Value(const std::string& stops) {
        // Bounds the recursion, so deeply nested input ends in an error instead of exhausting the
        // stack. The 33rd open level fails.
        if (++_depth > 32) Fail("values are nested too deeply");
        Skip();
        TextValue v;
        v.line = _line;
        if (_i < _s.size() && _s[_i] == '{') {
            v.kind = TextValue::Kind::Map;
            ++_i;
            Skip();
            if (_i < _s.size() && _s[_i] == '}') {
                ++_i;
                // The early return must give its level back as well; otherwise sibling empty maps
                // would add up and reach the nesting limit.
                --_depth;
                return v;
            }
            while (true) {
                Skip();
                const std::size_t start = _i;
                while (_i < _s.size() && _s[_i] != ':' && _s[_i] != ',' && _s[_i] != '}') ++_i;
                // A flow key ends at its first colon and needs no space after it, so "{a:1}" is
                // accepted, unlike a key in a block. A trailing comma fails here, because the scan
                // stops at '}' before finding a colon.
                if (_i >= _s.size() || _s[_i] != ':') Fail("expected \"key: value\" in \"{...}\"");
                const std::string key = Trim(_s.substr(start, _i - start));
                if (key.empty()) Fail("empty key in \"{...}\"");
                ++_i;
                v.entries.push_back({key, Value(",")});
                Skip();
                if (_i < _s.size() && _s[_i] == ',') {
                    ++_i;
                    continue;
                }
                if (_i < _s.size() && _s[_i] == '}') {
                    ++_i;
                    break;
                }
                Fail("expected \",\" or \"}\"");
            }
        } else if (_i < _s.size() && _s[_i] == '[') {
            v.kind = TextValue::Kind::List;
            ++_i;
            Skip();
            if (_i < _s.size() && _s[_i] == ']') {
                ++_i;
                --_depth;
                return v;
            }
            while (true) {
                // A trailing comma is accepted in a list and adds an empty scalar: "[a, ]" has two
                // items.
                v.items.push_back(Value(","));
                Skip();
                if (_i < _s.size() && _s[_i] == ',') {
                    ++_i;
                    continue;
                }
                if (_i < _s.size() && _s[_i] == ']') {
                    ++_i;
                    break;
                }
                Fail("expected \",\" or \"]\"");
            }
        } else {
            v.scalar = Plain(stops);
        }
        --_depth;
        return v;
    }

    const std::string& _s;
    const std::string& _file;
    int _line;
    std::size_t _i = 0;
    int _depth = 0;
};

// Both forms are kept because '#' is ordinary content in block text, which is read from raw, while
// keys and values are read from text. A line with only a comment has empty text and so counts as
// blank.
struct Line {
    int number;
    int indent;
    std::string raw;   // without the line end
    std::string text;  // trimmed, comment removed
};

class BlockParser {
public:
    BlockParser(std::vector<Line> lines, const std::string& file) : _lines(std::move(lines)), _file(file) {}

    TextValue Parse() {
        TextValue root;
        root.kind = TextValue::Kind::Map;
        root.line = 1;
        Map(root, 0, 0);
        SkipBlank();
        if (_at < _lines.size()) throw LevelError(_file, _lines[_at].number, "unexpected indentation");
        return root;
    }

private:
    void SkipBlank() {
        while (_at < _lines.size() && _lines[_at].text.empty()) ++_at;
    }

    // Reads keys at exactly this indentation and returns at the first shallower line, leaving it
    // for the outer call. With keys at 0 and 4, a line at 2 ends the inner map and is then refused
    // by the outer one as too deep.
    void Map(TextValue& map, int indent, int depth) {
        // A nested call is made only while _at is on a line, so the index is valid whenever the
        // limit is exceeded.
        if (depth > 16) throw LevelError(_file, _lines[_at].number, "keys are nested too deeply");
        while (true) {
            SkipBlank();
            if (_at >= _lines.size()) return;
            // The reference outlives the moves of _at and the nested calls below, because _lines
            // does not change after construction.
            const Line& line = _lines[_at];
            if (line.indent < indent) return;
            if (line.indent > indent) throw LevelError(_file, line.number, "unexpected indentation");
            const std::size_t colon = KeyColon(line.text);
            if (colon == std::string::npos) throw LevelError(_file, line.number, "expected \"key: value\"");
            const std::string key = Trim(line.text.substr(0, colon));
            if (key.empty()) throw LevelError(_file, line.number, "empty key");
            const std::string rest = Trim(line.text.substr(colon + 1));
            // Moves on before the value is read, since Block and the nested Map both start at the
            // line after the key.
            ++_at;
            TextValue value;
            value.line = line.number;
            if (rest == "|") {
                value.scalar = Block(line.indent, line.number);
            } else if (rest.empty()) {
                // Blank and comment lines are passed first so that their indentation cannot decide
                // whether a nested map follows. When the next line is not deeper, the key keeps an
                // empty scalar.
                SkipBlank();
                if (_at < _lines.size() && _lines[_at].indent > line.indent) {
                    value.kind = TextValue::Kind::Map;
                    Map(value, _lines[_at].indent, depth + 1);
                }
            } else if (rest[0] == '{' || rest[0] == '[') {
                value = ParseFlowValue(rest, _file, line.number);
            } else {
                value.scalar = rest;  // a plain value runs to the line end, commas included
            }
            map.entries.push_back({key, std::move(value)});
        }
    }

    // Lines indented deeper than the key, with the first line's indentation removed; each ends with a line break.
    std::string Block(int keyIndent, int keyLine) {
        std::string out;
        int base = -1;
        while (_at < _lines.size()) {
            const Line& line = _lines[_at];
            // Blank lines are dropped from the text, even between two lines of content, and do not
            // end the block.
            if (Trim(line.raw).empty()) {
                ++_at;
                continue;
            }
            if (line.indent <= keyIndent) break;
            if (base < 0) base = line.indent;
            // With the key at 0 and a first line at 4, a line at 2 is still inside the block but
            // has no defined place in it.
            if (line.indent < base) throw LevelError(_file, line.number, "block text line is indented less than the first");
            // Trim also removes spaces beyond the base, so a line indented deeper than the first
            // comes out flush with it.
            out += Trim(line.raw.substr(static_cast<std::size_t>(base))) + "\n";
            ++_at;
        }
        if (base < 0) throw LevelError(_file, keyLine, "\"|\" is followed by no indented text");
        return out;
    }

    std::vector<Line> _lines;
    const std::string& _file;
    std::size_t _at = 0;
};

}  // namespace

TextValue ParseFlowValue(const std::string& text, const std::string& file, int line) {
    return FlowParser(text, file, line).ParseAll();
}

TextValue ParseLevelText(const std::string& text, const std::string& file) {
    std::vector<Line> lines;
    std::size_t start = 0;
    int number = 1;
    // The test allows start to equal the size, so empty text and text ending in a line break give
    // one last blank line, which the parser passes over. Empty text therefore becomes an empty
    // map.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        // Files with CRLF line ends are read the same way as those with LF.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Tested on the raw line, so a tab is refused in comments and block text too.
        if (raw.find('\t') != std::string::npos) throw LevelError(file, number, "tabs are not allowed; indent with spaces");
        lines.push_back({number, Indent(raw), raw, Trim(StripComment(raw))});
        if (end == text.size()) break;
        start = end + 1;
        ++number;
    }
    return BlockParser(std::move(lines), file).Parse();
}

}  // namespace tako::levelc
