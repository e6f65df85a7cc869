#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tako {

// One cloud variable: an integer or a text, with the stamp of the write that set it. A variable created by a
// read (its default) has stamp 0, so it never outranks a value that was actually written anywhere.
struct CloudValue {
    enum class Type { Int, String };

    Type type = Type::Int;
    int intValue = 0;
    std::string text;
    std::int64_t stamp = 0;

    bool SameValue(const CloudValue& other) const {
        return type == other.type && (type == Type::Int ? intValue == other.intValue : text == other.text);
    }
    bool operator==(const CloudValue&) const = default;
};

// The cloud variables and unlocked achievements of one account, on one side (this device or the remote
// store). Merging is latest-write-wins per variable: the value with the greater stamp wins; equal stamps with
// different values are settled by the value itself, so both sides of a merge end up with the same result.
// Achievements merge as a union.
class CloudVariables {
public:
    const CloudValue* Find(const std::string& key) const;

    // Reading a missing variable creates it with the default (stamp 0). A variable of the other type gives the
    // default and is left unchanged.
    int GetInt(const std::string& key, int defaultValue);
    std::string GetString(const std::string& key, const std::string& defaultValue);
    void SetInt(const std::string& key, int value, std::int64_t stamp);
    void SetString(const std::string& key, const std::string& value, std::int64_t stamp);

    bool IsUnlocked(const std::string& id) const;
    // False when it was unlocked already.
    bool Unlock(const std::string& id, std::int64_t stamp);
    std::vector<std::string> Unlocked() const;

    // Takes every variable of `other` that is newer than ours, and its achievements; true if anything changed.
    bool MergeFrom(const CloudVariables& other);
    bool MergeAchievementsFrom(const CloudVariables& other);

    // Removes every variable (achievements stay).
    void ClearVariables();

    // The greatest stamp of any variable or achievement.
    std::int64_t MaxStamp() const;

    const std::map<std::string, CloudValue>& Values() const { return _values; }
    bool operator==(const CloudVariables&) const = default;

    // Text form, one entry per line: "tako-cloud 1" then "i|s <TAB> stamp <TAB> key <TAB> value" and
    // "a <TAB> stamp <TAB> id", with backslash, tab, CR and LF escaped.
    std::string Serialise() const;
    struct ParseResult;
    static ParseResult Parse(std::string_view text);

private:
    std::map<std::string, CloudValue> _values;
    std::map<std::string, std::int64_t> _achievements;
};

struct CloudVariables::ParseResult {
    CloudVariables variables;
    bool validHeader = false;
    int badLines = 0;  // lines skipped because they did not parse
};

}  // namespace tako
