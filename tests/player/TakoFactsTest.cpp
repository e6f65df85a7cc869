/*
 * Runs the registered facts "node-under", "steps" and "own-world" by name and compares their
 * verdicts and messages with the placement of the two characters. The fixtures register the facts,
 * build one world or both, place the outside character and run a frame before a test body starts.
 * The facts read that live state, so a test changes the state first and asks again. Malformed
 * arguments have to throw, which is kept apart from a fact that merely does not hold.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/GameFacts.h"
#include "tests/player/TakoFixture.h"

namespace tako::test {
namespace {

// An unknown name throws plain std::logic_error, the base of std::invalid_argument. EXPECT_THROW
// with the derived type does not accept it, so a misspelt or unregistered fact cannot pass as a
// rejected argument.
FactResult Check(const std::string& name, const std::vector<std::string>& args) {
    const RunnerFacts::Check* check = RunnerFacts::Find(name);
    if (check == nullptr) {
        throw std::logic_error("no fact " + name);
    }
    const std::vector<LogEntry> log;
    return (*check)(args, FactContext{log});
}

class TakoFactsTest : public TakoFixture {
protected:
    void SetUp() override {
        TakoFixture::SetUp();
        RegisterTakoFacts();
        // Two blocks in a row give two real nodes, so "Top(1,0,0)" below tests an existing node
        // that the character is not on.
        _world = &BuildOutside(Grid({{"##"}}));
        AddCubeManager(*_world);
        // The character is placed before the frame in which the cube manager starts.
        PlaceOn(Outside(), _world->At("Top(0,0,0)"));
        Frames(1);
    }

    BuiltWorld* _world = nullptr;
};

TEST_F(TakoFactsTest, NodeUnderNamesTheNodeACharacterStandsOn) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* message;
    };
    // The message names the node really stood on, whatever was asked. "none" holds only for a
    // character without a node: the inside one here, as no inside world is built.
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
    // A parser that stopped at the first non-digit would read 3, match the counter and hide the
    // bad argument.
    EXPECT_THROW(Check("steps", {"3x"}), std::invalid_argument);
}

// Both worlds where they meet on screen: the partner of the selected character stands at the partner offset,
// off its node along the view.
class TwoWorldFactsTest : public TakoFixture {
protected:
    void SetUp() override {
        TakoFixture::SetUp();
        RegisterTakoFacts();
        _insideWorld = StartWhereTheWorldsMeet().inside;
    }

    BuiltWorld* _insideWorld = nullptr;
};

TEST_F(TwoWorldFactsTest, NodeUnderFindsThePartnersNodeInItsOwnWorld) {
    const Vec3 floor = _insideWorld->At("Floor(0,1,0)").GetTransform().Position();
    // Guards the premise: if the partner stood right at its node, a plain search around its pivot
    // would pass too.
    ASSERT_GT(Distance(Inside().PivotTransform()->Position(), floor), 1.0f) << "the partner is off its node";
    const FactResult partner = Check("node-under", {"INSIDE", "Floor(0,1,0)"});
    EXPECT_TRUE(partner.ok) << partner.message;
    EXPECT_EQ(partner.message, "InsideTako stands on Floor(0,1,0)");
    EXPECT_TRUE(Check("node-under", {"OUTSIDE", "Top(0,0,0)"}).ok);
}

TEST_F(TwoWorldFactsTest, OwnWorldSaysWhetherACharacterStandsOnANodeOfItsWorld) {
    const auto expect = [this](std::vector<std::string> args, bool ok, const std::string& message) {
        const FactResult result = Check("own-world", args);
        EXPECT_EQ(result.ok, ok) << args[0] << " " << args[1] << ": " << result.message;
        EXPECT_EQ(result.message, message);
    };
    expect({"SELECTED", "true"}, true, "OutsideTako stands on Top(0,0,0) of its own world");
    expect({"INSIDE", "true"}, true, "InsideTako stands on Floor(0,1,0) of its own world");

    // The inside character walks to the floor with no outside block below it on screen.
    Inside().OnPlayerChangeLocation(Mechanic());
    // The target node goes straight into the buffer, so the walk needs no tap.
    Mechanic().BufferedNodes().emplace_back(&_insideWorld->At("Floor(1,1,0)").Owner());
    // WalkUntilIdle returns 601 when the walk never ends, so this bound also catches a timeout.
    ASSERT_LE(WalkUntilIdle(), 600);
    // "SELECTED" now resolves to the inside character, because the selection changed above.
    expect({"SELECTED", "true"}, true, "InsideTako stands on Floor(1,1,0) of its own world");
    expect({"OUTSIDE", "true"}, false, "OutsideTako stands on no node");

    // A character put on the other world's node.
    PlaceOn(Outside(), _insideWorld->At("Floor(1,1,0)"));
    // "false" holds because a node was found but belongs to the other world; standing on no node
    // is the separate case above.
    expect({"OUTSIDE", "false"}, true, "OutsideTako stands on Floor(1,1,0) of the inside world");

    EXPECT_THROW(Check("own-world", {"SIDEWAYS", "true"}), std::invalid_argument);
    EXPECT_THROW(Check("own-world", {"INSIDE", "yes"}), std::invalid_argument);
}
}  // namespace
}  // namespace tako::test
