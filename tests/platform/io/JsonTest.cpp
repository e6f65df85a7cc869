/*
 * Checks how Json parses, writes and reads members, and above all that failures arrive as
 * JsonError carrying the source name and a usable reason. Text cases pass a made-up source name,
 * while file cases use paths in the fixture's temporary directory and compare raw bytes. Both the
 * sorted and the order-keeping document types are covered, as they share the limits and the error
 * type.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "platform/io/Json.h"

namespace tako {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::IoTest;

// Inside tako, plain testing means tako::testing, where IoTest lives; GoogleTest names need the
// leading colons.
class JsonTest : public IoTest {};

// Depth 2 gives "[[]]", so the depth is exactly the number of open arrays at the centre.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(JsonTest, BadDocumentsFailWithTheSourceAndTheReason) {
    struct Case {
        const char* name;
        std::string text;
        JsonLimits limits;
        const char* reason;
    };
    JsonLimits small;
    small.MaxBytes = 10;
    JsonLimits shallow;
    shallow.MaxDepth = 3;
    // The limits are inclusive. The size case has 15 bytes against 10. The custom depth case opens
    // two objects and two arrays, so 4 levels against 3, while the accepted document at the end of
    // the test has one array less and fits.
    const std::vector<Case> cases = {
        {"syntax", "{\"a\": 1,}", {}, "parse error"},
        {"truncated", "{\"a\": [1, 2", {}, "parse error"},
        {"invalid UTF-8 in a string", "[\"\xff\"]", {}, "parse error"},
        {"trailing data", "{} {}", {}, "parse error"},
        {"empty", "", {}, "parse error"},
        {"too large", "[1, 2, 3, 4, 5]", small, "too large"},
        {"too deep for the default", Nested(65), {}, "nesting deeper than 64"},
        {"too deep for a custom limit", "{\"a\": {\"b\": [[]]}}", shallow, "nesting deeper than 3"},
    };
    for (const Case& c : cases) {
        try {
            Json::Parse(c.text, "PlayerData.json", c.limits);
            // Without this an accepted bad document would pass unnoticed. ADD_FAILURE, unlike
            // FAIL, lets the remaining cases run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.File(), "PlayerData.json") << c.name;
            EXPECT_THAT(e.Message(), HasSubstr(c.reason)) << c.name;
        }
        EXPECT_THROW(Json::ParseOrdered(c.text, "x", c.limits), JsonError) << c.name;
    }
    EXPECT_NO_THROW(Json::Parse(Nested(64), "ok"));
    EXPECT_NO_THROW(Json::Parse("{\"a\": {\"b\": []}}", "ok", shallow));
}

TEST_F(JsonTest, OrderedDocumentsKeepKeyOrderThroughARoundTrip) {
    const std::string text = R"({"zeta":1,"alpha":{"y":2,"x":3},"mid":"\u4e2d"})";
    const fs::path file = Temp() / "ordered.json";
    Json::WriteFile(file, Json::ParseOrdered(text, "inline"));
    EXPECT_EQ(ReadRaw(file), R"({"zeta":1,"alpha":{"y":2,"x":3},"mid":"中"})");
    EXPECT_EQ(Json::Dump(Json::ReadFileOrdered(file)), ReadRaw(file));
    // The unordered type sorts keys at both levels, so x also moves ahead of y.
    EXPECT_EQ(Json::Dump(Json::ReadFile(file)), R"({"alpha":{"x":3,"y":2},"mid":"中","zeta":1})");
}

TEST_F(JsonTest, FileErrorsNameTheFile) {
    const fs::path missing = Temp() / "missing.json";
    try {
        Json::ReadFile(missing);
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.File(), missing.string());
        EXPECT_THAT(e.Message(), HasSubstr("No such file"));
    }
    WriteRaw(Temp() / "bom.json", "\xEF\xBB\xBF[1]");
    EXPECT_EQ(Json::ReadFile(Temp() / "bom.json"), nlohmann::json::array({1}));
    JsonLimits tiny;
    tiny.MaxBytes = 2;
    // The file has 6 bytes, a 3-byte byte order mark and "[1]", so a limit of 2 rejects what the
    // default limits just accepted.
    EXPECT_THROW(Json::ReadFile(Temp() / "bom.json", tiny), JsonError);
}

TEST_F(JsonTest, InvalidTextCannotBeWritten) {
    nlohmann::json bad = {{"name", std::string("\xff")}};
    EXPECT_THROW(Json::Dump(bad), JsonError);
    const fs::path file = Temp() / "out.json";
    WriteRaw(file, "old");
    EXPECT_THROW(Json::WriteFile(file, bad), JsonError);
    // Serialising has to fail before the target is touched, or the old content would be lost.
    EXPECT_EQ(ReadRaw(file), "old");
}

TEST_F(JsonTest, MemberAccessNamesTheMissingOrMistypedMember) {
    const nlohmann::ordered_json doc = Json::ParseOrdered(R"({"count": 3, "name": "x"})", "scene.json");
    EXPECT_EQ(Json::Get<int>(doc, "count", "scene.json"), 3);
    EXPECT_EQ(Json::GetOr<int>(doc, "absent", 7, "scene.json"), 7);
    try {
        Json::Get<int>(doc, "name", "scene.json");
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.File(), "scene.json");
        EXPECT_THAT(e.Message(), HasSubstr("\"name\""));
    }
    EXPECT_THROW(Json::Get<int>(doc, "absent", "scene.json"), JsonError);
    // The fallback covers an absent member, not one of the wrong type.
    EXPECT_THROW(Json::GetOr<int>(doc, "name", 0, "scene.json"), JsonError);
    const nlohmann::json plain = Json::Parse("[1]", "list.json");
    // A document that is not an object gives the same error type, not an nlohmann exception.
    EXPECT_THROW(Json::Get<int>(plain, "count", "list.json"), JsonError);
}

}  // namespace
}  // namespace tako
