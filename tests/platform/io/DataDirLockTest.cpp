/*
 * Checks that a directory lock admits one holder, names it to whoever is refused, and ends with
 * its object or its process. RefusedBy probes by taking the lock itself and, on success, drops it
 * on return, so a probe leaves a free directory free.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/DataDirLock.h"
#include "support/TempDir.h"

namespace tako {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The holder's id, or none when the lock was free.
std::optional<pid_t> RefusedBy(const fs::path& dir) {
    try {
        DataDirLock lock(dir);
        return std::nullopt;
    } catch (const DataDirInUseError& e) {
        EXPECT_EQ(e.Path(), dir);
        EXPECT_THAT(e.what(), ::testing::HasSubstr("in use by another process"));
        // -1 means refused by an unknown holder, which differs both from a free lock and from any
        // real process id.
        return e.Holder() ? *e.Holder() : -1;
    }
}

TEST(DataDirLockTest, OneHolderPerDirectoryUntilItIsReleased) {
    TempDir first;
    TempDir second;
    {
        DataDirLock held(first.Path());
        // A second lock is refused even within the same process.
        EXPECT_EQ(RefusedBy(first.Path()), ::getpid());
        EXPECT_EQ(RefusedBy(second.Path()), std::nullopt) << "another directory is free";
        DataDirLock moved(std::move(held));
        EXPECT_EQ(RefusedBy(first.Path()), ::getpid()) << "a moved lock is still held";
    }
    EXPECT_EQ(RefusedBy(first.Path()), std::nullopt);
    // Releasing frees the lock but leaves its file in place.
    EXPECT_TRUE(fs::exists(first / std::string(DataDirLock::FileName)));
}

TEST(DataDirLockTest, AnotherProcessIsNamedAndAKilledHolderFreesTheDirectory) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataDirLock lock(dir.Path());
        const char byte = 1;
        // The byte is sent only once the lock is held, so the parent's blocking read keeps its
        // probe from coming too early.
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(RefusedBy(dir.Path()), child);
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child has really ended before the next probe.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(RefusedBy(dir.Path()), std::nullopt) << "the lock of a killed game is gone with it";
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(DataDirLockTest, ADirectoryWithoutRoomForTheLockFileIsAnIoError) {
    TempDir dir;
    try {
        DataDirLock lock(dir / "missing");
        FAIL() << "locked a missing directory";
    } catch (const DataDirInUseError&) {
        FAIL() << "reported as in use";
    } catch (const IoError& e) {
        EXPECT_THAT(e.Cause(), ::testing::HasSubstr("tako.lock"));
    }
}

}  // namespace
}  // namespace tako
