// A conductor in a level file: the compiler places it on its turntable where four tops meet, the game starts it,
// and the solver plays its turn as one of the player's moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LevelFixture.h"
#include "LevelSolverFixture.h"
#include "platform/core/SceneObject.h"
#include "puzzle/ConductorFriend.h"

namespace tako::levelc {
namespace {

using test::Compile;
using test::SolverContent;

// A level with a conductor at the corner of (0,0,0), Tako starting off its turntable; `view` as written in the file.
std::string TurntableLevel(const std::string& view) {
    std::string text = R"(name: Level001
chapter: 1
level: 1
target: 2
note: A conductor beside the way.
)";
    text += "view: {" + view + "}\n";
    text += R"(outside:
  y0: |
    ###
    ###
inside:
  y1: |
    .##
elements:
  start: outside (2,0,1) top
  endbutton: outside (2,0,0) top
  conductor: {name: Spin, at: outside (0,0,0) top}
)";
    return text;
}

// The view stays put: the solver's states are the characters' nodes and the turntable's quarter.
const std::string Turntable = TurntableLevel("start: 90, range: 0-90, cubelen: 10, swipe: false");

const std::string kConductor = "MechanicManager/Conductor_Spin";

bool HasTap(const std::vector<PlayMove>& moves, const std::string& path) {
    return std::any_of(moves.begin(), moves.end(),
                       [&](const PlayMove& m) { return m.kind == PlayMove::Kind::Tap && m.node == path; });
}

TEST(ConductorLevelTest, TheConductorStandsWhereFourTopsMeetUnderTheMechanicManager) {
    const CompiledLevel level = Compile(Turntable);
    const std::string scene = SceneText(level.scene);
    EXPECT_NE(scene.find("\"Conductor_Spin\""), std::string::npos);
    EXPECT_NE(scene.find("\"ConductorFriend\""), std::string::npos);
    EXPECT_NE(scene.find("\"MechanicManager/Conductor_Spin/Parent\""), std::string::npos) << "the turntable";
}

TEST(ConductorLevelTest, AConductorStandsOnTheGroundAndOnceByName) {
    struct Case {
        const char* what;
        std::string element;
        const char* message;
    };
    const Case cases[] = {
        {"on a wall", "conductor: {name: Spin, at: outside (0,0,0) wz}", "a conductor stands on the ground"},
        {"a bend it does not know", "conductor: {name: Spin, at: outside (0,0,0) top, bend: Up}",
         "a conductor's bend is"},
        {"no name", "conductor: {at: outside (0,0,0) top}", "a conductor needs a \"name\""},
        {"twice", "conductor: {name: Spin, at: outside (1,0,0) top}", "conductor \"Spin\" is given twice"},
        {"no node there", "conductor: {name: Spin2, at: outside (0,0,5) top}", "conductor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Compile(Turntable + "  " + c.element + "\n");
            ADD_FAILURE() << "compiled";
        } catch (const LevelError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(SolverContent, TheSolverTurnsTheTurntableAsAMoveAndKeepsItsQuarterInTheState) {
    const CompiledLevel level = Compile(Turntable);
    LevelPlay play(level.name, SceneText(level.scene));
    ASSERT_TRUE(play.Restart()) << play.Problem();
    const PlayState before = play.State();
    ASSERT_TRUE(HasTap(play.Moves(), kConductor)) << "tappable while Tako stands off its turntable";

    ASSERT_TRUE(play.Play(PlayMove::Tap(kConductor))) << play.Problem();
    const PlayState after = play.State();
    EXPECT_EQ(after.Place(), before.Place()) << "Tako did not move";
    EXPECT_NE(after.Key(), before.Key()) << "the turntable's quarter is part of the state";
    EXPECT_NE(after.scripted.find("c2;"), std::string::npos) << after.scripted;
    EXPECT_EQ(after.steps, before.steps) << "a turn without Tako on it costs no step";

    // Back where it started and placed again from the record of moves.
    ASSERT_TRUE(play.Place(before)) << play.Problem();
    EXPECT_EQ(play.State().Key(), before.Key());

    // On the turntable Tako keeps the conductor from turning.
    ASSERT_TRUE(play.Play(PlayMove::Tap("MapManager/OutsideMap/OutsideCubeManager/Cube_1_0_1/Node_top")))
        << play.Problem();
    EXPECT_FALSE(HasTap(play.Moves(), kConductor));

    ASSERT_TRUE(play.Restart());
    const Solution solution = SolveLevel(play);
    ASSERT_TRUE(solution.decided) << solution.problem;
    EXPECT_TRUE(solution.solvable);
    EXPECT_EQ(solution.steps, 1);
}

// The same level with the view free to turn: the conductor tapped while Tako walks, and while the view turns.
TEST_F(SolverContent, ATapOnTheConductorDuringAWalkOrATurnOfTheViewIsSafe) {
    const CompiledLevel level = Compile(TurntableLevel("start: 90, range: 0-90, cubelen: 10"));
    const auto conductor = [] { return FindFirstOfType<ConductorFriend>(); };
    struct Case {
        const char* what;
        std::string script;
        int quarter;  // the turntable's next quarter afterwards: 1 untouched, 2 turned once
    };
    const std::string tapConductor = "tap node MechanicManager/Conductor_Spin\n";
    const Case cases[] = {
        // Tako walks from (2,0,1) to (2,0,0) and back: while it walks the conductor waits.
        {"during a walk",
         "tap node MapManager/OutsideMap/OutsideCubeManager/Cube_0_0_1/Node_top\nframes 3\n" + tapConductor +
             "wait idle\nexpect position MechanicManager/OutsideTako 0 5 10 0.6\nexpect nolog error Surface\nexpect "
             "nolog warning \"no node\"\n",
         1},
        // Released part of the way, the view snaps on while the conductor turns.
        {"during a turn of the view",
         "down 0 640 360\nmove 0 760 360\nmove 0 880 360\nup 0 880 360\n" + tapConductor +
             "wait idle\nexpect idle true\nexpect position MechanicManager/OutsideTako 20 5 10 0.01\n"
             "expect nolog error Surface\nexpect nolog warning \"no node\"\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelPlay play(level.name, SceneText(level.scene));
        ASSERT_TRUE(play.Restart()) << play.Problem();
        const Vec3 turntableAt = conductor()->GetTransform().Position();
        EXPECT_TRUE(play.RunScript(c.script)) << play.Problem();
        ASSERT_NE(conductor(), nullptr);
        EXPECT_EQ(conductor()->TargetEulerRotationIndex(), c.quarter);
        EXPECT_FALSE(conductor()->IsLifted());
        EXPECT_EQ(conductor()->GetTransform().Position(), turntableAt);
        EXPECT_TRUE(play.Restart()) << "the level plays on: " << play.Problem();
    }
}

}  // namespace
}  // namespace tako::levelc
