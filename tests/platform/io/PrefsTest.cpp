/*
 * Tests the preferences store, which keeps typed values under text keys in memory and writes them
 * to preferences.kv on Save, or on FlushIfDirty when something changed. Reload plays the restart:
 * it drops the values in memory, and the next access reads the file again. A file that does not
 * parse is renamed aside and the store starts empty, so the limits checked on setting must keep
 * the store from writing a file it would later refuse.
 */
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/io/PrefsFormat.h"

namespace tako {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::IoTest;

// "k" + number, built without operator+ on a temporary (g++ 12 warns falsely about that at -O2).
std::string Numbered(const char* prefix, std::size_t n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

class PrefsTest : public IoTest {
protected:
    fs::path File() const { return Data() / "preferences.kv"; }

    // Files in the data directory other than the preferences file.
    std::vector<std::string> OtherFiles() const {
        // A file that loads leaves this list empty. A refused one shows up here under its new
        // name.
        std::vector<std::string> names;
        for (const auto& name : RawNames(Data()))
            if (name != "preferences.kv") names.push_back(name);
        return names;
    }
};

struct HostileCase {
    const char* name;
    std::string key;
    std::string value;
};

TEST_F(PrefsTest, AnyKeyAndTextSurviveSaveAndRestart) {
    // The longest case is made of characters that are escaped into two bytes each, so its line is
    // about twice as long as key and text. The line limit has to leave room for that. Cases with a
    // zero byte pass their length, since a C string would end there.
    const std::vector<HostileCase> cases = {
        {"plain", "PrivacyPolicy", "1"},
        {"empty key and text", "", ""},
        {"equals signs", "a=b", "=x=y="},
        {"backslashes", "\\", "\\\\n"},
        {"escape look-alikes", "\\x41", "\\=\\n"},
        {"line breaks", "line\nbreak", "\r\n\r"},
        {"tab and controls", "tab\tkey", std::string("\x01\x1f\x7f", 3)},
        {"zero byte", std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87\xE9\x94\xAE", "\xE5\x80\xBC\xEF\xBC\x9D"},
        {"spaces kept", " key ", "  text  "},
        {"header look-alike", "tako-prefs 1", "s k=v\ni j=1"},
        {"invalid UTF-8 bytes", "\xff\xfe", "\xc3"},
        {"longest allowed", std::string(PrefsFormat::MaxKeyBytes, '\n'), std::string(PrefsFormat::MaxTextBytes, '=')},
    };
    for (const HostileCase& c : cases) Prefs::SetString(c.key, c.value);
    Prefs::SetInt("IsfirstGame\n", -7);
    Prefs::Save();
    Prefs::Reload();
    for (const HostileCase& c : cases) {
        EXPECT_TRUE(Prefs::HasKey(c.key)) << c.name;
        // The odd default tells a lost key from a stored empty text, as both would give ""
        // otherwise.
        EXPECT_EQ(Prefs::GetString(c.key, "<def>"), c.value) << c.name;
    }
    EXPECT_EQ(Prefs::GetInt("IsfirstGame\n"), -7);
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(PrefsTest, FileIsTheDocumentedLineFormat) {
    Prefs::SetInt("LastValue", 5);
    Prefs::SetString("CurrentTime", "2026-12-23 05:15:00");
    Prefs::SetString("a=b\\", "x\ny");
    Prefs::SetFloat("volume", 0.5f);
    Prefs::Save();
    EXPECT_EQ(ReadRaw(File()),
              "tako-prefs 1\n"
              "s CurrentTime=2026-12-23 05:15:00\n"
              "i LastValue=5\n"
              "s a\\=b\\\\=x\\ny\n"
              "f volume=0.5\n");
}

TEST_F(PrefsTest, IntsAndFloatsReadBackExactly) {
    const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // Covers negative zero, the smallest normal and subnormal values, the largest one and both
    // infinities, where a short decimal text would lose bits or fail to parse.
    const std::vector<float> floats = {0.1f, -0.0f, FLT_MIN, FLT_MAX, FLT_TRUE_MIN, 1e-7f, 123456.789f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < ints.size(); ++i) Prefs::SetInt(Numbered("i", i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) Prefs::SetFloat(Numbered("f", i), floats[i]);
    // Kept out of the table because NaN compares unequal to itself and is checked with isnan.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::Save();
    Prefs::Reload();
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(Prefs::GetInt(Numbered("i", i), 99), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float back = Prefs::GetFloat(Numbered("f", i), 99);
        // Compares the bytes, since == would accept 0.0f for -0.0f.
        EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << floats[i] << " read back as " << back;
    }
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 0)));
}

TEST_F(PrefsTest, MissingKeyOrOtherTypeGivesTheDefault) {
    Prefs::SetInt("int", 3);
    Prefs::SetFloat("float", 2.5f);
    Prefs::SetString("text", "12");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asText;
    };
    // Nothing is converted between types: the text "12" is no integer, and the integer 3 is not
    // given out as a float.
    const std::vector<Case> cases = {
        {"int", 3, -1.0f, "def"},
        {"float", -1, 2.5f, "def"},
        {"text", -1, -1.0f, "12"},
        {"missing", -1, -1.0f, "def"},
        {"INT", -1, -1.0f, "def"},  // keys are case-sensitive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(Prefs::GetString(c.key, "def"), c.asText) << c.key;
    }
    EXPECT_TRUE(Prefs::HasKey("int"));
    EXPECT_FALSE(Prefs::HasKey("missing"));

    Prefs::SetString("int", "now a text");  // a set replaces the type
    EXPECT_EQ(Prefs::GetInt("int", -1), -1);
    EXPECT_EQ(Prefs::GetString("int"), "now a text");
}

TEST_F(PrefsTest, ChangesAreWrittenOnFlushOnlyWhenSomethingChanged) {
    Prefs::SetInt("LastValue", 5);
    EXPECT_TRUE(Prefs::IsDirty());
    EXPECT_FALSE(fs::exists(File()));  // nothing is written before the flush
    Prefs::FlushIfDirty();
    EXPECT_FALSE(Prefs::IsDirty());
    EXPECT_THAT(ReadRaw(File()), HasSubstr("i LastValue=5\n"));

    // With the file gone, any write shows up as a file that exists again.
    fs::remove(File());
    Prefs::FlushIfDirty();  // clean: no write
    EXPECT_FALSE(fs::exists(File()));
    Prefs::SetInt("LastValue", 5);  // same value: still clean
    EXPECT_FALSE(Prefs::IsDirty());
    Prefs::Save();  // an explicit save always writes
    EXPECT_TRUE(fs::exists(File()));

    Prefs::DeleteKey("LastValue");
    // Deleting a key that is not there must do nothing and must not disturb the removal before it.
    Prefs::DeleteKey("never there");
    Prefs::FlushIfDirty();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("LastValue"));

    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "2");
    Prefs::DeleteAll();
    Prefs::FlushIfDirty();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnRestartAndSavedOnesKept) {
    Prefs::SetInt("kept", 1);
    Prefs::Save();
    // Stays in memory, because Reload drops unsaved changes instead of flushing them.
    Prefs::SetInt("lost", 2);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("kept"), 1);
    EXPECT_FALSE(Prefs::HasKey("lost"));
}

