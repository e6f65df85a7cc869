/*
 * Checks the text form of an integer table, where each entry is key, dash and value and entries
 * are joined by dots: it must read back to the same pairs in the same order, and pieces that can't
 * be read must not spoil their neighbours.
 */
#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "save/PlayerStepsText.h"

namespace tako::Ostrel::SceneManagement {
namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

TEST(PlayerStepsText, FlattensInKeyOrderAndReadsBack) {
    CustomSerializableIntDictionary table;
    EXPECT_EQ(PlayerStepsText::Flatten(table), "");
    EXPECT_TRUE(PlayerStepsText::Parse("").empty());
    table.Add("0", 0);
    table.Add("12", 7);
    table.Add("12Player", 9);
    EXPECT_EQ(PlayerStepsText::Flatten(table), "0-0.12-7.12Player-9");
    // This gives "neg--1", so a piece must be split at its first dash, leaving the second as the
    // sign.
    table.Add("neg", -1);
    table.Add("max", 2147483647);
    const Entries expected{{"0", 0}, {"12", 7}, {"12Player", 9}, {"neg", -1}, {"max", 2147483647}};
    EXPECT_EQ(PlayerStepsText::Parse(PlayerStepsText::Flatten(table)), expected);
}

TEST(PlayerStepsText, UnreadablePiecesAreSkippedWithAWarningOrListedByRead) {
    const char* text = "a-1.nodash.b-.c-x.d-1-2.e-99999999999.f- 3..g-+4.h-5";
    // Splitting "d-1-2" at the first dash leaves "1-2", which is no number. The empty piece comes
    // from the two dots in a row.
    const std::vector<std::string> unreadable{"nodash", "b-", "c-x", "d-1-2", "e-99999999999", "f- 3", "", "g-+4"};
    Log::SetConsoleEnabled(false);
    LogCapture log;
    const PlayerStepsText::Reading reading = PlayerStepsText::Read(text);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "Read leaves the reporting to its caller";
    const Entries entries = PlayerStepsText::Parse(text);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(entries, (Entries{{"a", 1}, {"h", 5}}));
    EXPECT_EQ(reading.entries, entries);
    EXPECT_EQ(reading.unreadable, unreadable);
    for (const std::string& piece : unreadable)
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unreadable PlayerSteps entry \"" + piece + "\"")) << piece;
}

}  // namespace
}  // namespace tako::Ostrel::SceneManagement
