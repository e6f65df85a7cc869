/*
 * Turns a map of preferences into text and back, keeping no state between calls. Serialize writes
 * the header and then one Entry per value, with Escape applied to keys and texts. Parse cuts the
 * text at line feeds, splits each entry at its first unescaped '=' and passes the halves to
 * Unescape or a number parser. Both cuts are unambiguous because Escape leaves no raw line feed or
 * '=' in its output. Parse stops at the first error and then returns no values.
 */
#include "platform/io/PrefsFormat.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tako {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Uppercase digits give -1, so "\x1f" is read and "\x1F" is refused.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// from_chars skips no spaces, takes no leading '+' and ignores the locale. It stops quietly at the
// first foreign character, so the test against `end` is what refuses "12a"; a number outside the
// range of int comes back through `ec`.
bool ParseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParseFloat(std::string_view text, float& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::string FormatFloat(float value) {
    // to_chars may add a sign or a suffix to a NaN depending on the library; one fixed spelling
    // keeps the file the same everywhere, at the cost of the NaN's sign and payload.
    if (std::isnan(value)) return "nan";
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // 64 bytes always hold the shortest form of a float
    return std::string(buffer, ptr);
}

// Finds the first '=' that is not escaped.
std::size_t FindSeparator(std::string_view body) {
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\\') {
            // Steps over the escaped byte, whatever it is. In "a\=b=1" the '=' at index 2 is
            // passed and 4 is returned.
            ++i;
            continue;
        }
        if (body[i] == '=') return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string PrefsFormat::Escape(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (const char c : raw) {
        // char may be signed, which would make UTF-8 bytes from 0x80 up negative and send them
        // into the control-byte branch below.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '=': out += "\\="; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    out += "\\x";
                    // High digit first: byte 0x1F gives '1' and 'f'.
                    out += HexDigits[byte >> 4];
                    out += HexDigits[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// Works in one pass and appends as it goes, so on failure `out` may already hold the part before
// the error.
bool PrefsFormat::Unescape(std::string_view escaped, std::string& out) {
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        const auto byte = static_cast<unsigned char>(c);
        // Escape never emits these bytes bare, so finding one means the text was not written by
        // it.
        if (c == '=' || byte < 0x20 || byte == 0x7F) return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        // Moves on to the letter after the backslash; a backslash at the very end has none.
        if (++i >= escaped.size()) return false;
        switch (escaped[i]) {
            case '\\': out += '\\'; break;
            case '=': out += '='; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x': {
                // `i` stands on the 'x', so both digits must exist at i + 1 and i + 2. For "\x1f"
                // that is 3 < 4, and the byte becomes 1 * 16 + 15 = 31.
                if (i + 2 >= escaped.size()) return false;
                const int high = HexValue(escaped[i + 1]);
                const int low = HexValue(escaped[i + 2]);
                if (high < 0 || low < 0) return false;
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default: return false;
        }
    }
    return true;
}

std::string PrefsFormat::Entry(std::string_view key, const PrefsValue& value) {
    std::string line;
    if (const int* i = std::get_if<int>(&value)) {
        line = "i " + Escape(key) + "=" + std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
        line = "f " + Escape(key) + "=" + FormatFloat(*f);
    } else {
        line = "s " + Escape(key) + "=" + Escape(std::get<std::string>(value));
    }
    line += '\n';
    return line;
}

// The map's order makes equal maps give identical text. No limit is checked here: a map with more
// than MaxEntries values still serializes, but Parse refuses the result.
std::string PrefsFormat::Serialize(const PrefsMap& values) {
    std::string text(Header);
    text += '\n';
    for (const auto& [key, value] : values) text += Entry(key, value);
    return text;
}

PrefsFormat::ParseResult PrefsFormat::Parse(std::string_view text) {
    ParseResult result;
    auto fail = [&](std::size_t line, const std::string& what) {
        result.ok = false;
        result.values.clear();
        result.error = line > 0 ? "line " + std::to_string(line) + ": " + what : what;
        return result;
    };

    if (text.size() > MaxFileBytes)
        return fail(0, "file too large (" + std::to_string(text.size()) + " bytes, limit " +
                           std::to_string(MaxFileBytes) + ")");
    // A file cut off in the middle of a line is caught here.
    if (text.empty() || text.back() != '\n') return fail(0, "file does not end with a line break");

    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);  // never npos: the text ends with '\n'
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.size() > MaxLineBytes)
            return fail(lineNumber, "line too long (" + std::to_string(line.size()) + " bytes, limit " +
                                        std::to_string(MaxLineBytes) + ")");
        if (lineNumber == 1) {
            // The match is exact, so a carriage return before the line feed is refused too.
            if (line != Header) return fail(1, "missing header \"" + std::string(Header) + "\"");
            continue;
        }
        // The shortest entry is a tag, a space and '=', as in "s =", which stores an empty text
        // under an empty key.
        if (line.size() < 3 || line[1] != ' ') return fail(lineNumber, "malformed entry");
        const char tag = line[0];
        const std::string_view body = line.substr(2);
        const std::size_t separator = FindSeparator(body);
        if (separator == std::string_view::npos) return fail(lineNumber, "entry without '='");

        std::string key;
        if (!Unescape(body.substr(0, separator), key)) return fail(lineNumber, "malformed key");
        // The limit counts unescaped bytes: a key of 1024 control bytes takes 4096 in the file and
        // still passes.
        if (key.size() > MaxKeyBytes) return fail(lineNumber, "key too long");
        const std::string_view rawValue = body.substr(separator + 1);

        PrefsValue value;
        if (tag == 'i') {
            int number = 0;
            // The key is escaped again so that its control bytes cannot break up the message.
            if (!ParseInt(rawValue, number)) return fail(lineNumber, "bad integer for key \"" + Escape(key) + "\"");
            value = number;
        } else if (tag == 'f') {
            float number = 0;
            if (!ParseFloat(rawValue, number)) return fail(lineNumber, "bad float for key \"" + Escape(key) + "\"");
            value = number;
        } else if (tag == 's') {
            std::string textValue;
            if (!Unescape(rawValue, textValue)) return fail(lineNumber, "malformed text for key \"" + Escape(key) + "\"");
            if (textValue.size() > MaxTextBytes) return fail(lineNumber, "text too long for key \"" + Escape(key) + "\"");
            value = std::move(textValue);
        } else {
            return fail(lineNumber, std::string("unknown entry type '") + Escape(std::string_view(&tag, 1)) + "'");
        }
        // Tested before inserting, so exactly MaxEntries entries are accepted and the next one
        // fails.
        if (result.values.size() >= MaxEntries) return fail(lineNumber, "too many entries (limit " + std::to_string(MaxEntries) + ")");
        // emplace leaves an existing key's value alone and reports false, which turns a repeated
        // key into an error.
        if (!result.values.emplace(std::move(key), std::move(value)).second)
            return fail(lineNumber, "key repeated");
    }
    if (lineNumber == 0) return fail(0, "empty file");
    result.ok = true;
    return result;
}

}  // namespace tako
