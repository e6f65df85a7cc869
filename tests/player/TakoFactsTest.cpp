/*
 * Runs the registered checks node-under and steps by name against a small outside world and
 * compares both verdict and message. SetUp registers the facts and stands the outside character on
 * a node; Check looks a fact up and calls it with its arguments. Malformed arguments throw, while
 * a wrong expectation only yields a failed result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/GameFacts.h"
#include "tests/player/TakoFixture.h"

namespace tako::test {
namespace {

class TakoFactsTest : public TakoFixture {
protected:
    void SetUp() override {
        TakoFixture::SetUp();
        RegisterTakoFacts();
        _world = &BuildOutside(Grid({{"##"}}));
        AddCubeManager(*_world);
        PlaceOn(Outside(), _world->At("Top(0,0,0)"));
        // The cube manager starts in this frame, so it has to be added, and the character placed,
        // beforehand.
        Frames(1);
    }

    FactResult Check(const std::string& name, std::vector<std::string> args) {
        const RunnerFacts::Check* check = RunnerFacts::Find(name);
        EXPECT_NE(check, nullptr) << name;
        // The log is left empty, as the facts tested here answer from the game's state.
        const std::vector<LogEntry> log;
        return (*check)(args, FactContext{log});
    }

    BuiltWorld* _world = nullptr;
};

// The message tells where the character really stands even when the check fails. The argument none
// holds only for a character on no node, as for the inside one, whose world is not built.
TEST_F(TakoFactsTest, NodeUnderNamesTheNodeACharacterStandsOn) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {{"OUTSIDE", "Top(0,0,0)"}, true, "OutsideTako stands on Top(0,0,0)"},
        {{"OUTSIDE", "Top(1,0,0)"}, false, "OutsideTako stands on Top(0,0,0)"},
        {{"OUTSIDE", "none"}, false, "OutsideTako stands on Top(0,0,0)"},
        {{"OUTSIDE", "NoSuchNode"}, false, "no object at NoSuchNode; OutsideTako stands on Top(0,0,0)"},
        {{"INSIDE", "none"}, true, "InsideTako stands on no node"},
    };
    for (const Case& c : cases) {
        const FactResult result = Check("node-under", c.args);
        EXPECT_EQ(result.ok, c.ok) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(result.message, c.message) << c.args[0] << " " << c.args[1];
    }
    EXPECT_THROW(Check("node-under", {"SIDEWAYS", "Top(0,0,0)"}), std::invalid_argument);
    EXPECT_THROW(Check("node-under", {"OUTSIDE"}), std::invalid_argument);
}

TEST_F(TakoFactsTest, StepsComparesTheSharedNodeCounter) {
    Tako::SetNodesWalked(3);
    EXPECT_TRUE(Check("steps", {"3"}).ok);
    const FactResult wrong = Check("steps", {"2"});
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.message, "3 steps walked");
    EXPECT_THROW(Check("steps", {"three"}), std::invalid_argument);
    // The whole argument must be a number; a plain std::stoi would stop at the x and accept 3.
    EXPECT_THROW(Check("steps", {"3x"}), std::invalid_argument);
}

}  // namespace
}  // namespace tako::test
