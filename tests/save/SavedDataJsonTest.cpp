/*
 * Checks the JSON form of a saved record in both directions: the exact text ToJson writes, what
 * FromJson reads back, and what either refuses with SaveFormatError. Writing tests compare the
 * text or search in it, while reading tests pass literal text to FromJson and look into the tables
 * of the result. The round trip joins the two halves by sending a filled record out and comparing
 * what returns. No state is shared, so the tests can run in any order.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "save/SaveFormatError.h"
#include "save/SavedDataJson.h"
#include "SaveTestSupport.h"

namespace tako::Ostrel::SceneManagement {
namespace {

using testing::ExpectSameRecord;
using testing::SampleRecord;

// The whole text is compared, so member order, the absence of spaces and the number format all
// belong to the stored format; a change to one of them fails here.
TEST(SavedDataJson, WritesOneCompactObjectInFieldOrder) {
    SavedData data("PlayerData");
    data.IntegerDictionary.Add("0", 0);
    data.IntegerDictionary.Add("12Player", -9);
    // 0.1f is written as 0.1. Widened to double first, the same value would print as about
    // 0.10000000149.
    data.FloatDictionary.Add("speed", 0.1f);
    data.BooleanDictionary.Add("BgmOn", true);
    data.StringDictionary.Add("Language", "zh-Hans");
    // Whole-number floats lose their fraction: -2.0f becomes -2 and 200.0f becomes 200, while 1.5f
    // stays 1.5.
    data.Vector3Dictionary.Add("pos", Vec3(1.5f, -2.0f, 200.0f));
    EXPECT_EQ(SavedDataJson::ToJson(data),
              R"({"Id":"PlayerData","PersistType":3,)"
              R"("IntegerDictionary":{"_keys":["0","12Player"],"_values":[0,-9]},)"
              R"("FloatDictionary":{"_keys":["speed"],"_values":[0.1]},)"
              R"("BooleanDictionary":{"_keys":["BgmOn"],"_values":[true]},)"
              R"("StringDictionary":{"_keys":["Language"],"_values":["zh-Hans"]},)"
              R"("Vector3Dictionary":{"_keys":["pos"],"_values":[{"x":1.5,"y":-2,"z":200}]}})");
}

TEST(SavedDataJson, FloatsUseTheShortestTextThatReadsBack) {
    using L = std::numeric_limits<float>;
    // Each text is the shortest that still gives the same float, so one third needs eight digits
    // and the smallest denormal, about 1.4e-45, only one. Negative zero keeps its fraction along
    // with its sign. NaN and the infinities have no JSON number form and are written as quoted
    // strings.
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"},
                 {1.0f / 3.0f, "0.33333334"},
                 {-0.0f, "-0.0"},
                 {0.0f, "0"},
                 {L::denorm_min(), "1e-45"},
                 {L::max(), "3.4028235e+38"},
                 {16777216.0f, "16777216"},
                 {L::quiet_NaN(), "\"NaN\""},
                 {L::infinity(), "\"Infinity\""},
                 {-L::infinity(), "\"-Infinity\""}};
    for (const auto& c : cases) {
        SavedData data("F");
        data.FloatDictionary.Add("v", c.value);
        const std::string json = SavedDataJson::ToJson(data);
        // The text is anchored by the opening and closing brackets, so a longer number that merely
        // starts with the expected digits does not match.
        EXPECT_NE(json.find(std::string("\"_values\":[") + c.text + "]"), std::string::npos) << json;
        const float back = SavedDataJson::FromJson(json).FloatDictionary.Get("v");
        // A plain == would fail for NaN, which differs from itself, and would accept 0.0 in place
        // of -0.0.
        EXPECT_TRUE(testing::SameFloat(c.value, back)) << c.text;
    }
}

TEST(SavedDataJson, EveryTableKindRoundTrips) {
    SavedData data = SampleRecord();
    data.FloatDictionary.Add("nan", std::numeric_limits<float>::quiet_NaN());
    data.FloatDictionary.Add("inf", std::numeric_limits<float>::infinity());
    data.FloatDictionary.Add("-inf", -std::numeric_limits<float>::infinity());
    // The components of a vector need the same treatment as plain floats, so infinity, NaN and
    // negative zero are mixed in one value.
    data.Vector3Dictionary.Add("inf", Vec3(std::numeric_limits<float>::infinity(), std::nanf(""), -0.0f));
    // Differs from the ReadWrite of a new record, so a reader that dropped PersistType would be
    // noticed.
    data.PersistType = SavedData::PersistenceType::WriteOnly;
    const std::string json = SavedDataJson::ToJson(data);
    EXPECT_EQ(json.find_first_of("\n\r\t"), std::string::npos) << "control characters are escaped";
    ExpectSameRecord(data, SavedDataJson::FromJson(json));
    // Non-ASCII text is kept as UTF-8, not escaped.
    EXPECT_NE(json.find("\xE4\xBD\xA0\xE5\xA5\xBD\xF0\x9F\x90\x99"), std::string::npos);
}

TEST(SavedDataJson, MissingMembersKeepTheValuesOfANewRecordAndUnknownOnesAreIgnored) {
    // The vector gives only y, so x and z must come out as 0. StringDictionary is present but has
    // neither list, which reads as an empty table; Extra is skipped together with its nested
    // content.
    const SavedData data = SavedDataJson::FromJson(
        R"({"Id":"X","FloatDictionary":{"_keys":["a"],"_values":[2]},"Extra":[1,{"y":null}],)"
        R"("Vector3Dictionary":{"_keys":["v"],"_values":[{"y":1}]},"StringDictionary":{}})");
    EXPECT_EQ(data.Id, "X");
    EXPECT_EQ(data.PersistType, SavedData::PersistenceType::ReadWrite);
    EXPECT_EQ(data.IntegerDictionary.Count(), 0);
    EXPECT_EQ(data.FloatDictionary.Get("a"), 2.0f);
    EXPECT_EQ(data.StringDictionary.Count(), 0);
    EXPECT_EQ(data.Vector3Dictionary.Get("v"), Vec3(0, 1, 0));
    // 0 is a stored value like the others and must not be taken for a missing member, which would
    // give ReadWrite.
    EXPECT_EQ(SavedDataJson::FromJson(R"({"Id":"Y","PersistType":0})").PersistType,
              SavedData::PersistenceType::DoNotPersist);
}

TEST(SavedDataJson, TheIdComesFromTheText) {
    EXPECT_EQ(SavedDataJson::FromJson(R"({"PersistType":3,"Id":"Inside"})").Id, "Inside");
}

TEST(SavedDataJson, WrongShapesAreRefused) {
    // Some numbers are chosen just past a limit. 4294967296 is 2 to the power 32 and would wrap to
    // 0, a valid type, if cut to 32 bits; 2147483648 and -2147483649 are each one step outside the
    // 32-bit integer range. The string "nan" fails because the spelling is case-sensitive, and a
    // bare NaN is not JSON at all.
    const char* cases[] = {
        "",
        "not json",
        "{\"Id\":\"X\"",                                                          // truncated
        "[]",                                                                     // not an object
        "{}",                                                                     // no id
        R"({"Id":""})",                                                           // empty id
        R"({"Id":5})",                                                            // id not a string
        R"({"Id":null})",
        R"({"Id":"X","PersistType":"3"})",
        R"({"Id":"X","PersistType":4294967296})",
        R"({"Id":"X","IntegerDictionary":[]})",
        R"({"Id":"X","IntegerDictionary":{"_keys":"a"}})",
        R"({"Id":"X","IntegerDictionary":{"_keys":["a"]}})",                     // values missing
        R"({"Id":"X","IntegerDictionary":{"_keys":["a"],"_values":[1,2]}})",      // lengths differ
        R"({"Id":"X","IntegerDictionary":{"_keys":["a","a"],"_values":[1,2]}})",  // repeated key
        R"({"Id":"X","IntegerDictionary":{"_keys":[1],"_values":[1]}})",
        R"({"Id":"X","IntegerDictionary":{"_keys":["a"],"_values":[1.5]}})",
        R"({"Id":"X","IntegerDictionary":{"_keys":["a"],"_values":[2147483648]}})",
        R"({"Id":"X","IntegerDictionary":{"_keys":["a"],"_values":[-2147483649]}})",
        R"({"Id":"X","FloatDictionary":{"_keys":["a"],"_values":["nan"]}})",
        R"({"Id":"X","FloatDictionary":{"_keys":["a"],"_values":[1e39]}})",       // beyond float
        R"({"Id":"X","FloatDictionary":{"_keys":["a"],"_values":[NaN]}})",
        R"({"Id":"X","BooleanDictionary":{"_keys":["a"],"_values":[1]}})",
        R"({"Id":"X","StringDictionary":{"_keys":["a"],"_values":[null]}})",
        R"({"Id":"X","Vector3Dictionary":{"_keys":["a"],"_values":[[1,2,3]]}})",
        R"({"Id":"X","Vector3Dictionary":{"_keys":["a"],"_values":[{"x":true}]}})",
        R"({"Id":"X","Extra":[[[[[[[[[[1]]]]]]]]]]})",                            // nested too deeply
        "{\"Id\":\"\xFF\"}",                                                      // not UTF-8
        R"({"Id":"X"} trailing)",
    };
    // The exception type is part of the check: an error of another type, such as one from a parser
    // underneath, fails the test.
    for (const char* text : cases) EXPECT_THROW(SavedDataJson::FromJson(text), SaveFormatError) << text;
}

TEST(SavedDataJson, ExtremeIntegersAndFloatsWrittenAsIntegersAreRead) {
    // The integers are the exact ends of the 32-bit range. The first float is 2 to the power 64
    // minus 1, which fits only an unsigned 64-bit integer, and the second is the lowest signed
    // one, so both integer forms must convert to float.
    const SavedData data = SavedDataJson::FromJson(
        R"({"Id":"X","IntegerDictionary":{"_keys":["lo","hi"],"_values":[-2147483648,2147483647]},)"
        R"("FloatDictionary":{"_keys":["big","neg"],"_values":[18446744073709551615,-9223372036854775808]}})");
    EXPECT_EQ(data.IntegerDictionary.Get("lo"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(data.IntegerDictionary.Get("hi"), std::numeric_limits<std::int32_t>::max());
    // Floats just below 2 to the power 64 lie 2 to the power 40 apart, so the stored number rounds
    // up to 2 to the power 64.
    EXPECT_EQ(data.FloatDictionary.Get("big"), 18446744073709551616.0f);
    EXPECT_EQ(data.FloatDictionary.Get("neg"), -9223372036854775808.0f);
}

TEST(SavedDataJson, TextThatIsNotUtf8CannotBeWritten) {
    SavedData data("X");
    // 0xC3 starts a two-byte UTF-8 sequence, and its second byte is absent. Writing must fail
    // instead of putting text into the save that FromJson would refuse.
    data.StringDictionary.Add("bad", "\xC3");
    EXPECT_THROW(SavedDataJson::ToJson(data), SaveFormatError);
}

}  // namespace
}  // namespace tako::Ostrel::SceneManagement
