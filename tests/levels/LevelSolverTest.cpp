// The level solver and the compiler's proof: fewest steps found by playing, targets below them and levels without
// an end refused, stored solutions checked, and the swipe lock of still levels.

#include <gtest/gtest.h>

#include <filesystem>

#include "LevelFixture.h"
#include "LevelSolverFixture.h"

namespace tako::levelc {
namespace {

using test::Compile;
using test::SolverContent;

const std::string Row = R"(name: Level001
chapter: 1
level: 1
target: TARGET
note: A row.
view: {start: 90, range: 0-90, cubelen: 10}
outside:
  y0: |
    ROW
inside:
  y1: |
    .##
elements:
  start: outside (0,0,0) top
  endbutton: outside (3,0,0) top
)";

std::string RowLevel(const std::string& target, const std::string& row = "####") {
    std::string s = Row;
    s.replace(s.find("TARGET"), 6, target);
    s.replace(s.find("ROW"), 3, row);
    return s;
}

const std::string Walk = "wait 2.5\ntap node MapManager/OutsideMap/OutsideCubeManager/Cube_3_0_0/Node_top\nwait 6\n";

TEST_F(SolverContent, TheProofGivesTheFewestStepsAndRefusesWhatCannotBePlayed) {
    struct Case {
        const char* what;
        std::string level;
        std::optional<std::string> solution;
        bool ok;
        const char* report;
    };
    const Case cases[] = {
        {"target met", RowLevel("3"), Walk, true, "test.level: finishable in 3 steps (target 3,"},
        {"target above the fewest", RowLevel("5"), Walk, true, "finishable in 3 steps (target 5,"},
        {"target below", RowLevel("2"), Walk, false, "test.level:4: target 2 is below the fewest steps, 3:\ntap node "
                                                     "MapManager/OutsideMap/OutsideCubeManager/Cube_3_0_0/Node_top\n"},
        {"no way to the end", RowLevel("3", "##.#"), Walk, false, "test.level: the level cannot be finished"},
        {"stored solution stops short", RowLevel("3"),
         std::string("wait 2.5\ntap node MapManager/OutsideMap/OutsideCubeManager/Cube_2_0_0/Node_top\nwait 6\n"), false,
         "the stored solution levels/solutions/Level001.script does not reach the end"},
        {"no stored solution", RowLevel("3"), std::nullopt, false, "no stored solution in levels/solutions/Level001.script"},
    };
    for (const Case& c : cases) {
        const LevelProof proof = ProveLevel(Compile(c.level), "test.level", 4, c.solution);
        EXPECT_EQ(proof.ok, c.ok) << c.what << ":\n" << proof.report;
        EXPECT_NE(proof.report.find(c.report), std::string::npos) << c.what << ":\n" << proof.report;
    }
}

// The way the solver finds must play: from the start, its moves complete the level in its step count.
TEST_F(SolverContent, TheSolutionFoundPlaysToTheEnd) {
    // Walk to the end of the row, turn to the inside, walk on to the button.
    const CompiledLevel level = Compile(R"(name: Level003
chapter: 1
level: 3
target: 5
note: Two worlds.
view: {start: 90, range: 0-90, cubelen: 10}
outside:
  y0: |
    ###
inside:
  y1: |
    ..##
    ...#
    ...#
elements:
  start: outside (0,0,0) top
  endbutton: inside (3,1,2) floor
)");
    LevelPlay play(level.name, SceneText(level.scene));
    ASSERT_TRUE(play.Restart()) << play.Problem();
    const Solution solution = SolveLevel(play);
    ASSERT_TRUE(solution.decided) << solution.problem;
    ASSERT_TRUE(solution.solvable);
    ASSERT_TRUE(play.Restart());
    for (const PlayMove& move : solution.moves) ASSERT_TRUE(play.Play(move)) << move.Text() << ": " << play.Problem();
    EXPECT_TRUE(play.State().completed);
    EXPECT_EQ(play.State().steps, solution.steps);
    EXPECT_EQ(solution.steps, 5);
    bool turned = false;
    for (const PlayMove& m : solution.moves) turned = turned || m.kind == PlayMove::Kind::Swipe;
    EXPECT_TRUE(turned) << solution.Script();
}

// A level authored with swipe: false keeps its view through the whole level, after the start hands input over.
TEST_F(SolverContent, AStillLevelCannotBeTurned) {
    for (const bool still : {true, false}) {
        std::string text = RowLevel("3");
        if (still) text.replace(text.find("cubelen: 10}"), 12, "cubelen: 10, swipe: false}");
        const CompiledLevel level = Compile(text);
        LevelPlay play(level.name, SceneText(level.scene));
        ASSERT_TRUE(play.Restart()) << play.Problem();
        ASSERT_TRUE(play.Play(PlayMove::Swipe(1200.0f))) << play.Problem();
        if (still) {
            EXPECT_NEAR(play.State().viewAngle, 90.0f, 0.01f);
        } else {
            EXPECT_LT(play.State().viewAngle, 89.0f);
        }
        bool swipes = false;
        for (const PlayMove& m : play.Moves()) swipes = swipes || m.kind == PlayMove::Kind::Swipe;
        EXPECT_EQ(swipes, !still);
    }
}

}  // namespace
}  // namespace tako::levelc
