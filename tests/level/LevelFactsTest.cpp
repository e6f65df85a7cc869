/*
 * Runs the two queue facts by name with text arguments while one scene is built up, so later
 * checks depend on the state earlier lines leave. A false claim gives a failed result; malformed
 * arguments throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/GameFacts.h"
#include "level/ActionSequenceRunner.h"
#include "level/ActionSequencer.h"
#include "platform/core/SceneObject.h"
#include "support/RunFact.h"
#include "tests/level/LevelTestSupport.h"

namespace tako::leveltest {
namespace {

FactResult Check(const std::string& fact, const std::vector<std::string>& args) { return test::RunFact(fact, args); }

TEST(LevelFacts, ReportTheSharedQueuesLockAndLength) {
    EngineScope engine;
    RegisterLevelFacts();
    // A missing queue fails the claim instead of counting as unlocked.
    EXPECT_FALSE(Check("queue-locked", {"false"}).ok);  // no queue in the scene

    SceneObject::Create("ActionSequencer").AddComponent<ActionSequencer>();
    ActionSequenceRunner& runner = SceneObject::Create("Runner").AddComponent<ActionSequenceRunner>();
    EXPECT_TRUE(Check("queue-locked", {"false"}).ok);
    EXPECT_TRUE(Check("queue-length", {"0"}).ok);

    // Starting takes one sequence out and locks the queue: three queued minus one started leaves
    // the length of 2 expected below.
    runner.QueueSequence([]() {}, false);
    runner.QueueSequence([]() {}, true);
    runner.QueueSequence([]() {}, true);
    runner.StartSequence();
    const FactResult locked = Check("queue-locked", {"false"});
    EXPECT_FALSE(locked.ok);
    // The message reports the state found, not the one asked for.
    EXPECT_EQ(locked.message, "the action queue is locked");
    EXPECT_TRUE(Check("queue-locked", {"true"}).ok);
    EXPECT_TRUE(Check("queue-length", {"2"}).ok);
    EXPECT_FALSE(Check("queue-length", {"1"}).ok);

    // Exactly one argument, true or false, is accepted.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{}, {"yes"}, {"true", "false"}}) {
        EXPECT_THROW(Check("queue-locked", bad), std::invalid_argument);
    }
    // The whole text must be a non-negative number, so "2x" is not read as 2.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"-1"}, {"2x"}, {""}}) {
        EXPECT_THROW(Check("queue-length", bad), std::invalid_argument);
    }
}

}  // namespace
}  // namespace tako::leveltest
