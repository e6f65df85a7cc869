/*
 * Writes a record as compact JSON by appending to one string, and reads it back through the JSON
 * library's parsed tree. Writing follows a fixed member order, while reading looks members up by
 * name, so their order in the text does not matter and unknown ones are ignored. The reading
 * helpers check the JSON type before they convert, and receive the path of the value, such as
 * "FloatDictionary._values[2]", for the error message. Problems with the content are reported as
 * SaveFormatError.
 */
#include "save/SavedDataJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "save/SaveFormatError.h"

namespace tako::Ostrel::SceneManagement {

namespace {

// Numbers with a fractional part or exponent are read straight into a float (one correct rounding).
using SaveJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// JSON has no number form for these three values, so they are written as strings, and ReadFloat
// accepts exactly these spellings.
constexpr std::string_view NaNText = "NaN";
constexpr std::string_view InfinityText = "Infinity";
constexpr std::string_view NegativeInfinityText = "-Infinity";

// ------------------------------------------------------------------------------------------------- write

void AppendString(std::string& out, const std::string& text) {
    try {
        // dump adds the quotes and escapes, and throws when the text is not valid UTF-8.
        out += SaveJson(text).dump();
    } catch (const SaveJson::exception&) {
        throw SaveFormatError("text is not valid UTF-8");
    }
}

void AppendValue(std::string& out, std::int32_t value) { out += std::to_string(value); }
void AppendValue(std::string& out, bool value) { out += value ? "true" : "false"; }
void AppendValue(std::string& out, const std::string& value) { AppendString(out, value); }

void AppendValue(std::string& out, float value) {
    if (std::isnan(value)) {
        out += '"';
        out += NaNText;
        out += '"';
    } else if (std::isinf(value)) {
        out += '"';
        out += value > 0 ? InfinityText : NegativeInfinityText;
        out += '"';
    } else if (value == 0.0f && std::signbit(value)) {
        out += "-0.0";  // "-0" would read back as the integer 0
    } else {
        char buffer[32];
        // Gives the shortest digits that read back as the same float, independent of the locale:
        // 0.1f becomes "0.1". A whole number loses its fraction, so 5.0f becomes "5", which the
        // parser takes for an integer; ReadFloat allows for that. The shortest form is well under
        // 32 characters.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    }
}

// The coordinates go through the float overload, so special values work here too:
// {"x":1,"y":0.5,"z":"NaN"}.
void AppendValue(std::string& out, const Vec3& value) {
    out += "{\"x\":";
    AppendValue(out, value.x);
    out += ",\"y\":";
    AppendValue(out, value.y);
    out += ",\"z\":";
    AppendValue(out, value.z);
    out += '}';
}

template <class Table>
void AppendTable(std::string& out, std::string_view name, const Table& table) {
    // The leading comma relies on members already written before the table. An empty table still
    // gets both lists: "_keys":[] and "_values":[].
    out += ",\"";
    out += name;
    out += "\":{\"_keys\":[";
    bool first = true;
    for (const std::string& key : table.GetKeys()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
    }
    out += "],\"_values\":[";
    first = true;
    for (const auto& value : table.GetValues()) {
        if (!first) out += ',';
        first = false;
        // Selects the overload by the table's value type, even where the container hands out a
        // proxy, as vector<bool> may.
        AppendValue(out, static_cast<typename Table::ValueType>(value));
    }
    out += "]}";
}

// -------------------------------------------------------------------------------------------------- read

struct TooDeep {};

std::int32_t ReadInt(const SaveJson& value, const std::string& where) {
    // The parser stores numbers without a minus sign as unsigned, and is_number_integer is true
    // for those too, so the unsigned case comes first. 2147483648 fails the range test and 3.0 is
    // a float; both end at the throw.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return static_cast<std::int32_t>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(number);
    }
    throw SaveFormatError(where + " is not a 32-bit integer");
}

float ReadFloat(const SaveJson& value, const std::string& where) {
    if (value.is_number_float()) return value.get<float>();
    // Whole numbers are valid floats here because the writer drops an empty fraction. Unsigned
    // comes before signed, since a number above the signed 64-bit range would be misread by the
    // signed branch.
    if (value.is_number_unsigned()) return static_cast<float>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<float>(value.get<std::int64_t>());
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == NaNText) return std::numeric_limits<float>::quiet_NaN();
        if (text == InfinityText) return std::numeric_limits<float>::infinity();
        if (text == NegativeInfinityText) return -std::numeric_limits<float>::infinity();
    }
    throw SaveFormatError(where + " is not a number");
}

bool ReadBool(const SaveJson& value, const std::string& where) {
    if (!value.is_boolean()) throw SaveFormatError(where + " is not true or false");
    return value.get<bool>();
}

std::string ReadString(const SaveJson& value, const std::string& where) {
    if (!value.is_string()) throw SaveFormatError(where + " is not a string");
    return value.get<std::string>();
}

