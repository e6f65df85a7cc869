#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "platform/io/Files.h"

namespace tako {
namespace {

namespace fs = std::filesystem;
using testing::IoTest;

// Two versions of a large file that differ everywhere, so that any mix of them is detected.
std::string Version(char fill, std::size_t size) {
    std::string text(size, fill);
    const std::string tail = std::string("|end-of-") + fill;
    text.replace(size - tail.size(), tail.size(), tail);
    return text;
}

class FilesCrashTest : public IoTest {};

// A child rewrites the file in a loop and is killed at random moments. Whatever the moment, the target holds
// one complete version, and the next start-up removes the torn temporary file.
TEST_F(FilesCrashTest, KilledWriterLeavesEitherTheOldOrTheNewFile) {
    const fs::path dir = Temp() / "saves";
    fs::create_directories(dir);
    const fs::path target = dir / "PlayerData.json";
    const std::string a = Version('a', 3 << 20);
    const std::string b = Version('b', 1 << 20);
    Files::WriteAllText(target, a);

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    constexpr int Rounds = 25;
    int tornTemporaryFiles = 0;
    int sawA = 0;
    int sawB = 0;
    for (int round = 0; round < Rounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                try {
                    Files::WriteAllText(target, (i % 2 == 0) ? b : a);
                } catch (...) {
                    ::_exit(3);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        const std::string now = ReadRaw(target);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": torn file of " << now.size() << " bytes";
        (now == a ? sawA : sawB)++;

        for (const fs::path& listed : Files::List(dir)) EXPECT_EQ(listed.filename(), "PlayerData.json");
        tornTemporaryFiles += Files::CleanLeftovers(dir);
        EXPECT_EQ(RawNames(dir), std::vector<std::string>{"PlayerData.json"});
    }
    // The kills must have hit writes in progress, or the test proved nothing.
    EXPECT_GT(tornTemporaryFiles, 0);
    RecordProperty("torn_temporary_files", tornTemporaryFiles);
    RecordProperty("old_a_new_b", std::to_string(sawA) + "/" + std::to_string(sawB));
}

}  // namespace
}  // namespace tako
