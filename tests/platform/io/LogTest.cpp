/*
 * Checks that a log call reaches the console, the live LogCapture objects and the registered
 * listeners with level, source, text and frame intact. Tests write through Log and then compare
 * what a capture recorded with what GoogleTest caught on stderr. The frame provider, console
 * switch, console level and listeners are process-wide, so whatever a test changes has to be put
 * back before the next one runs.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/Log.h"

namespace tako {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LogTest : public ::testing::Test {
protected:
    // Console settings are not reset here; tests that change them restore them themselves.
    ~LogTest() override { Log::SetFrameProvider({}); }
};

// Function pointers let one loop run the same checks over the six entry points.
struct WriteCase {
    void (*write)(std::string_view);
    LogLevel level;
    LogSource source;
    const char* prefix;
};

TEST_F(LogTest, EachCallWritesItsLevelAndSourceWithTheTextUnchanged) {
    const std::vector<WriteCase> cases = {
        {&Log::Info, LogLevel::Info, LogSource::Game, "[I] "},
        {&Log::Warning, LogLevel::Warning, LogSource::Game, "[W] "},
        {&Log::Error, LogLevel::Error, LogSource::Game, "[E] "},
        {&Log::PlatformInfo, LogLevel::Info, LogSource::Platform, "[I] "},
        {&Log::PlatformWarning, LogLevel::Warning, LogSource::Platform, "[W] "},
        {&Log::PlatformError, LogLevel::Error, LogSource::Platform, "[E] "},
    };
    // Chinese text, a leading bracket that looks like a prefix, and text that a format string would eat.
    const std::vector<std::string> texts = {"\xE5\x85\xB3\xE5\x8D\xA1\xE5\xAE\x8C\xE6\x88\x90", "[W] x",
                                            "{} %s {0}", "", "two\nlines"};
    for (const WriteCase& c : cases) {
        for (const std::string& text : texts) {
            // A new capture for each text keeps the expected entry count at exactly one.
            LogCapture capture;
            ::testing::internal::CaptureStderr();
            c.write(text);
            const std::string console = ::testing::internal::GetCapturedStderr();
            const std::vector<LogEntry> entries = capture.Entries();
            // Must be an ASSERT: front() on an empty vector is undefined.
            ASSERT_EQ(entries.size(), 1u);
            const LogEntry& entry = entries.front();
            EXPECT_EQ(entry.level, c.level);
            EXPECT_EQ(entry.source, c.source);
            EXPECT_EQ(entry.text, text);
            // Leaving out the source matches entries of either source, since this also holds for
            // the Platform calls.
            EXPECT_TRUE(capture.Contains(c.level, text));
            EXPECT_TRUE(capture.Contains(c.level, text, c.source));
            // The prefix is added even if the text already looks prefixed: a warning with "[W] x"
            // prints "[W] [W] x". Empty text still prints the prefix and a newline.
            EXPECT_EQ(console, std::string(c.prefix) + text + "\n");
        }
    }
}

TEST_F(LogTest, GameEntriesLeavePlatformDiagnosticsOut) {
    LogCapture capture;
    Log::Info("game one");
    Log::PlatformWarning("zero look rotation");
    Log::Error("game two");
    std::vector<std::string> game;
    for (const LogEntry& e : capture.GameEntries()) game.push_back(e.text);
    EXPECT_THAT(game, ElementsAre("game one", "game two"));
    ASSERT_EQ(capture.PlatformEntries().size(), 1u);
    // The warning was recorded, but as a Platform entry, so asking for Game must not find it.
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "zero look rotation", LogSource::Game));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "game one"));  // level matters
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "look rot"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(LogTest, EntriesCarryTheFrameOfTheProvider) {
    int frame = 41;
    // The lambda refers to a local variable, so the provider must be removed before this test
    // returns.
    Log::SetFrameProvider([&] { return frame; });
    LogCapture capture;
    Log::Info("a");
    frame = 42;
    Log::PlatformInfo("b");
    Log::SetFrameProvider({});
    Log::Info("c");
    std::vector<int> frames;
    for (const LogEntry& e : capture.Entries()) frames.push_back(e.frame);
    // The frame is fixed when the entry is written: "a" keeps 41 although the variable is 42 by
    // the time it is read. Without a provider the frame is 0.
    EXPECT_THAT(frames, ElementsAre(41, 42, 0));
}

TEST_F(LogTest, CapturesNestAndEachSeesOnlyWhatHappenedWhileItLived) {
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        Log::Warning("inside");
        EXPECT_THAT(inner.Entries(), ElementsAre(LogEntry{LogLevel::Warning, "inside", LogSource::Game, 0}));
        inner.Clear();
        EXPECT_THAT(inner.Entries(), IsEmpty());
    }
    Log::Error("after");
    // The outer capture also holds "inside": clearing the inner one empties that capture alone.
    EXPECT_EQ(outer.Entries().size(), 3u);
}

TEST_F(LogTest, ListenersGetEveryEntryUntilRemoved) {
    std::vector<std::string> seen;
    const LogListenerToken token = Log::AddListener([&](const LogEntry& e) { seen.push_back(e.text); });
    const LogListenerToken throwing = Log::AddListener([](const LogEntry&) { throw std::runtime_error("x"); });
    // The flag outlives the test, so it is switched on again below; other tests compare console
    // output.
    Log::SetConsoleEnabled(false);
    ::testing::internal::CaptureStderr();
    Log::Info("one");  // a throwing listener does not stop the others or the caller
    ::testing::internal::GetCapturedStderr();
    Log::RemoveListener(throwing);
    Log::RemoveListener(token);
    Log::RemoveListener(token);  // twice is harmless
    Log::Info("two");
    Log::SetConsoleEnabled(true);
    EXPECT_THAT(seen, ElementsAre("one"));
}

TEST_F(LogTest, ListenerThatLogsDoesNotRecurseForever) {
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    // The callback logs from within a log call, so the text would grow as "x", "x+", "x++" without
    // end if nothing cut it off.
    const LogListenerToken token = Log::AddListener([](const LogEntry& e) { Log::Info(e.text + "+"); });
    Log::Info("x");
    Log::RemoveListener(token);
    Log::SetConsoleEnabled(true);
    // At least the original and one nested entry must survive. The upper bound leaves the exact
    // cut-off depth open.
    EXPECT_GE(capture.Entries().size(), 2u);
    EXPECT_LE(capture.Entries().size(), 8u);
}

TEST_F(LogTest, WritesFromManyThreadsAreAllRecorded) {
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) Log::PlatformInfo("tick");
        });
    // Joining first ensures that the writes are finished before they are counted: 4 threads times
    // 500 is 2000, and a lost update would show as a smaller number.
    for (std::thread& thread : threads) thread.join();
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(capture.Count(LogLevel::Info), 2000);
}

TEST_F(LogTest, ConsoleLevelFiltersOnlyTheConsole) {
    LogCapture capture;
    Log::SetConsoleLevel(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    Log::Info("quiet");
    Log::Warning("loud");
    const std::string console = ::testing::internal::GetCapturedStderr();
    // Restores the level at which "[I]" lines are printed, which the first test relies on.
    Log::SetConsoleLevel(LogLevel::Info);
    // The threshold is inclusive, so a warning passes at level Warning.
    EXPECT_EQ(console, "[W] loud\n");
    EXPECT_EQ(capture.Entries().size(), 2u);
}

}  // namespace
}  // namespace tako
