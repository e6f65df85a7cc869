/*
 * Writes small JSON effector files into a temporary content root and loads them back, through
 * LoadNodeEffectorAsset directly and through the typed asset registry. The fixture points
 * Resources at that root before a test body runs and puts the earlier root back afterwards, so the
 * relative paths in the tests resolve to the files just written. Good files are checked field by
 * field; bad or absent ones must give a null pointer and exactly one logged error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/LayerMask.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "world/EmptyNodeEffector.h"
#include "world/NodeEffectorAsset.h"
#include "world/WorldTypes.h"

namespace tako {
namespace {

class EffectorAsset : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        LayerMask::ResetToDefaults();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        _root = std::filesystem::temp_directory_path() / ("tako_effectors_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root / "effectors");
        _previousRoot = Resources::ContentRoot();
        Resources::SetContentRoot(_root);
    }
    void TearDown() override {
        Resources::SetContentRoot(_previousRoot);
        std::filesystem::remove_all(_root);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it.
        std::ofstream(_root / "effectors" / name) << text;
    }
    std::filesystem::path _root;
    std::filesystem::path _previousRoot;
};

TEST_F(EffectorAsset, ReadsTheAuthoredFields) {
    Write("Empty.effector.json", R"({"kind": "EmptyNodeEffector"})");
    Write("Guarded.effector.json",
          R"({"name": "Guarded", "_nodePriority": 3, "_playerException": ["INSIDE_PLUM"],
              "_ignoreExecutionOnSelectLayers": ["Obstacle", "Friend"]})");
    const std::unique_ptr<NodeEffectorSO> empty = LoadNodeEffectorAsset("effectors/Empty.effector.json");
    ASSERT_NE(empty, nullptr);
    // The JSON holds no name, so it comes from the file: Empty.effector.json gives Empty.
    EXPECT_EQ(empty->Name(), "Empty");
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_NE(dynamic_cast<EmptyNodeEffector*>(empty.get()), nullptr);

    const std::unique_ptr<NodeEffectorSO> guarded = LoadNodeEffectorAsset("effectors/Guarded.effector.json");
    ASSERT_NE(guarded, nullptr);
    EXPECT_EQ(guarded->NodePriority(), 3);
    EXPECT_EQ(guarded->PlayerException(), (std::vector<PlayerSelection>{PlayerSelection::INSIDE_PLUM}));
    EXPECT_EQ(guarded->IgnoreExecutionOnSelectLayers(), LayerMask::GetMask("Obstacle", "Friend"));
}

TEST_F(EffectorAsset, BadFilesAreReportedAndGiveNothing) {
    // One defect per file: a wrong root type, a wrong value type, three unknown names, then text
    // that does not parse.
    const std::pair<const char*, const char*> cases[] = {
        {"List.effector.json", "[1, 2]"},
        {"Priority.effector.json", R"({"_nodePriority": "high"})"},
        {"Who.effector.json", R"({"_playerException": ["NOBODY"]})"},
        {"Layer.effector.json", R"({"_ignoreExecutionOnSelectLayers": ["Nowhere"]})"},
        {"Kind.effector.json", R"({"kind": "SomethingElse"})"},
        {"Broken.effector.json", "{"},
    };
    for (const auto& [file, text] : cases) {
        Write(file, text);
        // A fresh capture for each case, so the count covers one load.
        LogCapture log;
        EXPECT_EQ(LoadNodeEffectorAsset(std::string("effectors/") + file), nullptr) << file;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << file;
    }
    LogCapture log;
    EXPECT_EQ(LoadNodeEffectorAsset("effectors/Missing.effector.json"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(EffectorAsset, TheAssetRegistryLoadsEffectorsByPath) {
    RegisterWorldTypes();
    Write("Slow.effector.json", R"({"_nodePriority": 7})");
    NodeEffectorSO* effector = Assets::Load<NodeEffectorSO>("effectors/Slow.effector.json");
    ASSERT_NE(effector, nullptr);
    EXPECT_EQ(effector->Name(), "Slow");
    EXPECT_EQ(effector->NodePriority(), 7);
    // A second load of the same path returns the same object, not a new one.
    EXPECT_EQ(Assets::Load<NodeEffectorSO>("effectors/Slow.effector.json"), effector);
}

}  // namespace
}  // namespace tako
