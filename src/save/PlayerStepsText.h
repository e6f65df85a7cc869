#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "save/CustomSerializableDictionary.h"

namespace tako::Ostrel::SceneManagement {

// The cloud text of the player's per-level records: the integer table flattened in key order as
// key "-" value, entries joined by "." ("0-0.12-7.12Player-9"); an empty table gives "".
class PlayerStepsText {
public:
    using Entries = std::vector<std::pair<std::string, std::int32_t>>;

    static std::string Flatten(const CustomSerializableIntDictionary& table);

    // A text read piece by piece: the entries in order, and the pieces that are none.
    struct Reading {
        Entries entries;
        std::vector<std::string> unreadable;
    };
    // Each piece between dots is split at its first "-": the key before it, the value after it as a decimal
    // 32-bit integer (a leading "-" included, so negative values read back). A piece without "-" or with a
    // value that is not such an integer is unreadable. Nothing is logged.
    static Reading Read(std::string_view text);
    // The readable entries of a text, in order; each unreadable piece is skipped with a warning.
    static Entries Parse(std::string_view text);
};

}  // namespace tako::Ostrel::SceneManagement
