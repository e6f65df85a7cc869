/*
 * Runs the file helpers against a real temporary directory: reading and line splitting, writes
 * that replace a file whole, kept previous copies, clean-up of leftovers, the choice of the data
 * directory and renaming files aside. WriteRaw, ReadRaw and RawNames prepare and inspect the disk
 * apart from the helpers under test, so a temporary file that Files::List would hide still shows
 * up. New content goes to a "~write-….partial" file that takes the target's name at the end, and a
 * held lock on it tells the clean-up that its writer is alive. Two tests fork a child process,
 * which reports back through its exit status.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"

namespace tako {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::IoTest;
using testing::ScopedEnv;
using testing::TempDir;

class FilesTest : public IoTest {};

struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// CR, LF and CRLF each end one line, and a CR directly before an LF belongs to that LF. "a\r\r\nb"
// therefore reads as a, CR, CRLF, b and gives "a", "", "b", while "\r\n\n\r" holds three ends and
// gives three empty lines. A terminator at the very end does not open another line.
TEST_F(FilesTest, ReadLinesSplitsOnEveryTerminatorAndKeepsAnUnterminatedLastLine) {
    const std::vector<LinesCase> cases = {
        {"empty", "", {}},
        {"one line without terminator", "a", {"a"}},
        {"one line with LF", "a\n", {"a"}},
        {"LF", "a\nb\nc", {"a", "b", "c"}},
        {"CRLF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"empty lines kept", "a\n\n\nb\n", {"a", "", "", "b"}},
        {"CR CRLF is two ends", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"only terminators", "\r\n\n\r", {"", "", ""}},
        {"tabs and spaces kept", " a\t \n", {" a\t "}},
        {"BOM dropped", "\xEF\xBB\xBFhead\nrow", {"head", "row"}},
        {"UTF-8 kept", "\xE4\xBD\xA0\xE5\xA5\xBD\r\n", {"\xE4\xBD\xA0\xE5\xA5\xBD"}},
    };
    for (const LinesCase& c : cases) {
        // The cases share one file name, so each write has to replace the text of the case before.
        const fs::path file = Temp() / "lines.txt";
        WriteRaw(file, c.text);
        EXPECT_EQ(Files::ReadLines(file), c.lines) << c.name;
    }
}

TEST_F(FilesTest, ReadAllTextDropsOnlyALeadingBomWhileReadAllBytesKeepsEveryByte) {
    const fs::path file = Temp() / "bom.txt";
    // The length is passed because the text holds a zero byte, where a plain C string would stop.
    // It counts 3 + 1 + 3 + 1 + 1 + 1 = 10 bytes, and dropping the leading BOM leaves the 7
    // expected below. The second BOM is ordinary content and stays.
    WriteRaw(file, std::string("\xEF\xBB\xBFx\xEF\xBB\xBFy\0z", 10));
    EXPECT_EQ(Files::ReadAllText(file), std::string("x\xEF\xBB\xBFy\0z", 7));
    EXPECT_EQ(Files::ReadAllBytes(file).size(), 10u);
    EXPECT_EQ(Files::ReadAllBytes(file).front(), 0xEF);
}

TEST_F(FilesTest, ReadingMissingDirectoryOrOversizedFileThrowsIoErrorWithPath) {
    const fs::path missing = Temp() / "missing.txt";
    try {
        Files::ReadAllText(missing);
        // FAIL returns from the test at once, so the checks after the try block run only when the
        // error came.
        FAIL() << "no IoError";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Path(), missing);
        EXPECT_THAT(e.what(), HasSubstr("missing.txt"));
        EXPECT_THAT(e.Cause(), HasSubstr("No such file"));
    }
    // A directory exists but cannot be read as a file, so it takes the same error path as a
    // missing one.
    EXPECT_THROW(Files::ReadAllBytes(Temp().Path()), IoError);
    WriteRaw(Temp() / "big.txt", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes are refused with a limit of 99 and accepted with 100.
    EXPECT_THROW(Files::ReadAllText(Temp() / "big.txt", 99), IoError);
    EXPECT_EQ(Files::ReadAllText(Temp() / "big.txt", 100).size(), 100u);
}

TEST_F(FilesTest, ListGivesRegularFilesOnlySortedByteWiseWithoutPartialWrites) {
    const fs::path dir = Temp() / "list";
    // A name counts as a partial write only with both the "~write-" start and the ".partial" end.
    // "~write-.partial" is hidden although nothing stands between them, while "x~write-1.partial"
    // and "~write-1234.partial.json" each miss one side and are listed.
    for (const char* name : {"b.json", "B.json", "a.bin", "_x", "\xC3\xA9t\xC3\xA9", "~write-1234.partial",
                             "~write-.partial", "~write-1234.partial.json", "x~write-1.partial", "10", "9"})
        WriteRaw(dir / name, "x");
    // Neither the subdirectory nor the file inside it may appear, so the listing does not descend.
    fs::create_directories(dir / "subdir");
    WriteRaw(dir / "subdir" / "inner.json", "x");

    std::vector<std::string> names;
    for (const fs::path& path : Files::List(dir)) {
        EXPECT_EQ(path.parent_path(), dir);
        names.push_back(path.filename().string());
    }
    // Byte order puts digits before capitals, then "_", small letters, "~" and last the bytes
    // above 0x7F. "10" comes before "9" because the names are compared as text, not as numbers.
    EXPECT_THAT(names, ElementsAre("10", "9", "B.json", "_x", "a.bin", "b.json", "x~write-1.partial",
                                   "~write-1234.partial.json", "\xC3\xA9t\xC3\xA9"));
    // A missing directory is an empty list, not an error, so callers can list before anything was
    // saved.
    EXPECT_THAT(Files::List(Temp() / "no-such-dir"), IsEmpty());
}

TEST_F(FilesTest, ExistsAndDelete) {
    const fs::path file = Temp() / "f.txt";
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_NO_THROW(Files::Delete(file));  // missing is fine
    WriteRaw(file, "x");
    EXPECT_TRUE(Files::Exists(file));
    Files::Delete(file);
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_FALSE(Files::Exists(Temp().Path()));  // a directory is not a file
    // Delete has to refuse a directory, whereas std::filesystem::remove would quietly remove an
    // empty one.
    EXPECT_THROW(Files::Delete(Temp().Path()), IoError);
}

TEST_F(FilesTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    const fs::path file = Temp() / "out" / "record.json";
    // A write does not create missing parent directories, as the failure cases below show, so the
    // test makes this one first.
    fs::create_directories(file.parent_path());
    Files::WriteAllText(file, "a much longer first content");
    // Three bytes replace a much longer text. Writing over the old file without truncating it
    // would leave the old tail behind them.
    Files::WriteAllText(file, "\xE4\xB8\xAD");
    EXPECT_EQ(ReadRaw(file), "\xE4\xB8\xAD");  // no BOM, no trace of the longer old content
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xFF};
    Files::WriteAllBytes(file, bytes);
    EXPECT_EQ(Files::ReadAllBytes(file), bytes);
    // Empty content still replaces the file and leaves one of zero bytes.
    Files::WriteAllText(file, "");
    EXPECT_EQ(ReadRaw(file), "");
    EXPECT_THAT(RawNames(file.parent_path()), ElementsAre("record.json"));
}

// The target depends on a directory made anew for each case, so a case holds a function instead of
// a path. That function also puts the obstacle in place before the write.
struct WriteFailureCase {
    const char* name;
    std::function<fs::path(const fs::path& root)> setUp;  // returns the target to write
};

// Each case lists the root before and after the failing write. Equal lists show that no temporary
// file stayed behind and that nothing was removed.
TEST_F(FilesTest, FailedWriteThrowsLeavesTargetUnchangedAndRemovesTemporaryFile) {
    // Joining an empty path in the last case gives the root with a trailing separator, and such a
    // path has an empty filename().
    const std::vector<WriteFailureCase> cases = {
        {"directory missing", [](const fs::path& root) { return root / "missing" / "f.txt"; }},
        {"parent is a file",
         [](const fs::path& root) {
             WriteRaw(root / "plain", "old");
             return root / "plain" / "f.txt";
         }},
        {"target is a directory",  // fails at the rename, after the data was written
         [](const fs::path& root) {
             fs::create_directories(root / "dir.json" / "inside");
             return root / "dir.json";
         }},
        {"no file name", [](const fs::path& root) { return root / ""; }},
    };
    for (const WriteFailureCase& c : cases) {
        TempDir root;
        const fs::path target = c.setUp(root.Path());
        // Listed after the set-up, so the obstacle itself belongs to the expected names.
        const std::vector<std::string> before = RawNames(root.Path());
        try {
            Files::WriteAllText(target, "new content");
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no IoError";
        } catch (const IoError& e) {
            EXPECT_EQ(e.Path(), target) << c.name;
            EXPECT_FALSE(e.Cause().empty()) << c.name;
        }
        EXPECT_EQ(RawNames(root.Path()), before) << c.name;
        // Applies to the case that made this file: the parent that is no directory must keep its
        // own content.
        if (fs::exists(root.Path() / "plain")) {
            EXPECT_EQ(ReadRaw(root.Path() / "plain"), "old");
        }
        // The directory in the way has an entry inside, which shows that it was not swapped for an
        // empty one or for the new file.
        if (fs::exists(root.Path() / "dir.json")) {
            EXPECT_TRUE(fs::is_directory(root.Path() / "dir.json" / "inside")) << c.name;
        }
    }
}

// A write that runs out of space half way (simulated with a file size limit in a child process) must leave
// the old file and no temporary file, and report the failure.
TEST_F(FilesTest, WriteCutShortByFileSizeLimitKeepsOldContent) {
    const fs::path target = Temp() / "save.json";
    WriteRaw(target, "old content");
    // The size limit holds for a whole process and a lowered hard limit cannot normally be raised
    // again, so it is set in a child that ends right after.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process that writes past the limit. Ignored, it lets the
        // write call fail with an error that the helper can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        // With 4096 bytes allowed and 65536 to write, the start of the temporary file can still
        // reach the disk before the write fails.
        limit.rlim_cur = limit.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Files::WriteAllText(target, std::string(64 * 1024, 'n'));
        } catch (const IoError& e) {
            // Exit code 0 needs both the right cause and the right path. _exit ends the child
            // without running destructors or the rest of the test run, which belong to the parent.
            const std::string cause = e.Cause();
            ::_exit(cause.find("write failed") != std::string::npos && e.Path() == target ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False if a signal ended the child, in which case there would be no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write reported success, 2: wrong error";
    EXPECT_EQ(ReadRaw(target), "old content");
    EXPECT_THAT(RawNames(Temp().Path()), ElementsAre("save.json"));
}

// The copy runs one step behind the file: after "one", "two" and "three" it has been absent, then
// "one", then "two". A write without Keep changes the file and not the copy, so the copy may then
// be more than one generation old.
TEST_F(FilesTest, KeepingThePreviousCopyHoldsExactlyTheGenerationBefore) {
    const fs::path dir = Temp() / "saves";
    fs::create_directories(dir);
    const fs::path file = dir / "PlayerData.json";
    // The dot before "json" becomes "~", so the name of the copy does not contain ".json".
    const fs::path previous = dir / "PlayerData~json.previous";
    EXPECT_EQ(Files::PreviousCopyPath(file), previous);
    const auto keep = Files::PreviousCopy::Keep;

    Files::WriteAllText(file, "one", keep);
    EXPECT_FALSE(fs::exists(previous)) << "no file was replaced";
    Files::WriteAllText(file, "two", keep);
    EXPECT_EQ(ReadRaw(previous), "one");
    Files::WriteAllText(file, "three", keep);
    EXPECT_EQ(ReadRaw(previous), "two");
    EXPECT_EQ(ReadRaw(file), "three");
    Files::WriteAllText(file, "four");  // a plain replace leaves the copy alone
    EXPECT_EQ(ReadRaw(previous), "two");

    // A copy without its file belongs to no generation of a new file.
    fs::remove(file);
    // The copy still holds "two" here. This write replaces no file, so it has to remove that copy,
    // or "two" would pass for the generation before "fresh".
    Files::WriteAllText(file, "fresh", keep);
    EXPECT_FALSE(fs::exists(previous));
    EXPECT_THAT(RawNames(dir), ElementsAre("PlayerData.json"));

    // A failed write leaves both files as they were, and a target that is no file has nothing to keep.
    Files::WriteAllText(file, "fresh 2", keep);
    fs::create_directories(dir / "dir.json");
    // The failure reaches the caller as an exception, and nothing may be logged about a copy that
    // could not be made.
    LogCapture capture;
    EXPECT_THROW(Files::WriteAllText(dir / "dir.json", "x", keep), IoError);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(ReadRaw(file), "fresh 2");
    EXPECT_EQ(ReadRaw(previous), "fresh");
    EXPECT_THAT(RawNames(dir), ElementsAre("PlayerData.json", "PlayerData~json.previous", "dir.json"));
}

// Stands for a writer in another process: an open partial file with its lock held.
class HeldPartialFile {
public:
    // A flock lock belongs to the open file description. Another open of the same file conflicts
    // with it even inside one process, so no second process is needed here.
    explicit HeldPartialFile(const fs::path& path) : _fd(::open(path.c_str(), O_WRONLY | O_CREAT, 0644)) {
        EXPECT_GE(_fd, 0);
        EXPECT_EQ(::flock(_fd, LOCK_EX), 0);
    }
    // Closing the sole descriptor releases the lock but leaves the file on disk, like a writer
    // that died half way.
    ~HeldPartialFile() { ::close(_fd); }

private:
    int _fd;
};

TEST_F(FilesTest, CleanUpRemovesOnlyPartialFilesWhoseWriterHasEnded) {
    const fs::path dir = Temp() / "shared";
    fs::create_directories(dir);
    WriteRaw(dir / "~write-00000000000000aa.partial", "torn, writer gone");
    {
        // While the lock is held, the clean-up takes the "aa" file alone, so it returns 1 and "bb"
        // stays.
        HeldPartialFile inFlight(dir / "~write-00000000000000bb.partial");
        EXPECT_EQ(Files::CleanLeftovers(dir), 1);
        EXPECT_THAT(RawNames(dir), ElementsAre("~write-00000000000000bb.partial"));
    }
    // The block above has ended and released the lock, so the same file now counts as a leftover.
    EXPECT_EQ(Files::CleanLeftovers(dir), 1);
    EXPECT_THAT(RawNames(dir), IsEmpty());
}

// Another game starting on the same directory cleans up while this one saves: every save must still land.
TEST_F(FilesTest, WritesInProgressSurviveACleanUpRunningAlongside) {
    const fs::path dir = Temp() / "shared";
    fs::create_directories(dir);
    const fs::path target = dir / "PlayerData.json";
    constexpr int Writes = 150;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A body of 128 KiB keeps each partial file in being for longer, which gives the clean-up
        // more chances to meet one.
        const std::string content(128 * 1024, 'w');
        for (int i = 0; i < Writes; ++i) {
            try {
                Files::WriteAllText(target, content + std::to_string(i), Files::PreviousCopy::Keep);
            } catch (const IoError&) {
                ::_exit(1);
            }
        }
        ::_exit(0);
    }
    // The clean-up may still take a file just created and not yet locked; its writer notices and makes another.
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) Files::CleanLeftovers(dir);
    // The loop above polls with WNOHANG, which returns 0 while the child runs. The call that
    // finally returns its process id also fills in the status.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a write failed while the other process cleaned up";
    // Writes are numbered from 0, so the last content ends in "149". An older number would mean
    // that a later save was lost.
    EXPECT_EQ(ReadRaw(target), std::string(128 * 1024, 'w') + std::to_string(Writes - 1));
    EXPECT_THAT(RawNames(dir), ElementsAre("PlayerData.json", "PlayerData~json.previous"));
}

// Removes one source after the other and checks that the next one takes over. The chosen directory
// does not exist beforehand in these steps, so PersistentDir also has to create it.
TEST_F(FilesTest, PersistentDirPrefersConfigThenEnvironmentThenUserDataDir) {
    TempDir env;
    TempDir xdg;
    ScopedEnv data("TAKO_DATA_DIR", (env.Path() / "d").string());
    ScopedEnv xdgHome("XDG_DATA_HOME", xdg.Path().string());

    EXPECT_EQ(Files::PersistentDir(), Data());
    EXPECT_TRUE(fs::is_directory(Data()));

    // An empty configuration names no directory, which lets TAKO_DATA_DIR decide. Its value is
    // used as it stands.
    PlatformConfig::Set({});
    EXPECT_EQ(Files::PersistentDir(), env.Path() / "d");
    EXPECT_TRUE(fs::is_directory(env.Path() / "d"));

    // XDG_DATA_HOME is shared between programs, so unlike TAKO_DATA_DIR it gets "tako" appended.
    ScopedEnv noData("TAKO_DATA_DIR", std::nullopt);
    EXPECT_EQ(Files::PersistentDir(), xdg.Path() / "tako");
    EXPECT_TRUE(fs::is_directory(xdg.Path() / "tako"));

    // With both variables gone, the path is built from HOME and the default that the XDG rules
    // give for user data.
    ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", xdg.Path().string());
    EXPECT_EQ(Files::PersistentDir(), xdg.Path() / ".local" / "share" / "tako");
}

TEST_F(FilesTest, WithoutHomeTheDataGoesToTheWorkingDirectoryAndTheLogSaysWhere) {
    PlatformConfig::Set({});
    ScopedEnv noData("TAKO_DATA_DIR", std::nullopt);
    ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv noHome("HOME", std::nullopt);
    const fs::path before = fs::current_path();
    // The fallback lies in the working directory, so the test moves into its temporary directory
    // to keep the source tree free of a "tako-data" folder.
    fs::current_path(Temp().Path());
    LogCapture capture;
    const fs::path dir = Files::PersistentDir();
    // Put back before the first check, because a failing ASSERT leaves the test early and would
    // strand later tests in this directory.
    fs::current_path(before);

    EXPECT_EQ(dir, Temp().Path() / "tako-data");
    EXPECT_TRUE(fs::is_directory(dir));
    ASSERT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "HOME is not set"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, dir.string()));
}

TEST_F(FilesTest, PersistentDirSetUpRemovesLeftoverPartialWrites) {
    WriteRaw(Data() / "~write-0123456789abcdef.partial", "torn");
    WriteRaw(Data() / "PlayerData.json", "{}");
    // Starts like a partial write but lacks the ".partial" end, so it must survive.
    WriteRaw(Data() / "~write-notes.txt", "kept");
    LogCapture capture;
    EXPECT_EQ(Files::PersistentDir(), Data());
    EXPECT_THAT(RawNames(Data()), ElementsAre("PlayerData.json", "~write-notes.txt"));
    EXPECT_EQ(capture.PlatformEntries().size(), 1u);

    // Only the first set-up of a directory cleans; a write in progress elsewhere is not touched later.
    WriteRaw(Data() / "~write-aaaa.partial", "in flight");
    Files::PersistentDir();
    EXPECT_TRUE(fs::exists(Data() / "~write-aaaa.partial"));
    // The file was free to be taken all along, since nobody holds its lock. It survived the call
    // above because that directory had already been set up.
    EXPECT_EQ(Files::CleanLeftovers(Data()), 1);
}

TEST_F(FilesTest, PersistentDirThatCannotBeCreatedThrows) {
    // A regular file stands where a parent directory is needed, so creating "blocker/data" must
    // fail.
    WriteRaw(Temp() / "blocker", "x");
    PlatformConfig config;
    config.PersistentDir = (Temp() / "blocker" / "data").string();
    PlatformConfig::Set(config);
    EXPECT_THROW(Files::PersistentDir(), IoError);
}

struct AsideCase {
    std::string name;
    std::string tag;
    std::string expected;
};

// The name is joined as name, dot, tag, dash and time, and then the dot of each ".json" or ".bin"
// becomes "~". The replacement has to see the joined text: "r" and "bin" are harmless apart but
// give "r.bin", hence "r~bin-…". It matches substrings and not extensions, so "x.binary" changes
// too. In "..json" only the second dot starts a match, which gives ".~json".
TEST_F(FilesTest, AsideNamesNeverContainTheRecordSubstrings) {
    const std::vector<AsideCase> cases = {
        {"PlayerData.json", "corrupt", "PlayerData~json.corrupt-20261223-051500"},
        {"PlayerData.bin", "corrupt", "PlayerData~bin.corrupt-20261223-051500"},
        {"a.json.bin", "corrupt", "a~json~bin.corrupt-20261223-051500"},
        {"x.binary", "corrupt", "x~binary.corrupt-20261223-051500"},
        {"preferences.kv", "corrupt", "preferences.kv.corrupt-20261223-051500"},
        {"r", "x.json", "r.x~json-20261223-051500"},
        {"r", "bin", "r~bin-20261223-051500"},  // "r" + ".bin"
        {"..json", "corrupt", ".~json.corrupt-20261223-051500"},
    };
    for (const AsideCase& c : cases) {
        const std::string aside = Files::AsideName(c.name, c.tag, "20261223-051500");
        EXPECT_EQ(aside, c.expected) << c.name;
        // Checks the rule itself besides the table, so a wrong expected name cannot hide a breach.
        EXPECT_EQ(aside.find(".json"), std::string::npos) << aside;
        EXPECT_EQ(aside.find(".bin"), std::string::npos) << aside;
    }
}

TEST_F(FilesTest, RenameAsideKeepsContentAndNeverOverwritesAnEarlierAsideFile) {
    const fs::path dir = Temp() / "store";
    WriteRaw(dir / "PlayerData.json", "first");
    const fs::path first = Files::RenameAside(dir / "PlayerData.json");
    WriteRaw(dir / "PlayerData.json", "second");
    // Both renames can fall within the same second, so a time stamp in seconds is not enough to
    // keep the two names apart.
    const fs::path second = Files::RenameAside(dir / "PlayerData.json");
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadRaw(first), "first");
    EXPECT_EQ(ReadRaw(second), "second");
    EXPECT_THAT(first.filename().string(), ::testing::StartsWith("PlayerData~json.corrupt-"));
    EXPECT_FALSE(Files::Exists(dir / "PlayerData.json"));
    // The second rename moved the file away, so there is nothing left to set aside and the call
    // must throw.
    EXPECT_THROW(Files::RenameAside(dir / "PlayerData.json"), IoError);
}

}  // namespace
}  // namespace tako