struct CorruptCase {
    const char* name;
    std::string content;
};

TEST_F(PrefsTest, CorruptFileIsSetAsideReportedAndPrefsStartEmpty) {
    // Most cases start with a valid header, so that the one fault after it decides the result.
    const std::string header = "tako-prefs 1\n";
    std::string manyEntries = header;
    // The loop includes MaxEntries itself and so writes one entry more than allowed.
    for (std::size_t i = 0; i <= PrefsFormat::MaxEntries; ++i) manyEntries += "i k" + std::to_string(i) + "=1\n";
    // 2147483648 is one above the largest 32-bit int. The repeated key is refused although its two
    // entries differ in type, and a CR before the line feed counts as part of the value.
    const std::vector<CorruptCase> cases = {
        {"garbage", "\x89PNG\r\n"},
        {"empty file", ""},
        {"no header", "i a=1\n"},
        {"other version", "tako-prefs 2\ni a=1\n"},
        {"unterminated last line", header + "i a=1"},
        {"CRLF line", header + "i a=1\r\n"},
        {"no separator", header + "i a\n"},
        {"unknown type", header + "b a=1\n"},
        {"no space after type", header + "ia=1\n"},
        {"bad integer", header + "i a=12x\n"},
        {"integer overflow", header + "i a=2147483648\n"},
        {"empty integer", header + "i a=\n"},
        {"bad float", header + "f a=1.5.5\n"},
        {"bad escape", header + "s a=\\q\n"},
        {"truncated hex escape", header + "s a=\\x4\n"},
        {"escape at end", header + "s a=x\\\n"},
        {"raw equals in text", header + "s a=b=c\n"},
        {"raw control byte", header + "s a=\x01\n"},
        {"repeated key", header + "i a=1\ns a=x\n"},
        {"blank line", header + "i a=1\n\n"},
        {"line too long", header + "s a=" + std::string(PrefsFormat::MaxLineBytes, 'x') + "\n"},
        {"text too long", header + "s a=" + std::string(PrefsFormat::MaxTextBytes + 1, 'x') + "\n"},
        {"key too long", header + "i " + std::string(PrefsFormat::MaxKeyBytes + 1, 'k') + "=1\n"},
        {"too many entries", manyEntries},
        {"too large", header + std::string(PrefsFormat::MaxFileBytes, '#')},
    };
    for (const CorruptCase& c : cases) {
        // Forgets the values of the case before. The file is read on the next access and not here,
        // so the content written below is what gets loaded.
        Prefs::Reload();
        fs::create_directories(Data());
        // Removes the file that the previous case set aside, so that exactly one is expected
        // again.
        for (const std::string& name : OtherFiles()) fs::remove(Data() / name);
        WriteRaw(File(), c.content);

        LogCapture capture;
        // This first access loads the file, which is why the capture has to be in place before it.
        EXPECT_FALSE(Prefs::HasKey("a")) << c.name;
        EXPECT_EQ(capture.PlatformEntries().size(), 1u) << c.name;
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "preferences")) << c.name;
        EXPECT_TRUE(capture.GameEntries().empty()) << c.name;

        const std::vector<std::string> aside = OtherFiles();
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_THAT(aside.front(), StartsWith("preferences.kv.corrupt-")) << c.name;
        // The file is renamed and not rewritten, so its bytes can still be examined or recovered.
        EXPECT_EQ(ReadRaw(Data() / aside.front()), c.content) << c.name;
        EXPECT_FALSE(fs::exists(File())) << c.name;

        Prefs::SetInt("a", 1);  // and the preferences work again
        Prefs::Save();
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("a"), 1) << c.name;
    }
}

