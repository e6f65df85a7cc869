// Levels larger than one screen: the compiler's checks hold them to what the start view shows, the scene stays far
// below the file limit, and a 10,000-cube level loads and plays.

#include <gtest/gtest.h>

#include "GridLevel.h"
#include "LevelFixture.h"
#include "LevelPlay.h"
#include "LevelSolverFixture.h"
#include "platform/content/SceneLoader.h"

namespace tako::levelc {
namespace {

using test::Compile;
using test::SolverContent;

// The compiler's error for a level text, or "" when it compiles.
std::string CompileError(const std::string& text) {
    try {
        Compile(text);
        return "";
    } catch (const LevelError& e) {
        return e.what();
    }
}

TEST(LargeLevel, OnlyALevelMarkedLargerThanTheViewMayReachBeyondIt) {
    const GridLevel grid = MakeGridLevel(400);
    EXPECT_EQ(CompileError(grid.text), "");
    std::string fitted = grid.text;
    fitted.replace(fitted.find(", fit: false"), 12, "");
    const std::string error = CompileError(fitted);
    EXPECT_NE(error.find("does not fit the view"), std::string::npos) << error;
}

TEST(LargeLevel, ShownNodesOfALargeLevelKeepTheirDepthBands) {
    // A cube floating high above the block, on screen near the start but nearer the camera than the outside
    // world's tap window reaches.
    const GridLevel grid = MakeGridLevel(800);
    ASSERT_EQ(grid.start, 9);
    std::string text = grid.text;
    text.insert(text.find("inside:"), "  y9: |\n    .\n    .\n    .\n    ..#\n");
    const std::string error = CompileError(text);
    EXPECT_NE(error.find("outside its world's band"), std::string::npos) << error;
}

TEST_F(SolverContent, ATenThousandCubeLevelCompilesLoadsAndATapWalks) {
    const GridLevel grid = MakeGridLevel(10000);
    const CompiledLevel level = Compile(grid.text);
    EXPECT_EQ(level.outside.cubes.size() + level.inside.cubes.size(), 10000u);
    const std::string text = SceneText(level.scene);
    EXPECT_LT(text.size(), 8u << 20) << "the scene limit";
    const auto problem = SceneLoader::Validate(text, "scenes/Level001.json", SceneLoader::ContentPrefabs());
    ASSERT_FALSE(problem) << problem->Text();

    LevelPlay play(level.name, text);
    ASSERT_TRUE(play.Restart()) << play.Problem();
    EXPECT_EQ(play.State().node, grid.StartNode());
    const std::string next = grid.TopNode(grid.start, grid.start + 1);
    ASSERT_TRUE(play.Play(PlayMove::Tap(next))) << play.Problem();
    EXPECT_EQ(play.State().node, next);
    EXPECT_EQ(play.State().steps, 1);
}

}  // namespace
}  // namespace tako::levelc
