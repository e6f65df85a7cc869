/*
 * Checks UTF-8 decoding, validation and encoding against one another. A table drives the first
 * test: each byte string is decoded and validated, and well-formed ones are encoded back to the
 * same bytes. The other tests look at single decoding steps and at what is written for values that
 * are not characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/io/Utf8.h"

namespace tako {
namespace {

constexpr char32_t R = 0xFFFD;

TEST(Utf8, DecodesWellFormedTextAndReplacesEachMalformedSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // A cut-off but otherwise possible prefix gives one U+FFFD, as E6 97 before z does. Bytes that
    // cannot continue the lead give one each: 80 may not follow E0, so E0 80 AF yields three.
    const Case cases[] = {
        {"ascii", "tako", U"tako"},
        {"every length", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x90\x99", U"a\u00E9\u65E5\U0001F419"},
        {"range edges", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         U"\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF"},
        {"empty", "", U""},
        {"stray continuation byte", "a\x80" "b", {U'a', R, U'b'}},
        {"bytes that never start a sequence", "\xFF\xFE\xF5\xC0\xC1", {R, R, R, R, R}},
        {"overlong two bytes", "\xC0\x80", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"low surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"truncated at the end", "a\xE6\x97", {U'a', R}},
        {"truncated four bytes", "\xF0\x9F\x90", {R}},
        {"truncated, then ascii survives", "\xE6\x97z\xF0\x9F\x90z\xC3z", {R, U'z', R, U'z', R, U'z'}},
        {"truncated, then a new sequence survives", "\xE6\xC3\xA9", {R, U'\u00E9'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u32string decoded = DecodeUtf8(c.bytes);
        EXPECT_EQ(decoded, c.expected);
        // Validity is derived from the expected text, so no row may hold a correctly encoded
        // U+FFFD.
        const bool wellFormed = c.expected.find(R) == std::u32string::npos;
        EXPECT_EQ(IsValidUtf8(c.bytes), wellFormed);
        if (wellFormed) {
            EXPECT_EQ(EncodeUtf8(decoded), c.bytes);
        }
    }
}

TEST(Utf8, StepsReportLengthAndValidity) {
    const std::string text = "\xE6\x97\xA5\xE6\x97";
    const Utf8Step first = DecodeUtf8At(text, 0);
    EXPECT_EQ(first.codePoint, U'\u65E5');
    EXPECT_EQ(first.length, 3u);
    EXPECT_TRUE(first.valid);
    // Only E6 97 remain at offset 3; both go into one step, and 3 + 2 reaches the end.
    const Utf8Step cut = DecodeUtf8At(text, 3);
    EXPECT_EQ(cut.codePoint, R);
    EXPECT_EQ(cut.length, 2u);
    EXPECT_FALSE(cut.valid);
}

TEST(Utf8, EncodingNeverWritesMalformedBytes) {
    std::string out;
    // A surrogate and the first value past U+10FFFF each become EF BF BD.
    AppendUtf8(out, 0xD800);
    AppendUtf8(out, 0x110000);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(IsValidUtf8(out));
}

}  // namespace
}  // namespace tako
