#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tako {

using PrefsValue = std::variant<int, float, std::string>;
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;

// The text format of "preferences.kv".
//
//   tako-prefs 1
//   i <key>=<decimal int>
//   f <key>=<float, shortest form that reads back exactly; "inf", "-inf", "nan">
//   s <key>=<text>
//
// One entry per line, each line ended by LF, entries sorted by key. Keys and texts are escaped so that any
// byte sequence round-trips: "\\" for '\', "\=" for '=', "\n", "\r", "\t", and "\xHH" (two lowercase hex
// digits) for every other byte below 0x20 and for 0x7F. Nothing else is escaped, so UTF-8 text stays
// readable. A file that breaks any rule, repeats a key or exceeds a limit is rejected as a whole.
class PrefsFormat {
public:
    static constexpr std::string_view Header = "tako-prefs 1";
    static constexpr std::size_t MaxKeyBytes = 1024;
    static constexpr std::size_t MaxTextBytes = 64 * 1024;
    static constexpr std::size_t MaxEntries = 4096;
    // Worst case of an escaped line (every byte as \xHH) plus its tag, '=' and LF.
    static constexpr std::size_t MaxLineBytes = 4 * (MaxKeyBytes + MaxTextBytes) + 8;
    static constexpr std::size_t MaxFileBytes = 8u << 20;

    struct ParseResult {
        bool ok = false;
        PrefsMap values;
        std::string error;  // what is wrong and on which line, when !ok
    };

    static ParseResult Parse(std::string_view text);
    static std::string Serialize(const PrefsMap& values);
    // One entry's line, LF included: Serialize is the header line followed by these in key order.
    static std::string Entry(std::string_view key, const PrefsValue& value);

    static std::string Escape(std::string_view raw);
    // Appends the unescaped form of `escaped` to `out`; false on a malformed escape or a raw '='.
    static bool Unescape(std::string_view escaped, std::string& out);
};

}  // namespace tako
