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

    bool operator==(const CloudValue&) const = default;
};

// The cloud variables and unlocked achievements of one account, as one side holds them (this device, or one
// device's file in the cloud folder). Merging is latest-write-wins per variable: the value with the greater
// stamp wins; equal stamps with different values are settled by the value itself, so every side ends up with
// the same result whatever the order of merges. Achievements merge as a union. A clear (DeleteAll while
// signed in) is itself a stamped write: it removes every variable written at or before its stamp, on every
// side it reaches, so an older value that another device still holds cannot come back.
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

    // Takes every variable of `other` that is newer than ours, its clear and its achievements; true if
    // anything changed.
    bool MergeFrom(const CloudVariables& other);

    // Removes every variable here only (achievements stay); a later merge brings the others' values back.
    void ClearVariables();
    // Removes every variable and records the clear at `stamp`, so that merges drop older values everywhere.
    void ClearVariablesAt(std::int64_t stamp);
    std::int64_t ClearedAt() const { return _clearedAt; }

    // The greatest stamp of any variable, achievement or clear.
    std::int64_t MaxStamp() const;

    // The device that writes this side (kept in files, never merged): letters, digits, '-' and '_', at most
    // 64; a file with any other id is damaged.
    const std::string& Device() const { return _device; }
    void SetDevice(std::string device) { _device = std::move(device); }

    const std::map<std::string, CloudValue>& Values() const { return _values; }
    bool operator==(const CloudVariables&) const = default;

    // The file form (format in docs/architecture.md, "Cloud folder"). Serialise writes version 2; Parse also
    // reads version 1, which had no device, clear or end line.
    std::string Serialise() const;
    enum class ParseStatus {
        Ok,
        Damaged,  // not a cloud file, or broken anywhere (cut short, a bad or repeated line): use none of it
        Newer,    // written by a later version of the game: leave it alone
    };
    struct ParseResult;
    static ParseResult Parse(std::string_view text);

private:
    void DropClearedValues();

    std::map<std::string, CloudValue> _values;
    std::map<std::string, std::int64_t> _achievements;
    std::int64_t _clearedAt = 0;
    std::string _device;
};

struct CloudVariables::ParseResult {
    ParseStatus status = ParseStatus::Damaged;
    CloudVariables variables;  // empty unless Ok
    std::string error;         // what is wrong and on which line, unless Ok
};

}  // namespace tako
