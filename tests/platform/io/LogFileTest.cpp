/*
 * Checks the file side of the log: what each line holds, when files rotate, and what happens when
 * a file cannot be opened or is closed. Log is used through static calls, so its open file and
 * console settings outlive a test and the fixture has to put them back.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "support/TempDir.h"

namespace tako {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// getline drops the line feed, and one at the end of the file adds no empty line, so the size
// equals the number of entries.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    // Runs before _dir is destroyed, so the log file is closed before its directory goes.
    void TearDown() override {
        Log::CloseFile();
        Log::SetConsoleEnabled(true);
        Log::SetConsoleLevel(LogLevel::Info);
    }

    testing::TempDir _dir{"tako-log-file"};
};

TEST_F(LogFileTest, EveryEntryGoesToTheFileWithItsTimeWhateverTheConsoleShows) {
    const fs::path file = _dir / "data" / "tako.log";  // the folder does not exist yet
    ASSERT_TRUE(Log::OpenFile(file));
    EXPECT_EQ(Log::FilePath(), file);
    Log::SetConsoleEnabled(true);
    // The level limits the console alone: the info and warning entries below must still reach the
    // file.
    Log::SetConsoleLevel(LogLevel::Error);
    ::testing::internal::CaptureStderr();
    Log::Info("a tap on Node_top");
    Log::PlatformWarning("slow frame");
    Log::Error("No Slider found");
    const std::string console = ::testing::internal::GetCapturedStderr();
    Log::SetConsoleEnabled(false);
    Log::Info("console off");

    EXPECT_EQ(console, "[E] No Slider found\n");
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u) << Text(file);
    const char* expected[] = {"[I] a tap on Node_top", "[W] slow frame", "[E] No Slider found", "[I] console off"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // "2024-05-01 12:00:00.123 [I] text"
        ASSERT_GT(lines[i].size(), 24u) << lines[i];
        // The time takes 23 characters and a space follows, so the entry starts at index 24. In
        // the same layout index 4 is the first dash of the date and index 13 the first colon of
        // the time.
        EXPECT_EQ(lines[i].substr(24), expected[i]);
        EXPECT_EQ(lines[i][4], '-');
        EXPECT_EQ(lines[i][13], ':');
    }
}

TEST_F(LogFileTest, AFullFileRotatesAndOnlyTheKeptFilesStay) {
    const fs::path file = _dir / "tako.log";
    ASSERT_TRUE(Log::OpenFile(file, 400, 2));
    // An entry takes 36 or 37 bytes with its time and line feed, about 2200 in all. Three files of
    // 400 bytes hold at most 1200, so the oldest entries have to go.
    for (int i = 0; i < 60; ++i) Log::Info("entry " + std::to_string(i));
    Log::CloseFile();

    EXPECT_TRUE(fs::exists(_dir / "tako.1.log"));
    EXPECT_TRUE(fs::exists(_dir / "tako.2.log"));
    EXPECT_FALSE(fs::exists(_dir / "tako.3.log"));
    for (const char* name : {"tako.log", "tako.1.log", "tako.2.log"}) {
        EXPECT_LE(fs::file_size(_dir / name), 400u) << name;
    }
    const std::vector<std::string> newest = Lines(file);
    ASSERT_FALSE(newest.empty());
    EXPECT_TRUE(newest.back().ends_with("[I] entry 59")) << newest.back();
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReportedAndTheLogGoesOn) {
    // A regular file takes the place of the folder, so the log's folder cannot be created.
    std::ofstream(_dir / "plain") << "not a folder";
    LogCapture capture;
    EXPECT_FALSE(Log::OpenFile(_dir / "plain" / "tako.log"));
    EXPECT_TRUE(Log::FilePath().empty());
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "the log file"));
    Log::Info("still logging");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still logging"));
}

TEST_F(LogFileTest, ClosingOrReopeningStopsWritingTheFormerFile) {
    const fs::path first = _dir / "first.log";
    const fs::path second = _dir / "second.log";
    ASSERT_TRUE(Log::OpenFile(first));
    Log::Info("one");
    // Opening the second file without closing the first must switch over, so that "two" goes to
    // the second alone.
    ASSERT_TRUE(Log::OpenFile(second));
    Log::Info("two");
    Log::CloseFile();
    EXPECT_TRUE(Log::FilePath().empty());
    Log::Info("three");
    Log::CloseFile();  // nothing open: harmless

    EXPECT_EQ(Lines(first).size(), 1u) << Text(first);
    ASSERT_EQ(Lines(second).size(), 1u) << Text(second);
    EXPECT_TRUE(Lines(second)[0].ends_with("[I] two"));
}

}  // namespace
}  // namespace tako
