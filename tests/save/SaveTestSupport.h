/*
 * Supplies the save tests with raw file access, awkward sample data, a strict record comparison
 * and a builder for binary streams. The raw reads and writes bypass the save code, so a test can
 * plant a file or inspect one without relying on what it tests. SampleRecord feeds the unusual
 * floats and the long text into one record, and ExpectSameRecord compares such a record with what
 * came back from a format. Bytes spells out expected streams by hand, so that layouts are checked
 * against literal values.
 */
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/SavedData.h"
#include "support/TempDir.h"

namespace tako::Ostrel::SceneManagement::testing {

using tako::testing::TempDir;

// A file that cannot be opened gives the text "<missing>", while an existing empty file gives "".
// A comparison in a test therefore shows which of the two happened.
inline std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps line ends as given, and truncation replaces earlier content completely. The
// parent directory must already exist, since opening the stream does not create it.
inline void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> FileNames(const std::filesystem::path& dir) {
    // Directory iteration has no specified order, so the names are sorted before tests compare
    // them with a fixed list. Subdirectories are listed by name too, but not entered.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Floats that formats get wrong: signed zero, denormals, extremes, values without a short decimal form.
inline std::vector<float> UnusualFloats() {
    using L = std::numeric_limits<float>;
    // Above 16777216 (2^24) neighbouring floats are 2 apart, so 16777218 is the very next one. The
    // nextafter value differs from 1 in its last bit only, which is lost if too few digits are
    // written.
    return {0.0f,        -0.0f,        L::denorm_min(), -L::denorm_min(), L::min(),     L::max(),   -L::max(),
            L::lowest(), L::epsilon(), 0.1f,            1.0f / 3.0f,      16777216.0f, 16777218.0f, 3.4e38f,
            1e-30f,      123456.789f,  -2.5f,           1e10f,            std::nextafter(1.0f, 2.0f)};
}

inline std::string LongText() {
    // Six bytes per round make 120000 bytes, so a length prefix of seven bits per byte needs three
    // bytes here.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "abc\xE7\xAB\xA0";  // "abc章"
    return text;
}

// One record with every table kind filled with awkward values.
inline SavedData SampleRecord(const std::string& id = "PersistentGameData") {
    SavedData data(id);
    data.IntegerDictionary.Add("CurrentLevel", 7);
    data.IntegerDictionary.Add("min", std::numeric_limits<std::int32_t>::min());
    data.IntegerDictionary.Add("max", std::numeric_limits<std::int32_t>::max());
    // The empty string is a key like any other and has to survive saving.
    data.IntegerDictionary.Add("", -1);
    // The 19 floats get the keys f0 to f18, so a failure can be traced to its place in
    // UnusualFloats.
    int i = 0;
    for (const float f : UnusualFloats()) data.FloatDictionary.Add("f" + std::to_string(i++), f);
    data.BooleanDictionary.Add("BgmOn", true);
    data.BooleanDictionary.Add("SfxOn", false);
    data.StringDictionary.Add("Language", "zh-Hans");
    data.StringDictionary.Add("empty", "");
    data.StringDictionary.Add("\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xBD\xA0\xE5\xA5\xBD\xF0\x9F\x90\x99");  // 中文 / 你好🐙
    data.StringDictionary.Add("escapes", "quote\" backslash\\ newline\n tab\t bell\x07 del\x7F /slash");
    data.StringDictionary.Add("long", LongText());
    data.Vector3Dictionary.Add("pos", Vec3(200.0f, -200.0f, 200.0f));
    data.Vector3Dictionary.Add("odd", Vec3(-0.0f, std::numeric_limits<float>::denorm_min(), 0.1f));
    return data;
}

inline bool SameFloat(float a, float b) {
    // NaN never compares equal to itself, so it is handled first. The bit comparison below then
    // tells 0.0 from -0.0, which == would treat as equal.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Field by field, floats bit for bit (any NaN equals any NaN).
inline void ExpectSameRecord(const SavedData& expected, const SavedData& actual) {
    EXPECT_EQ(expected.Id, actual.Id);
    EXPECT_EQ(expected.PersistType, actual.PersistType);
    // Keys and values are compared as sequences, so the order of the entries counts as well as
    // their content.
    EXPECT_EQ(expected.IntegerDictionary.GetKeys(), actual.IntegerDictionary.GetKeys());
    EXPECT_EQ(expected.IntegerDictionary.GetValues(), actual.IntegerDictionary.GetValues());
    EXPECT_EQ(expected.FloatDictionary.GetKeys(), actual.FloatDictionary.GetKeys());
    // The loop indexes both value lists, so a differing count has to stop here. ASSERT_EQ leaves
    // this function only; the calling test goes on.
    ASSERT_EQ(expected.FloatDictionary.Count(), actual.FloatDictionary.Count());
    for (int i = 0; i < expected.FloatDictionary.Count(); ++i)
        EXPECT_TRUE(SameFloat(expected.FloatDictionary.GetValues()[i], actual.FloatDictionary.GetValues()[i]))
            << "float " << i << ": " << expected.FloatDictionary.GetValues()[i] << " vs "
            << actual.FloatDictionary.GetValues()[i];
    EXPECT_EQ(expected.BooleanDictionary.GetKeys(), actual.BooleanDictionary.GetKeys());
    EXPECT_EQ(expected.BooleanDictionary.GetValues(), actual.BooleanDictionary.GetValues());
    EXPECT_EQ(expected.StringDictionary.GetKeys(), actual.StringDictionary.GetKeys());
    EXPECT_EQ(expected.StringDictionary.GetValues(), actual.StringDictionary.GetValues());
    EXPECT_EQ(expected.Vector3Dictionary.GetKeys(), actual.Vector3Dictionary.GetKeys());
    ASSERT_EQ(expected.Vector3Dictionary.Count(), actual.Vector3Dictionary.Count());
    for (int i = 0; i < expected.Vector3Dictionary.Count(); ++i) {
        const Vec3 a = expected.Vector3Dictionary.GetValues()[i];
        const Vec3 b = actual.Vector3Dictionary.GetValues()[i];
        EXPECT_TRUE(SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z)) << "vector " << i;
    }
}

// Little-endian byte builder for hand-made streams.
struct Bytes {
    std::vector<std::uint8_t> Data;

    Bytes& U8(int value) {
        Data.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    Bytes& I32(std::int32_t value) {
        // The lowest byte goes first: 258 becomes 02 01 00 00, and -1 becomes four FF bytes. The
        // unsigned cast makes the shift bring in zeros for negative values.
        for (int k = 0; k < 4; ++k) Data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * k)));
        return *this;
    }
    // Length-prefixed string (lengths below 128 in one byte).
    Bytes& Str(const std::string& text) {
        std::size_t length = text.size();
        // Seven bits per byte, lowest group first, with the high bit set while more follow: 300
        // gives AC 02 (44 with the high bit, then 2). Testing at the end of the loop writes one
        // zero byte for an empty string.
        do {
            std::uint8_t part = length & 0x7F;
            length >>= 7;
            if (length) part |= 0x80;
            Data.push_back(part);
        } while (length);
        Data.insert(Data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& Raw(const std::vector<std::uint8_t>& bytes) {
        Data.insert(Data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // SerializationHeaderRecord with root id 1.
    Bytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
};

}  // namespace tako::Ostrel::SceneManagement::testing
