/*
 * Stores one side's stamped variables and achievements, merges two sides, and converts a side to
 * and from text. The setters overwrite without comparing stamps; order counts only in MergeFrom,
 * which applies the newer clear first and then takes values by Outranks. IsCleared is the shared
 * test of what a clear removes, used by merging and parsing. Serialise and Parse must change
 * together, since Parse is strict about the tags, field counts and closing tally.
 */
#include "platform/services/CloudVariables.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "platform/io/PrefsFormat.h"

namespace tako {

namespace {

constexpr std::string_view HeaderPrefix = "tako-cloud ";
constexpr int FormatVersion = 2;

// Decides which of two values with the same stamp stays, the same way on both sides of a merge.
bool Outranks(const CloudValue& a, const CloudValue& b) {
    // Stamp 7 beats stamp 5 whatever the values; with equal stamps, text beats an integer, 9 beats
    // 4 and "b" beats "a". Identical values outrank neither way, so merging the same data again
    // changes nothing.
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    if (a.type != b.type) return a.type == CloudValue::Type::String;
    return a.type == CloudValue::Type::Int ? a.intValue > b.intValue : a.text > b.text;
}

// A value that a clear at `clearedAt` removes: one actually written (stamp above 0) at or before it. Defaults
// created by reads stay: they stand for "never written" on every side.
bool IsCleared(const CloudValue& value, std::int64_t clearedAt) { return value.stamp > 0 && value.stamp <= clearedAt; }

// Accepts the whole text or nothing: from_chars stops at the first character it cannot use, so
// "12x" fails the end check, and a number too large for Int fails by the error code.
template <typename Int>
std::optional<Int> ParseInteger(std::string_view text) {
    Int value{};
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Zero is allowed because defaults created by reads are saved with it.
std::optional<std::int64_t> ParseStamp(std::string_view text) {
    const auto stamp = ParseInteger<std::int64_t>(text);
    return stamp && *stamp >= 0 ? stamp : std::nullopt;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    if (!PrefsFormat::Unescape(text, out)) return std::nullopt;
    return out;
}

// Device ids name files: letters, digits, '-' and '_' only.
bool IsDeviceId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (const char c : id) {
        const bool ok =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Gives one field more than there are tabs, so fields[0] exists even for a blank line. Empty
// fields are kept, so a variable with an empty text still has four. The views point into the
// caller's text.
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

// The pointer refers into the map and must not be used once a clear or merge removes the entry.
const CloudValue* CloudVariables::Find(const std::string& key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

int CloudVariables::GetInt(const std::string& key, int defaultValue) {
    // try_emplace leaves an existing entry untouched, so the default is stored only for a missing
    // key.
    const auto [it, created] = _values.try_emplace(key, CloudValue{CloudValue::Type::Int, defaultValue, {}, 0});
    return it->second.type == CloudValue::Type::Int ? it->second.intValue : defaultValue;
}

std::string CloudVariables::GetString(const std::string& key, const std::string& defaultValue) {
    const auto [it, created] = _values.try_emplace(key, CloudValue{CloudValue::Type::String, 0, defaultValue, 0});
    return it->second.type == CloudValue::Type::String ? it->second.text : defaultValue;
}

void CloudVariables::SetInt(const std::string& key, int value, std::int64_t stamp) {
    _values[key] = CloudValue{CloudValue::Type::Int, value, {}, stamp};
}

void CloudVariables::SetString(const std::string& key, const std::string& value, std::int64_t stamp) {
    _values[key] = CloudValue{CloudValue::Type::String, 0, value, stamp};
}

bool CloudVariables::IsUnlocked(const std::string& id) const { return _achievements.count(id) != 0; }

// An id already present keeps its stamp; only MergeFrom can move it to an earlier one.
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
    // The clear comes before the values so that the loop tests against the later of both clears.
    // If theirs is 50, our value stamped 40 is dropped first, and their value stamped 60 is then
    // taken.
    if (other._clearedAt > _clearedAt) {
        _clearedAt = other._clearedAt;
        DropClearedValues();
        changed = true;
    }
    for (const auto& [key, theirs] : other._values) {
        // Without this test a value we cleared would look missing and be added back.
        if (IsCleared(theirs, _clearedAt)) continue;
        const auto it = _values.find(key);
        if (it == _values.end()) {
            _values.emplace(key, theirs);
            changed = true;
        } else if (Outranks(theirs, it->second)) {
            changed = changed || !(it->second == theirs);
            it->second = theirs;
        }
    }
    for (const auto& [id, stamp] : other._achievements) {
        const auto [it, added] = _achievements.try_emplace(id, stamp);
        if (!added && stamp < it->second) {
            it->second = stamp;  // keep the first unlock time
            changed = true;
        }
        changed = changed || added;
    }
    return changed;
}

void CloudVariables::DropClearedValues() {
    std::erase_if(_values, [this](const auto& entry) { return IsCleared(entry.second, _clearedAt); });
}

// _clearedAt is left alone, which is why a merge can restore the values.
void CloudVariables::ClearVariables() { _values.clear(); }

void CloudVariables::ClearVariablesAt(std::int64_t stamp) {
    _values.clear();
    // The clear never moves back: with 80 recorded, a call with 50 keeps 80.
    _clearedAt = std::max(_clearedAt, stamp);
}

std::int64_t CloudVariables::MaxStamp() const {
    // Starting from the clear keeps its stamp counted when no variable is left; with nothing
    // stored the result is 0.
    std::int64_t stamp = _clearedAt;
    for (const auto& [key, value] : _values) stamp = std::max(stamp, value.stamp);
    for (const auto& [id, unlocked] : _achievements) stamp = std::max(stamp, unlocked);
    return stamp;
}

std::string CloudVariables::Serialise() const {
    std::string out(HeaderPrefix);
    out += std::to_string(FormatVersion);
    out += '\n';
    std::size_t lines = 0;
    // Counts entry lines only; the header and the end line bypass it. A device, a clear and one
    // variable give a tally of 3.
    auto line = [&](std::string_view text) {
        out += text;
        out += '\n';
        ++lines;
    };
    if (!_device.empty()) line("d\t" + _device);
    if (_clearedAt > 0) line("c\t" + std::to_string(_clearedAt));
    for (const auto& [key, value] : _values) {
        const bool isInt = value.type == CloudValue::Type::Int;
        // Parse splits on raw line breaks and tabs, so names and texts are escaped before they are
        // joined.
        line(std::string(isInt ? "i\t" : "s\t") + std::to_string(value.stamp) + '\t' + PrefsFormat::Escape(key) + '\t' +
             (isInt ? std::to_string(value.intValue) : PrefsFormat::Escape(value.text)));
    }
    for (const auto& [id, stamp] : _achievements) line("a\t" + std::to_string(stamp) + '\t' + PrefsFormat::Escape(id));
    out += "end\t" + std::to_string(lines) + '\n';
    return out;
}

CloudVariables::ParseResult CloudVariables::Parse(std::string_view text) {
    ParseResult result;
    // Drops the entries read so far, so a damaged file yields no partial contents. Line number 0
    // means the fault concerns the whole file.
    auto fail = [&](std::size_t lineNumber, const std::string& what) {
        result.status = ParseStatus::Damaged;
        result.variables = {};
        result.error = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + what : what;
        return result;
    };

    const std::vector<std::string_view> lines = [&] {
        std::vector<std::string_view> split;
        std::size_t start = 0;
        // A final line break adds no empty line, so the last element is the end line in version 2.
        // Blank lines in between are kept, which keeps reported line numbers right.
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            split.push_back(line);
            start = end + 1;
        }
        return split;
    }();
    if (lines.empty() || !lines[0].starts_with(HeaderPrefix)) return fail(0, "not a cloud file (no header)");
    const auto version = ParseInteger<int>(lines[0].substr(HeaderPrefix.size()));
    if (!version || *version < 1) return fail(1, "malformed header");
    // Checked before any entry is read, since a later version may use lines this parser would call
    // damaged.
    if (*version > FormatVersion) {
        result.status = ParseStatus::Newer;
        result.error = "format version " + std::to_string(*version) + " is newer than this game's";
        return result;
    }

    // Version 2 ends with "end <TAB> n", n the number of entry lines: a file cut short at any point fails.
    std::size_t last = lines.size();
    if (*version >= 2) {
        // A file that lost only its final line break would still have a matching count, so the
        // break is checked by itself.
        if (text.back() != '\n') return fail(0, "cut short (no line break at the end)");
        const std::vector<std::string_view> end = SplitTabs(lines.back());
        const auto count = end.size() == 2 && end[0] == "end" ? ParseInteger<std::size_t>(end[1]) : std::nullopt;
        if (!count) return fail(lines.size(), "cut short (no end line)");
        last = lines.size() - 1;
        // With 3 entries, lines has 5 elements (header and end line included), last is 4 and the
        // count must be 3.
        if (*count != last - 1) {
            return fail(lines.size(), "end line counts " + std::to_string(*count) + " entries, the file has " +
                                          std::to_string(last - 1));
        }
    }

    std::set<std::string> seenKeys;
    bool seenDevice = false;
    bool seenClear = false;
    for (std::size_t index = 1; index < last; ++index) {
        const std::size_t lineNumber = index + 1;
        const std::string_view line = lines[index];
        if (line.empty() && *version == 1) continue;
        const std::vector<std::string_view> fields = SplitTabs(line);
        const std::string_view tag = fields[0];
        // A second device line, or one in version 1, falls through to "malformed entry"; the clear
        // line below works the same way.
        if (*version >= 2 && tag == "d" && fields.size() == 2 && !seenDevice) {
            if (!IsDeviceId(fields[1])) return fail(lineNumber, "malformed device id");
            result.variables._device = fields[1];
            seenDevice = true;
            continue;
        }
        if (*version >= 2 && tag == "c" && fields.size() == 2 && !seenClear) {
            const auto stamp = ParseStamp(fields[1]);
            if (!stamp) return fail(lineNumber, "malformed clear stamp");
            result.variables._clearedAt = *stamp;
            seenClear = true;
            continue;
        }
        const bool isValue = (tag == "i" || tag == "s") && fields.size() == 4;
        const bool isAchievement = tag == "a" && fields.size() == 3;
        if (!isValue && !isAchievement) return fail(lineNumber, "malformed entry");
        const auto stamp = ParseStamp(fields[1]);
        if (!stamp) return fail(lineNumber, "malformed stamp");
        const auto key = Unescape(fields[2]);
        if (!key) return fail(lineNumber, "malformed name");
        if (isAchievement) {
            if (!result.variables.Unlock(*key, *stamp)) return fail(lineNumber, "achievement repeated");
            continue;
        }
        // One set covers both types, so a name stored as an integer and again as a text is a
        // repeat. The setters would overwrite silently.
        if (!seenKeys.insert(*key).second) return fail(lineNumber, "variable repeated");
        if (tag == "i") {
            const auto value = ParseInteger<int>(fields[3]);
            if (!value) return fail(lineNumber, "malformed integer");
            result.variables.SetInt(*key, *value, *stamp);
        } else {
            const auto value = Unescape(fields[3]);
            if (!value) return fail(lineNumber, "malformed text");
            result.variables.SetString(*key, *value, *stamp);
        }
    }
    // A file holds what a clear left; anything at or before its own clear is broken.
    for (const auto& [key, value] : result.variables._values) {
        // Tested after the loop because the clear line is accepted even after the variables it
        // applies to.
        if (IsCleared(value, result.variables._clearedAt)) return fail(0, "variable " + key + " older than the clear");
    }
    result.status = ParseStatus::Ok;
    return result;
}

}  // namespace tako
