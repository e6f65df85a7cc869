/*
 * Checks how runners on separate scene objects share one action queue. Steps enter through a
 * runner with a rule for what follows: go on at once, wait some seconds, or lock until somebody
 * continues the queue. Starting does nothing while the queue is locked, whereas continuing lifts
 * the lock and runs on from the front. Recorded steps carry their name and time, and the tests
 * advance frames of 1/32 s to place them exactly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "level/ActionSequenceRunner.h"
#include "level/ActionSequencer.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tests/level/LevelTestSupport.h"

namespace tako::leveltest {
namespace {

// A scene with the shared queue and two runners on objects of their own.
class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() {
        _sequencer = &SceneObject::Create("ActionSequencer").AddComponent<ActionSequencer>();
        _first = &SceneObject::Create("First").AddComponent<ActionSequenceRunner>();
        _second = &SceneObject::Create("Second").AddComponent<ActionSequenceRunner>();
    }

    // A step that records its name and the time it ran at.
    SequenceAction Step(std::string name) {
        // The name is captured by value, since the step runs after this call has returned; the
        // time is read when it runs, not when it is queued.
        return [this, name]() { _ran.push_back({name, Time::Now()}); };
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : _ran) {
            names.push_back(entry.name);
        }
        return names;
    }
    // Gives the first run of a repeated name, and -1 for a step that has not run.
    float TimeOf(const std::string& name) const {
        for (const auto& entry : _ran) {
            if (entry.name == name) {
                return entry.time;
            }
        }
        return -1.0f;
    }

    struct Ran {
        std::string name;
        float time;
    };

    EngineScope _engine;
    ActionSequencer* _sequencer = nullptr;
    ActionSequenceRunner* _first = nullptr;
    ActionSequenceRunner* _second = nullptr;
    std::vector<Ran> _ran;
};

using List = std::vector<std::string>;

TEST_F(SequenceTest, RunnersFindTheScenesSequencer) {
    EXPECT_EQ(_first->Sequencer(), _sequencer);
    EXPECT_EQ(_second->Sequencer(), _sequencer);
}

TEST_F(SequenceTest, ContinueWaitAndLockDecideWhatRunsNext) {
    _first->QueueSequence(Step("A"), true);
    // The argument's type picks the rule: a bool means go on or lock, a float is a wait in
    // seconds.
    _first->QueueSequence(Step("B"), 1.0f);
    _first->QueueSequence(Step("C"), true);
    _first->QueueSequence(Step("D"), false);
    _first->QueueSequence(Step("E"), true);

    _first->StartSequence();
    EXPECT_EQ(Names(), (List{"A", "B"}));
    EXPECT_TRUE(_sequencer->Lock());

    // At 1/32 s a frame, 31 frames make 0.96875 s, just short of the wait; the 32nd completes it.
    EngineScope::Frames(31);
    EXPECT_EQ(Names(), (List{"A", "B"}));
    EngineScope::Frames(1);  // 1 s
    EXPECT_EQ(Names(), (List{"A", "B", "C", "D"}));
    EXPECT_NEAR(TimeOf("C") - TimeOf("B"), 1.0f, 1e-4f);
    EXPECT_EQ(TimeOf("D"), TimeOf("C"));

    // D locked the queue: frames and further starts leave E queued.
    EngineScope::Frames(100);
    _first->StartSequence();
    EXPECT_EQ(Names(), (List{"A", "B", "C", "D"}));
    EXPECT_TRUE(_sequencer->Lock());
    EXPECT_EQ(_sequencer->SequenceQueue().size(), 1u);

    // The lock belongs to the queue, not to the runner whose step set it, so another runner can
    // lift it. E goes on at once, so the emptied queue ends unlocked.
    _second->ContinueSequence();
    EXPECT_EQ(Names(), (List{"A", "B", "C", "D", "E"}));
    EXPECT_FALSE(_sequencer->Lock());
    EXPECT_TRUE(_sequencer->SequenceQueue().empty());
}

TEST_F(SequenceTest, WaitsBelowOneHundredthOfASecondContinueAtOnce) {
    struct Case {
        float wait;
        bool continuesAtOnce;
    };
    // The limit itself still waits: 0.01 locks, 0.0099 does not, and a negative wait counts as
    // none.
    for (const Case c : {Case{0.0f, true}, Case{0.005f, true}, Case{0.0099f, true}, Case{-1.0f, true},
                         Case{0.01f, false}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.wait);
        _sequencer->ResetSequenceQueue();
        _ran.clear();
        _first->QueueSequence(Step("wait"), c.wait);
        _first->QueueSequence(Step("next"), true);
        _first->StartSequence();
        EXPECT_EQ(Names().size(), c.continuesAtOnce ? 2u : 1u);
        EXPECT_EQ(_sequencer->Lock(), !c.continuesAtOnce);
        // Ends the case with the wait cancelled and the queue unlocked, so the next case starts
        // from the same state.
        _first->ResetSequence();
    }
}

TEST_F(SequenceTest, StartingAgainDuringAWaitDoesNotRunTheNextEntryEarly) {
    _first->QueueSequence(Step("A"), 0.5f);
    _first->QueueSequence(Step("B"), true);
    _first->StartSequence();
    EngineScope::Frames(5);
    _first->StartSequence();
    _second->StartSequence();
    EXPECT_EQ(Names(), (List{"A"}));
    // The 5 frames before and these 10 add up to 0.46875 s of the 0.5 s, so the two extra starts
    // have not cut the wait short; the next frame shows they did not restart it either.
    EngineScope::Frames(10);
    EXPECT_EQ(Names(), (List{"A"}));
    EngineScope::Frames(1);
    EXPECT_EQ(Names(), (List{"A", "B"}));
    EXPECT_NEAR(TimeOf("B") - TimeOf("A"), 0.5f, 1e-4f);
}

TEST_F(SequenceTest, ResetDuringAWaitCancelsItAndEmptiesTheQueue) {
    _first->QueueSequence(Step("A"), 0.5f);
    _first->QueueSequence(Step("B"), true);
    _first->StartSequence();
    _first->ResetSequence();
    EXPECT_FALSE(_sequencer->Lock());
    EXPECT_TRUE(_sequencer->SequenceQueue().empty());

    // Far beyond the 16 frames of the wait: a continuation that survived the reset would have
    // fired by now.
    EngineScope::Frames(50);
    _first->StartSequence();
    EXPECT_EQ(Names(), (List{"A"}));
}

TEST_F(SequenceTest, TwoRunnersShareOneQueueInQueuingOrder) {
    _first->QueueSequence(Step("first 1"), false);
    _second->QueueSequence(Step("second 1"), true);
    _first->QueueSequence(Step("first 2"), true);

    // The second runner's start runs the first runner's step: there is one queue.
    _second->StartSequence();
    EXPECT_EQ(Names(), (List{"first 1"}));

    // Queued while locked: waits behind the others.
    _second->QueueSequence(Step("second 2"), true);
    _second->StartSequence();
    EXPECT_EQ(Names(), (List{"first 1"}));

    _first->ContinueSequence();
    EXPECT_EQ(Names(), (List{"first 1", "second 1", "first 2", "second 2"}));
}

TEST_F(SequenceTest, StepsQueuedByARunningStepJoinTheSameChain) {
    _first->QueueSequence(
        [this]() {
            _ran.push_back({"outer", Time::Now()});
            // Joins the end of the queue while the chain is running, so the chain has to look at
            // the live queue after each step instead of a copy.
            _second->QueueSequence(Step("added"), true);
        },
        true);
    _first->QueueSequence(Step("queued before"), true);
    _first->StartSequence();
    EXPECT_EQ(Names(), (List{"outer", "queued before", "added"}));
    EXPECT_TRUE(_sequencer->SequenceQueue().empty());
}

TEST_F(SequenceTest, AStepThatContinuesTheQueueBeforeItsLockStillEndsLocked) {
    // A locking step that continues the queue from inside runs the rest of the chain first; its own lock
    // comes after, when the step returns.
    _first->QueueSequence([this]() { _first->ContinueSequence(); }, false);
    _first->QueueSequence(Step("inner"), true);
    _first->QueueSequence(Step("after"), true);
    // The nested chain ends unlocked after its two steps; the outer step then returns and its own
    // rule locks the empty queue.
    _first->StartSequence();
    EXPECT_EQ(Names(), (List{"inner", "after"}));
    EXPECT_TRUE(_sequencer->Lock());
}

TEST_F(SequenceTest, AThrowingStepStopsTheChainAndLeavesTheRestQueued) {
    _first->QueueSequence(Step("A"), true);
    _first->QueueSequence([]() { throw std::runtime_error("step failed"); }, false);
    _first->QueueSequence(Step("C"), true);
    EXPECT_THROW(_first->StartSequence(), std::runtime_error);
    EXPECT_EQ(Names(), (List{"A"}));
    // The failing entry left the queue before it ran, and a lock is applied after a step returns,
    // so the throw leaves no lock and just C behind.
    EXPECT_FALSE(_sequencer->Lock());
    EXPECT_EQ(_sequencer->SequenceQueue().size(), 1u);

    _first->StartSequence();
    EXPECT_EQ(Names(), (List{"A", "C"}));
}

TEST_F(SequenceTest, EmptyQueueAndEmptyStepsAreHarmless) {
    _first->StartSequence();
    _first->ContinueSequence();
    EXPECT_FALSE(_sequencer->Lock());

    // An empty action is passed over, and its rule still lets the next entry run.
    _first->QueueSequence(SequenceAction{}, true);
    _first->QueueSequence(Step("after empty"), true);
    _first->StartSequence();
    EXPECT_EQ(Names(), (List{"after empty"}));
}

TEST_F(SequenceTest, AnimationEventsContinueTheQueueByName) {
    _first->QueueSequence(Step("A"), false);
    _first->QueueSequence(Step("B"), true);
    _first->StartSequence();
    ASSERT_EQ(Names(), (List{"A"}));
    // Clip events call methods by name in this way; the runner that receives the call need not be
    // the one that locked the queue.
    EXPECT_TRUE(MethodRegistry::Invoke(*_second, "ContinueSequence"));
    EXPECT_EQ(Names(), (List{"A", "B"}));
}

TEST_F(SequenceTest, WaitAloneContinuesAfterItsTime) {
    _first->QueueSequence(Step("A"), false);
    _first->QueueSequence(Step("B"), true);
    _first->StartSequence();
    // Called directly, the wait lifts the lock that A set, after 0.125 s or four frames.
    _second->wait(0.125f);
    EngineScope::Frames(3);
    EXPECT_EQ(Names(), (List{"A"}));
    EngineScope::Frames(1);
    EXPECT_EQ(Names(), (List{"A", "B"}));
}

TEST_F(SequenceTest, AWaitOnARunnerThatCannotHostItDoesNotHoldTheQueue) {
    _second->QueueSequence(Step("A"), 0.5f);
    _first->QueueSequence(Step("B"), true);
    // A wait runs on the runner that queued the step. With its object inactive it cannot be timed,
    // so the chain goes on at once instead of locking for good.
    _second->Owner().SetActive(false);
    _first->StartSequence();
    EXPECT_EQ(Names(), (List{"A", "B"}));
    EXPECT_FALSE(_sequencer->Lock());
}

TEST_F(SequenceTest, DeactivatingTheWaitingRunnerLeavesTheQueueLockedUntilContinued) {
    _second->QueueSequence(Step("A"), 0.5f);
    _first->QueueSequence(Step("B"), true);
    _first->StartSequence();
    // Unlike an owner that is inactive from the start, this one takes the running wait with it, so
    // nothing is left to lift the lock but an explicit continue.
    _second->Owner().SetActive(false);  // its wait stops with it
    EngineScope::Frames(50);
    EXPECT_EQ(Names(), (List{"A"}));
    EXPECT_TRUE(_sequencer->Lock());
    _first->ContinueSequence();
    EXPECT_EQ(Names(), (List{"A", "B"}));
}

TEST(SequenceRunnerWithoutSequencer, ReportsTheMissingQueue) {
    // No queue exists in this scene: the getter answers null, while queueing and starting throw.
    EngineScope engine;
    ActionSequenceRunner& runner = SceneObject::Create("Lonely").AddComponent<ActionSequenceRunner>();
    EXPECT_EQ(runner.Sequencer(), nullptr);
    EXPECT_THROW(runner.QueueSequence([]() {}, true), std::runtime_error);
    EXPECT_THROW(runner.StartSequence(), std::runtime_error);
}

}  // namespace
}  // namespace tako::leveltest
