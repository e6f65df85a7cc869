/*
 * Runs the static Resources lookup against real files in a temporary folder: which names a content
 * root yields, how clashing names are reported, which paths are refused and how the root is
 * chosen. Tests write their files first and then install a root or ask for one. The root lives
 * behind static calls, so the order of SetContentRoot, PlatformConfig::Set and Reset decides what
 * a later lookup sees.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "platform/io/Resources.h"

namespace tako {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::IoTest;
using testing::ScopedEnv;
using testing::TempDir;

class ResourcesTest : public IoTest {
protected:
    // Builds one tree with a sample for each naming rule: nested folders, a byte order mark, no
    // extension, two extensions, and a hidden folder and file. It returns the root so a caller can
    // create and keep the path in one expression.
    fs::path MakeContent(const fs::path& root) {
        WriteRaw(root / "build.json", "{}");
        WriteRaw(root / "lang" / "refText.csv", "\xEF\xBB\xBFkey,,en\n");
        WriteRaw(root / "Dialog" / "TUT01.txt", "id\tscene\n");
        WriteRaw(root / "fonts" / "Rocco.ttf", "font");
        WriteRaw(root / "notes", "no extension");
        WriteRaw(root / "archive.tar.gz", "last extension only");
        WriteRaw(root / ".git" / "config.txt", "hidden folder");
        WriteRaw(root / "lang" / ".refText.csv.swp", "hidden file");
        return root;
    }
};

TEST_F(ResourcesTest, NamesAreRelativePathsWithoutTheirExtension) {
    const fs::path root = MakeContent(Temp() / "content");
    Resources::SetContentRoot(root);
    // ElementsAre checks the order too: names sort by byte, so the capital D comes before a. The
    // entries under .git and the dot file yield no name.
    EXPECT_THAT(Resources::Names(),
                ElementsAre("Dialog/TUT01", "archive.tar", "build", "fonts/Rocco", "lang/refText", "notes"));

    struct Case {
        const char* name;
        std::optional<std::string> text;
    };
    // Names must match exactly: a leading slash or a backslash is not normalised, it simply finds
    // nothing.
    const std::vector<Case> cases = {
        {"lang/refText", "key,,en\n"},  // BOM dropped
        {"Dialog/TUT01", "id\tscene\n"},
        {"notes", "no extension"},
        {"lang/refText.csv", std::nullopt},  // the extension is not part of the name
        {"lang/reftext", std::nullopt},      // case-sensitive
        {"lang", std::nullopt},              // folders are not resources
        {"/lang/refText", std::nullopt},
        {"lang\\refText", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::LoadText(c.name), c.text) << c.name;

    EXPECT_EQ(Resources::FindFile("fonts/Rocco"), root / "fonts" / "Rocco.ttf");
    EXPECT_EQ(Resources::FindFile("fonts/Missing"), std::nullopt);
}

TEST_F(ResourcesTest, TwoFilesForOneNameAreReportedTogether) {
    const fs::path root = Temp() / "content";
    WriteRaw(root / "lang" / "refText.csv", "a");
    WriteRaw(root / "lang" / "refText.txt", "b");
    WriteRaw(root / "fonts" / "Rocco.ttf", "c");
    WriteRaw(root / "fonts" / "Rocco.otf", "d");
    WriteRaw(root / "fine.json", "e");
    try {
        // Clashes have to surface here, while the root is being set, not at a later lookup.
        Resources::SetContentRoot(root);
        FAIL() << "duplicates accepted";
    } catch (const ResourceError& e) {
        const std::string message = e.what();
        EXPECT_THAT(message, HasSubstr("\"lang/refText\": lang/refText.csv lang/refText.txt"));
        // The files of a clash are listed in sorted order: Rocco.otf comes first although it was
        // written second.
        EXPECT_THAT(message, HasSubstr("\"fonts/Rocco\": fonts/Rocco.otf fonts/Rocco.ttf"));
        EXPECT_THAT(message, ::testing::Not(HasSubstr("fine")));
    }
}

TEST_F(ResourcesTest, ContentPathStaysInsideTheContentFolder) {
    const fs::path root = MakeContent(Temp() / "content");
    Resources::SetContentRoot(root);
    // Level001.json is not written by MakeContent, so a path to a file that does not exist is
    // still accepted.
    EXPECT_EQ(Resources::ContentPath("scenes/Level001.json"), root / "scenes" / "Level001.json");
    // "scenes/../../secret" goes down one folder and up two, so it ends outside; "a/.." ends at
    // the root itself, which is refused as well.
    for (const char* bad : {"", "/etc/passwd", "../secret", "scenes/../../secret", "a/.."})
        EXPECT_THROW(Resources::ContentPath(bad), ResourceError) << bad;
}

TEST_F(ResourcesTest, RootComesFromConfigThenEnvironment) {
    const fs::path fromConfig = MakeContent(Temp() / "config-content");
    const fs::path fromEnv = Temp() / "env-content";
    WriteRaw(fromEnv / "only-in-env.txt", "env");
    ScopedEnv env("TAKO_CONTENT_DIR", fromEnv.string());

    // This is a local copy, so each change below needs its own PlatformConfig::Set.
    PlatformConfig config = PlatformConfig::Current();
    config.ContentDir = fromConfig.string();
    PlatformConfig::Set(config);
    EXPECT_EQ(Resources::ContentRoot(), fromConfig);
    EXPECT_EQ(Resources::LoadText("only-in-env"), std::nullopt);

    config.ContentDir.clear();  // picked up without a reset
    PlatformConfig::Set(config);
    EXPECT_EQ(Resources::ContentRoot(), fromEnv);
    EXPECT_EQ(Resources::LoadText("only-in-env"), "env");

    Resources::SetContentRoot(fromConfig);  // an explicit root wins over both
    EXPECT_EQ(Resources::LoadText("only-in-env"), std::nullopt);
    // ContentDir is empty by now, so dropping the explicit root falls back to the environment
    // folder.
    Resources::Reset();
    EXPECT_EQ(Resources::LoadText("only-in-env"), "env");

    EXPECT_THROW(Resources::SetContentRoot(Temp() / "missing"), ResourceError);
}

TEST_F(ResourcesTest, DefaultRootIsTheNearestContentFolderWithABuildList) {
    const fs::path top = Temp().Path();
    WriteRaw(top / "content" / "build.json", "{}");
    WriteRaw(top / "a" / "content" / "readme.txt", "no build list here");
    fs::create_directories(top / "a" / "b" / "c");
    EXPECT_EQ(Resources::FindContentFolderFrom(top / "a" / "b" / "c"), top / "content");
    WriteRaw(top / "a" / "content" / "build.json", "{}");
    EXPECT_EQ(Resources::FindContentFolderFrom(top / "a" / "b" / "c"), top / "a" / "content");
    // The starting folder is searched too, and only upward: a/content now qualifies but lies below
    // top.
    EXPECT_EQ(Resources::FindContentFolderFrom(top), top / "content");
}

}  // namespace
}  // namespace tako
