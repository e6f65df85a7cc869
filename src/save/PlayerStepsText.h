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
    static std::string Flatten(const CustomSerializableIntDictionary& table);

    // The entries of a text, in order. Each piece between dots is split at its first "-": the key before it,
    // the value after it as a decimal 32-bit integer (a leading "-" included, so negative values read back).
    // A piece without "-" or with a value that is not such an integer is skipped with a warning.
    static std::vector<std::pair<std::string, std::int32_t>> Parse(std::string_view text);
};

}  // namespace tako::Ostrel::SceneManagement
