/*
 * Keeps an account's variables and achievement unlock stamps in two ordered maps, merges two such
 * copies, and turns a copy into text and back. Setters overwrite without looking at stamps; only
 * merging compares them, so the latest write wins only if callers pass growing stamps. The text
 * writer and the parser share the header and the escaping rules, and a change to one needs the
 * matching change in the other.
 */
#include "platform/services/CloudVariables.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tako {

namespace {

constexpr std::string_view Header = "tako-cloud 1";

// Decides which of two values with the same stamp stays, the same way on both sides of a merge.
bool Outranks(const CloudValue& a, const CloudValue& b) {
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    // At equal stamps a text beats an integer, then the larger number or the greater text wins: 3
    // and 5, both at stamp 7, settle on 5 whichever side merges. Identical values outrank each
    // other in neither direction.
    if (a.type != b.type) return a.type == CloudValue::Type::String;
    return a.type == CloudValue::Type::Int ? a.intValue > b.intValue : a.text > b.text;
}

// Keeps raw tabs and line breaks out of keys and values, because Parse takes them as field and
// line ends. The backslash is escaped too, so that a backslash followed by a t in the text does
// not come back as a tab.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps to the character after the backslash; a backslash at the very end has nothing to
        // escape, so the whole text is refused.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

template <typename Int>
std::optional<Int> ParseInteger(std::string_view text) {
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check makes "12x" fail
    // instead of giving 12. A number too large for the type arrives as an error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Keeps empty fields, so an entry whose text is empty still splits into four fields. The views
// point into the line and are valid only as long as its text is.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

}  // namespace

const CloudValue* CloudVariables::Find(const std::string& key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

int CloudVariables::GetInt(const std::string& key, int defaultValue) {
    // try_emplace leaves an existing entry and its stamp alone, so the default only fills a gap.
    const auto [it, created] = _values.try_emplace(key, CloudValue{CloudValue::Type::Int, defaultValue, {}, 0});
    return it->second.type == CloudValue::Type::Int ? it->second.intValue : defaultValue;
}

std::string CloudVariables::GetString(const std::string& key, const std::string& defaultValue) {
    const auto [it, created] =
        _values.try_emplace(key, CloudValue{CloudValue::Type::String, 0, defaultValue, 0});
    return it->second.type == CloudValue::Type::String ? it->second.text : defaultValue;
}

void CloudVariables::SetInt(const std::string& key, int value, std::int64_t stamp) {
    _values[key] = CloudValue{CloudValue::Type::Int, value, {}, stamp};
}

void CloudVariables::SetString(const std::string& key, const std::string& value, std::int64_t stamp) {
    _values[key] = CloudValue{CloudValue::Type::String, 0, value, stamp};
}

bool CloudVariables::IsUnlocked(const std::string& id) const { return _achievements.count(id) != 0; }

// A repeated unlock keeps the stamp already stored.
bool CloudVariables::Unlock(const std::string& id, std::int64_t stamp) {
    return _achievements.try_emplace(id, stamp).second;
}

std::vector<std::string> CloudVariables::Unlocked() const {
    std::vector<std::string> ids;
    for (const auto& [id, stamp] : _achievements) ids.push_back(id);
    return ids;
}

bool CloudVariables::MergeFrom(const CloudVariables& other) {
    bool changed = false;
    for (const auto& [key, theirs] : other._values) {
        const auto it = _values.find(key);
        if (it == _values.end()) {
            // A key we lack is taken with its stamp, even a default at stamp 0.
            _values.emplace(key, theirs);
            changed = true;
        } else if (Outranks(theirs, it->second)) {
            changed = changed || !(it->second == theirs);
            it->second = theirs;
        }
    }
    // The achievements call stands first because || would skip it once a variable had changed.
    return MergeAchievementsFrom(other) || changed;
}

bool CloudVariables::MergeAchievementsFrom(const CloudVariables& other) {
    bool changed = false;
    for (const auto& [id, stamp] : other._achievements) {
        const auto [it, added] = _achievements.try_emplace(id, stamp);
        if (!added && stamp < it->second) it->second = stamp;  // keep the first unlock time
        changed = changed || added;
    }
    return changed;
}

void CloudVariables::ClearVariables() { _values.clear(); }

// Gives 0 when there are no entries, the same stamp as an unwritten default.
std::int64_t CloudVariables::MaxStamp() const {
    std::int64_t stamp = 0;
    for (const auto& [key, value] : _values) stamp = std::max(stamp, value.stamp);
    for (const auto& [id, unlocked] : _achievements) stamp = std::max(stamp, unlocked);
    return stamp;
}

std::string CloudVariables::Serialise() const {
    std::string out(Header);
    out += '\n';
    // The map iterates in key order, so equal contents give identical text.
    for (const auto& [key, value] : _values) {
        out += value.type == CloudValue::Type::Int ? "i\t" : "s\t";
        out += std::to_string(value.stamp);
        out += '\t';
        AppendEscaped(out, key);
        out += '\t';
        if (value.type == CloudValue::Type::Int) {
            out += std::to_string(value.intValue);
        } else {
            AppendEscaped(out, value.text);
        }
        out += '\n';
    }
    for (const auto& [id, stamp] : _achievements) {
        out += "a\t";
        out += std::to_string(stamp);
        out += '\t';
        AppendEscaped(out, id);
        out += '\n';
    }
    return out;
}

// Reads what Serialise writes, skipping and counting damaged lines so that one bad entry does not
// lose the others. A variable listed twice takes its last line, an achievement its first. Empty
// input leaves validHeader false.
CloudVariables::ParseResult CloudVariables::Parse(std::string_view text) {
    ParseResult result;
    bool first = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Accepts files with CR LF line ends; a CR that belongs to a value is stored escaped, so
        // it is not lost here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            first = false;
            result.validHeader = line == Header;
            // Without the exact header nothing is read, and badLines stays 0.
            if (!result.validHeader) return result;
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = SplitTabs(line);
        const auto stamp = fields.size() >= 3 ? ParseInteger<std::int64_t>(fields[1]) : std::nullopt;
        const auto key = fields.size() >= 3 ? Unescape(fields[2]) : std::nullopt;
        // The first three fields have the same layout for all entry kinds, so they are checked
        // once here.
        if (!stamp || *stamp < 0 || !key) {
            ++result.badLines;
            continue;
        }
        if (fields[0] == "i" && fields.size() == 4) {
            if (const auto value = ParseInteger<int>(fields[3])) {
                result.variables.SetInt(*key, *value, *stamp);
                continue;
            }
        } else if (fields[0] == "s" && fields.size() == 4) {
            if (const auto value = Unescape(fields[3])) {
                result.variables.SetString(*key, *value, *stamp);
                continue;
            }
        } else if (fields[0] == "a" && fields.size() == 3) {
            result.variables.Unlock(*key, *stamp);
            continue;
        }
        // Reached by an unknown kind, a wrong field count or a value that does not parse.
        ++result.badLines;
    }
    return result;
}

}  // namespace tako