// Calls the parser directly, without a file. A header alone is a valid empty store, while an empty
// file is corrupt, and sorted keys are a habit of the writer that the parser does not demand.
TEST_F(PrefsTest, ValidEdgeFilesParse) {
    struct Case {
        const char* name;
        std::string content;
        PrefsMap expected;
    };
    const std::vector<Case> cases = {
        {"header only", "tako-prefs 1\n", {}},
        {"empty key and text", "tako-prefs 1\ns =\n", {{"", std::string()}}},
        {"negative and exponent", "tako-prefs 1\ni n=-5\nf e=1e5\n", {{"n", -5}, {"e", 1e5f}}},
        {"hex escapes upper bytes raw", "tako-prefs 1\ns \\x00=\xE4\xB8\xAD\n", {{std::string(1, '\0'), std::string("\xE4\xB8\xAD")}}},
        {"unsorted keys", "tako-prefs 1\ni b=1\ni a=2\n", {{"a", 2}, {"b", 1}}},
    };
    for (const Case& c : cases) {
        const PrefsFormat::ParseResult result = PrefsFormat::Parse(c.content);
        ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
        EXPECT_EQ(result.values, c.expected) << c.name;
    }
}

TEST_F(PrefsTest, OversizedValuesAreRefusedWithAWarning) {
    LogCapture capture;
    Prefs::SetString(std::string(PrefsFormat::MaxKeyBytes + 1, 'k'), "x");
    Prefs::SetInt(std::string(PrefsFormat::MaxKeyBytes + 1, 'k'), 1);
    Prefs::SetString("big", std::string(PrefsFormat::MaxTextBytes + 1, 'x'));
    // One warning for each refused call: two keys and one text, each a single byte over its limit.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
    EXPECT_FALSE(Prefs::HasKey("big"));
    // A refused value changes nothing, so no write is due.
    EXPECT_FALSE(Prefs::IsDirty());

    // Fills the store to exactly the limit, after which a new key is refused.
    for (std::size_t i = 0; i < PrefsFormat::MaxEntries; ++i) Prefs::SetInt(Numbered("k", i), 1);
    Prefs::SetInt("one too many", 1);
    EXPECT_FALSE(Prefs::HasKey("one too many"));
    Prefs::SetInt("k0", 2);  // existing keys still change
    EXPECT_EQ(Prefs::GetInt("k0"), 2);
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("k0"), 2);  // a full store still loads
}

