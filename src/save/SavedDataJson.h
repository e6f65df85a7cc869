#pragma once

#include <string>
#include <string_view>

#include "save/SavedData.h"

namespace tako::Ostrel::SceneManagement {

// The JSON form of a record: one compact object (no whitespace) with the members in field order:
//   {"Id":"PlayerData","PersistType":3,"IntegerDictionary":{"_keys":["0"],"_values":[0]},...}
// Vector3 values are objects {"x":..,"y":..,"z":..}.
//
// Floats are written in the shortest form that reads back to the same float ("0.1", "1e-45", "-0.0").
// JSON has no NaN or infinity; they are written as the strings "NaN", "Infinity" and "-Infinity" and read
// back as such (a NaN comes back as the quiet NaN, without its payload).
class SavedDataJson {
public:
    // Throws SaveFormatError when a text is not valid UTF-8.
    static std::string ToJson(const SavedData& data);

    // Members missing from the text keep the values of a new record; unknown members are ignored. The id is
    // the one inside the text and must not be empty. Throws SaveFormatError for text that is not JSON, nests
    // deeper than a record does, or has the wrong shape (a member of the wrong type, tables whose key and
    // value lists differ in length, a repeated key, an integer outside 32 bits).
    static SavedData FromJson(std::string_view text);

    static constexpr int MaxDepth = 8;
};

}  // namespace tako::Ostrel::SceneManagement
