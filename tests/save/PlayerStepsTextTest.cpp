/*
 * Checks that player steps text, key-value pairs joined by a dash and separated by dots, survives
 * Flatten followed by Parse, and that an unreadable piece is dropped with a warning while its
 * neighbours are still read.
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
    // A negative value gives two dashes, "neg--1"; splitting at the last one would return the key
    // "neg-" with 1 instead of "neg" with -1.
    table.Add("neg", -1);
    table.Add("max", 2147483647);
    const Entries expected{{"0", 0}, {"12", 7}, {"12Player", 9}, {"neg", -1}, {"max", 2147483647}};
    EXPECT_EQ(PlayerStepsText::Parse(PlayerStepsText::Flatten(table)), expected);
}

TEST(PlayerStepsText, UnreadablePiecesAreSkippedWithAWarning) {
    Log::SetConsoleEnabled(false);
    LogCapture log;
    const Entries entries = PlayerStepsText::Parse("a-1.nodash.b-.c-x.d-1-2.e-99999999999.f- 3..g-+4.h-5");
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(entries, (Entries{{"a", 1}, {"h", 5}}));
    // The empty piece comes from the two dots after "f- 3".
    for (const char* piece : {"nodash", "b-", "c-x", "d-1-2", "e-99999999999", "f- 3", "", "g-+4"})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("Unreadable PlayerSteps entry \"") + piece + "\""))
            << piece;
}

}  // namespace
}  // namespace tako::Ostrel::SceneManagement