// Values each within their limits can add up to a file that the next start would refuse, losing every value.
TEST_F(PrefsTest, AChangeThatWouldMakeTheFileTooLargeToReadIsRefused) {
    const std::string text(PrefsFormat::MaxTextBytes, 'x');
    std::size_t accepted = 0;
    LogCapture capture;
    // Offers texts adding up to about twice the file limit, so some must be accepted and some
    // refused.
    for (std::size_t i = 0; i < 2 * PrefsFormat::MaxFileBytes / text.size(); ++i) {
        Prefs::SetString(Numbered("text", i), text);
        if (Prefs::HasKey(Numbered("text", i))) ++accepted;
    }
    ASSERT_GT(accepted, 0u);
    ASSERT_LT(accepted, 2 * PrefsFormat::MaxFileBytes / text.size());
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "limit " + std::to_string(PrefsFormat::MaxFileBytes)));
    // A value that grows an entry is checked too; small changes and removals still go through.
    Prefs::SetString("text0", text + "more");
    EXPECT_EQ(Prefs::GetString("text0"), text);
    Prefs::SetInt("LastValue", 1);
    // Frees the room of a whole text, so the small change after it fits.
    Prefs::DeleteKey("text1");
    Prefs::SetInt("LastValue", 2);
    EXPECT_EQ(Prefs::GetInt("LastValue"), 2);

    Prefs::Save();
    EXPECT_LE(fs::file_size(File()), PrefsFormat::MaxFileBytes);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("LastValue"), 2);
    // The texts are equally long and their keys never get shorter, so after the first refusal the
    // later ones fail too. That makes accepted - 1 the index of the last one stored.
    EXPECT_EQ(Prefs::GetString(Numbered("text", accepted - 1)), text);
    EXPECT_TRUE(OtherFiles().empty()) << "the file was set aside";
}

TEST_F(PrefsTest, FailedWriteIsReportedOnceAndRetriedOnTheNextFlush) {
    Prefs::SetInt("LastValue", 3);
    // The entry inside makes this a directory that is not empty, which a rename cannot replace
    // with a file.
    fs::create_directories(File() / "blocker");  // the target name is taken by a directory
    LogCapture capture;
    Prefs::FlushIfDirty();
    Prefs::FlushIfDirty();
    // Two flushes failed but one error is logged, so repeated flushes do not flood the log. The
    // store stays dirty, and that is what makes the next flush try again.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(Prefs::IsDirty());
    fs::remove_all(File());
    Prefs::FlushIfDirty();
    EXPECT_FALSE(Prefs::IsDirty());
    EXPECT_THAT(ReadRaw(File()), HasSubstr("i LastValue=3"));
}

TEST_F(PrefsTest, ChangingTheDataDirectoryWritesPendingValuesWhereTheyBelong) {
    Prefs::SetInt("LastValue", 9);
    PlatformConfig config;
    config.PersistentDir = (Temp() / "other").string();
    PlatformConfig::Set(config);
    // The first access after the change notices the new directory. It writes the pending value to
    // the old one and then loads from the new one, which has no such key.
    EXPECT_FALSE(Prefs::HasKey("LastValue"));
    EXPECT_THAT(ReadRaw(File()), HasSubstr("i LastValue=9"));
}

}  // namespace
}  // namespace tako
