// The content checker opens every authored VideoPlayer's clip, so a misspelt or broken clip fails the build's
// checks instead of a start-up.
#include <gtest/gtest.h>

#include <fstream>

#include "VideoTestClips.h"
#include "platform/content/ContentChecker.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "support/TempDir.h"
#include "tools/contentcheck/PlatformChecks.h"

namespace tako::test {
namespace {

// Four players cover the cases: a good clip, none set, a misspelt name and a file that is no
// video. Only the last two are reported; a player without a clip is no issue to the checker.
TEST(VideoContentCheck, ReportsEveryClipAPlayerCannotPlay) {
    testing::TempDir root("tako-video-check");
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "video");
    for (const char* clip : {"count.webm", "garbage.webm"}) {
        std::filesystem::copy_file(VideoTestContent() / "video" / clip, root / "video" / clip);
    }
    // Each stream is a temporary that closes at the end of its statement, so the file is fully
    // written before the checker reads it.
    std::ofstream(root / "build.json") << R"({"scenes": ["Intro"]})";
    std::ofstream(root / "scenes/Intro.json") << R"({"objects": [
        {"name": "Good", "components": [{"type": "VideoPlayer", "fields": {"clip": "video/count.webm"}}]},
        {"name": "Unset", "components": [{"type": "VideoPlayer"}]},
        {"name": "Misspelt", "components": [{"type": "VideoPlayer", "fields": {"clip": "video/intro.wbm"}}]},
        {"name": "Broken", "components": [{"type": "VideoPlayer", "fields": {"clip": "video/garbage.webm"}}]}]})";
    Log::SetConsoleEnabled(false);
    RegisterPlatformTypesForChecks();
    // Rules are shared by the whole process, so clearing them first leaves just the platform's own
    // in this check.
    ContentChecker::ClearRules();
    AddPlatformChecks();
    Resources::SetContentRoot(root.Path());
    const ContentReport report = ContentChecker::CheckScene("Intro");
    // The content root, the rules and the console switch are global too and are put back before
    // the comparison, so a mismatch does not affect later tests.
    Resources::Reset();
    ContentChecker::ClearRules();
    Log::SetConsoleEnabled(true);

    std::vector<std::string> texts;
    for (const ContentIssue& issue : report.Issues()) texts.push_back(issue.Text);
    // Compares the whole list, so an extra issue or another order fails as well.
    EXPECT_EQ(texts, (std::vector<std::string>{
        "scenes/Intro.json: object \"Misspelt\", VideoPlayer: clip \"video/intro.wbm\": no such file",
        "scenes/Intro.json: object \"Broken\", VideoPlayer: clip \"video/garbage.webm\": not a WebM file",
    }));
}

}  // namespace
}  // namespace tako::test