Vec3 ReadVec3(const SaveJson& value, const std::string& where) {
    if (!value.is_object()) throw SaveFormatError(where + " is not an object");
    Vec3 result;
    // A missing coordinate is no error; it keeps the value that a newly made Vec3 has.
    if (const auto x = value.find("x"); x != value.end()) result.x = ReadFloat(*x, where + ".x");
    if (const auto y = value.find("y"); y != value.end()) result.y = ReadFloat(*y, where + ".y");
    if (const auto z = value.find("z"); z != value.end()) result.z = ReadFloat(*z, where + ".z");
    return result;
}

const SaveJson* FindArray(const SaveJson& object, const char* member, const std::string& where) {
    const auto found = object.find(member);
    // Null stands for an absent member, which ReadTable treats as an empty list; a member of
    // another type is an error.
    if (found == object.end()) return nullptr;
    if (!found->is_array()) throw SaveFormatError(where + "." + member + " is not an array");
    // The pointer refers into the parsed record and is valid only while that exists; FromJson
    // keeps it until it returns.
    return &*found;
}

template <class Table, class ReadFn>
void ReadTable(const SaveJson& record, const char* name, Table& table, ReadFn read) {
    const auto found = record.find(name);
    // A record without this table is accepted, and the table stays as it was constructed.
    if (found == record.end()) return;
    const std::string where = name;
    if (!found->is_object()) throw SaveFormatError(where + " is not an object");
    std::vector<std::string> keys;
    std::vector<typename Table::ValueType> values;
    if (const SaveJson* array = FindArray(*found, "_keys", where)) {
        keys.reserve(array->size());
        for (std::size_t i = 0; i < array->size(); ++i)
            keys.push_back(ReadString((*array)[i], where + "._keys[" + std::to_string(i) + "]"));
    }
    if (const SaveJson* array = FindArray(*found, "_values", where)) {
        values.reserve(array->size());
        for (std::size_t i = 0; i < array->size(); ++i)
            values.push_back(read((*array)[i], where + "._values[" + std::to_string(i) + "]"));
    }
    try {
        // With two keys and no "_values" member the lengths are 2 and 0, which Assign refuses. Its
        // error becomes a format error, so that the file is set aside.
        table.Assign(std::move(keys), std::move(values));
    } catch (const std::invalid_argument& e) {
        throw SaveFormatError(where + ": " + e.what());
    }
}

SaveJson Parse(std::string_view text) {
    // The callback runs while parsing, so too deep a text is stopped before its whole tree is
    // built. TooDeep is not one of the library's exceptions and therefore gets its own handler
    // below. Returning true keeps the parsed value.
    const SaveJson::parser_callback_t limitDepth = [](int depth, SaveJson::parse_event_t, SaveJson&) {
        if (depth > SavedDataJson::MaxDepth) throw TooDeep{};
        return true;
    };
    try {
        return SaveJson::parse(text.begin(), text.end(), limitDepth);
    } catch (const SaveJson::exception& e) {
        throw SaveFormatError(std::string("not valid JSON: ") + e.what());
    } catch (const TooDeep&) {
        throw SaveFormatError("JSON nested too deeply");
    }
}

}  // namespace

std::string SavedDataJson::ToJson(const SavedData& data) {
    std::string out = "{\"Id\":";
    AppendString(out, data.Id);
    out += ",\"PersistType\":";
    // Stored as its number, so ReadWrite is written as 3 and the enumeration's values are part of
    // the file format.
    out += std::to_string(static_cast<std::int32_t>(data.PersistType));
    AppendTable(out, "IntegerDictionary", data.IntegerDictionary);
    AppendTable(out, "FloatDictionary", data.FloatDictionary);
    AppendTable(out, "BooleanDictionary", data.BooleanDictionary);
    AppendTable(out, "StringDictionary", data.StringDictionary);
    AppendTable(out, "Vector3Dictionary", data.Vector3Dictionary);
    out += '}';
    return out;
}

SavedData SavedDataJson::FromJson(std::string_view text) {
    const SaveJson record = Parse(text);
    if (!record.is_object()) throw SaveFormatError("the text is not a JSON object");
    // Starts with an empty id, which the test at the end relies on. PersistType starts as
    // ReadWrite and stays so if the text does not give one.
    SavedData data("");
    if (const auto id = record.find("Id"); id != record.end()) data.Id = ReadString(*id, "Id");
    if (const auto type = record.find("PersistType"); type != record.end())
        data.PersistType = static_cast<SavedData::PersistenceType>(ReadInt(*type, "PersistType"));
    // The function passed last fixes which JSON type the values may have; a single wrong value
    // rejects the whole record.
    ReadTable(record, "IntegerDictionary", data.IntegerDictionary, ReadInt);
    ReadTable(record, "FloatDictionary", data.FloatDictionary, ReadFloat);
    ReadTable(record, "BooleanDictionary", data.BooleanDictionary, ReadBool);
    ReadTable(record, "StringDictionary", data.StringDictionary, ReadString);
    ReadTable(record, "Vector3Dictionary", data.Vector3Dictionary, ReadVec3);
    // Catches a missing "Id" member as well as one with an empty string.
    if (data.Id.empty()) throw SaveFormatError("the record has no id");
    return data;
}

}  // namespace tako::Ostrel::SceneManagement
