/*
 * Runs EventObjectSequencer sequences and the EventTriggers that start them, and checks which
 * steps ran, in what order, when and for which source. The fixture creates the "ActionSequencer"
 * object that holds the shared queue. A test builds a sequence with Sequencer(), adds child steps
 * with Step(), then calls Execute() or dispatches a tag to a trigger. Executed steps append to
 * _runs, the list the checks read back. Steps are added before the sequence is executed, and
 * frames are advanced only where a delay has to pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/ActionSequenceRunner.h"
#include "level/ActionSequencer.h"
#include "level/EventObject.h"
#include "level/EventObjectSequenceDetail.h"
#include "level/EventObjectSequencer.h"
#include "level/EventTrigger.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "tests/level/LevelTestSupport.h"

namespace tako::leveltest {

// A step that writes its name, the time and what it was given into a shared list.
class RecordingStep : public EventObject {
    TAKO_COMPONENT(RecordingStep, EventObject)

public:
    // One entry per executed step. The time makes delays measurable, and the source is kept as a
    // pointer so that a test can compare it by address.
    struct Run {
        std::string name;
        double time;
        SceneObject* source;
    };
    // Not owned. It has to be set before Execute(), which dereferences it without a check; the
    // tests point it at the fixture's _runs.
    std::vector<Run>* runs = nullptr;

    // Leaves one entry per call, so a step executed twice appears twice. The level manager is
    // ignored, which lets the tests pass nullptr for it.
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override {
        (void)levelManager;
        runs->push_back({Name(), Time::Now(), source});
        return true;
    }
};

namespace {

using Names = std::vector<std::string>;

class EventSequenceTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the sequencer object is created while the
    // engine scope already exists.
    EventSequenceTest() { SceneObject::Create("ActionSequencer").AddComponent<ActionSequencer>(); }

    // The runner sits on the same object as the sequencer. Without it a sequence logs an error and
    // runs nothing, as ASequenceWithoutItsRunnerRunsNothing checks.
    EventObjectSequencer& Sequencer(const std::string& name) {
        SceneObject& object = SceneObject::Create(name);
        object.AddComponent<ActionSequenceRunner>();
        return object.AddComponent<EventObjectSequencer>();
    }
    // A step is a child object of the sequencer's owner that carries two components: the event to
    // execute and the detail with its type and delay. The order of the Step() calls is the order
    // of the children, and so the authored order of the sequence.
    void Step(EventObjectSequencer& sequencer, const std::string& name, SequenceType type, float delay = 0.0f) {
        SceneObject& object = SceneObject::Create(name, &sequencer.Owner());
        object.AddComponent<RecordingStep>().runs = &_runs;
        auto& detail = object.AddComponent<EventObjectSequenceDetail>();
        detail.sequenceType = type;
        detail.delayTime = delay;
    }
    // Keeps execution order and repeats, so one comparison checks both the order and the number of
    // runs.
    Names Ran() const {
        Names names;
        for (const auto& run : _runs) names.push_back(run.name);
        return names;
    }
    // Finds the first run of that name and ignores later ones. The result is -1.0 when the step
    // has not run, so check Ran() before comparing times.
    double TimeOf(const std::string& name) const {
        for (const auto& run : _runs) {
            if (run.name == name) return run.time;
        }
        return -1.0;
    }

    EngineScope _engine;
    std::vector<RecordingStep::Run> _runs;
};

// B runs during the scheduling pass itself, while A and C are queued and run after it. The
// children A, B, C therefore execute as B, A, C. No frame is advanced: all three have run when
// Execute() returns.
TEST_F(EventSequenceTest, WhenDoneStepsRunWhileTheSequenceIsScheduled) {
    EventObjectSequencer& sequence = Sequencer("Seq");
    Step(sequence, "A", SequenceType::IMMEDIATELY);
    Step(sequence, "B", SequenceType::WHENDONE);
    Step(sequence, "C", SequenceType::IMMEDIATELY);
    sequence.Execute(nullptr, nullptr);
    EXPECT_EQ(Ran(), (Names{"B", "A", "C"}));
}

// Both sequences share one queue. The 2 s wait after A holds back B, and also C, although C
// belongs to another sequence and has no delay of its own.
TEST_F(EventSequenceTest, AfterDelayHoldsTheSharedQueueForItsDelay) {
    EventObjectSequencer& first = Sequencer("First");
    Step(first, "A", SequenceType::AFTERDELAY, 2.0f);
    Step(first, "B", SequenceType::IMMEDIATELY);
    EventObjectSequencer& second = Sequencer("Second");
    Step(second, "C", SequenceType::IMMEDIATELY);

    first.Execute(nullptr, nullptr);
    second.Execute(nullptr, nullptr);
    EXPECT_EQ(Ran(), (Names{"A"}));
    // The 2.0 s measured below pass in 64 frames, which makes a frame 1/32 s. After 63 frames only
    // 1.96875 s have gone by, so the queue is still held.
    EngineScope::Frames(63);
    EXPECT_EQ(Ran(), (Names{"A"}));
    EngineScope::Frames(1);
    // An ASSERT, because the time checks below mean nothing if B or C has not run: TimeOf() would
    // give -1.0.
    ASSERT_EQ(Ran(), (Names{"A", "B", "C"}));
    EXPECT_NEAR(TimeOf("B") - TimeOf("A"), 2.0, 1e-6);
    // C runs in the same frame as B: once the delay is over, the queue goes on to the second
    // sequence without waiting for another frame. Both read the same clock value, so exact
    // equality holds.
    EXPECT_EQ(TimeOf("C"), TimeOf("B"));
}

// The delay of 0.005 s is too short to be waited for. B runs inside Execute() with no frame
// advanced, although A is an AFTERDELAY step.
TEST_F(EventSequenceTest, ADelayBelowTheMinimumContinuesAtOnce) {
    EventObjectSequencer& sequence = Sequencer("Seq");
    Step(sequence, "A", SequenceType::AFTERDELAY, 0.005f);
    Step(sequence, "B", SequenceType::IMMEDIATELY);
    sequence.Execute(nullptr, nullptr);
    EXPECT_EQ(Ran(), (Names{"A", "B"}));
}

// Executing a sequence does not use up its steps. Each Execute() queues them again with the source
// of that call, so the single step A runs twice, first for one object and then for the other.
TEST_F(EventSequenceTest, EachExecutionQueuesTheStepsAgainWithItsSource) {
    EventObjectSequencer& sequence = Sequencer("Seq");
    Step(sequence, "A", SequenceType::IMMEDIATELY);
    SceneObject& first = SceneObject::Create("FirstSource");
    SceneObject& second = SceneObject::Create("SecondSource");
    sequence.Execute(nullptr, &first);
    sequence.Execute(nullptr, &second);
    ASSERT_EQ(Ran(), (Names{"A", "A"}));
    EXPECT_EQ(_runs[0].source, &first);
    EXPECT_EQ(_runs[1].source, &second);
}

// The two incomplete children stand between A and B. One has an event but no detail, the other a
// detail but no event. Each is reported by name, and B still runs, so a bad child does not end the
// sequence.
TEST_F(EventSequenceTest, StepsMissingTheirPartsAreReportedAndSkipped) {
    EventObjectSequencer& sequence = Sequencer("Seq");
    Step(sequence, "A", SequenceType::IMMEDIATELY);
    SceneObject::Create("NoDetail", &sequence.Owner()).AddComponent<RecordingStep>().runs = &_runs;
    SceneObject::Create("NoStep", &sequence.Owner()).AddComponent<EventObjectSequenceDetail>();
    Step(sequence, "B", SequenceType::IMMEDIATELY);

    LogCapture log;
    sequence.Execute(nullptr, nullptr);
    EXPECT_EQ(Ran(), (Names{"A", "B"}));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "\"NoDetail\" of sequence \"Seq\" has no EventObjectSequenceDetail"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "\"NoStep\" of sequence \"Seq\" has no EventObject"));
}

// The step is of the WHENDONE kind, which would run during scheduling. An empty list therefore
// shows that the missing runner stops the sequence before even such a step is reached.
TEST_F(EventSequenceTest, ASequenceWithoutItsRunnerRunsNothing) {
    SceneObject& object = SceneObject::Create("Bare");
    auto& sequence = object.AddComponent<EventObjectSequencer>();
    Step(sequence, "A", SequenceType::WHENDONE);
    LogCapture log;
    sequence.Execute(nullptr, nullptr);
    EXPECT_TRUE(Ran().empty());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "\"Bare\" has no action sequence runner"));
}

// --- triggers ---

enum class Dispatch { Enter, Exit };

// One row of the trigger table. A negative frequency means no limit and zero means that no entry
// runs the sequence. Otherwise the frequency caps the runs: 2 with 3 matching entries gives 2
// runs.
struct FrequencyCase {
    Dispatch dispatch;
    int frequency;
    int matchingEntries;
    int expectedRuns;
};

// Inherits the sequence fixture, so each row starts with its own engine scope and an empty _runs.
class TriggerFrequency : public EventSequenceTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(TriggerFrequency, CountsOnlyMatchingTagsDownToZero) {
    const FrequencyCase c = GetParam();
    EventObjectSequencer& sequence = Sequencer("Seq");
    Step(sequence, "A", SequenceType::IMMEDIATELY);
    auto& trigger = SceneObject::Create("Trigger").AddComponent<EventTrigger>();
    // Sends a tag through the side the case asks for, so the entries and checks below are written
    // once for both sides.
    const auto dispatch = [&](const std::string& tag) {
        c.dispatch == Dispatch::Enter ? trigger.DispatchTriggerEnter(tag) : trigger.DispatchTriggerExit(tag);
    };
    // The enter and exit sides have separate flags, sequences, tags and frequencies. Only the side
    // under test is set up.
    if (c.dispatch == Dispatch::Enter) {
        trigger.SetSelectOnColliderTriggerEnter(true);
        trigger.SetColliderTriggerEnterEvent(&sequence);
        trigger.SetTriggerEnterTag("PopupTrigger");
        trigger.SetTriggerEnterFrequency(c.frequency);
    } else {
        trigger.SetSelectOnColliderTriggerExit(true);
        trigger.SetColliderTriggerExitEvent(&sequence);
        trigger.SetTriggerExitTag("PopupTrigger");
        trigger.SetTriggerExitFrequency(c.frequency);
    }
    dispatch("Player");  // another tag: not counted
    for (int i = 0; i < c.matchingEntries; ++i) dispatch("PopupTrigger");
    EXPECT_EQ(static_cast<int>(_runs.size()), c.expectedRuns);
    for (const auto& run : _runs) EXPECT_EQ(run.source, &trigger.Owner()) << "the trigger's object is the source";
    // An unlimited trigger still reads -1 afterwards. A limited one counts down per matching entry
    // and stops at zero: frequency 1 with 3 entries leaves max(0, 1 - 3) = 0, not -2, which would
    // otherwise read as unlimited.
    const int left = c.dispatch == Dispatch::Enter ? trigger.TriggerEnterFrequency() : trigger.TriggerExitFrequency();
    EXPECT_EQ(left, c.frequency < 0 ? -1 : std::max(0, c.frequency - c.matchingEntries));
}

// The rows cover a single run, no limit and no runs on both sides, plus an enter count of 2 that
// is used up before the third entry.
INSTANTIATE_TEST_SUITE_P(Table, TriggerFrequency,
                         ::testing::Values(FrequencyCase{Dispatch::Enter, 1, 3, 1}, FrequencyCase{Dispatch::Enter, -1, 3, 3},
                                           FrequencyCase{Dispatch::Enter, 0, 3, 0}, FrequencyCase{Dispatch::Enter, 2, 3, 2},
                                           FrequencyCase{Dispatch::Exit, 1, 3, 1}, FrequencyCase{Dispatch::Exit, -1, 2, 2},
                                           FrequencyCase{Dispatch::Exit, 0, 1, 0}),
                         [](const ::testing::TestParamInfo<FrequencyCase>& param) {
                             // Test names may hold only letters, digits and underscores, so a
                             // minus sign cannot appear and a negative frequency is spelled out.
                             // The row {Enter, -1, 3, 3} becomes "EnterFrequencyUnlimitedOver3".
                             // Names must also differ between rows.
                             const FrequencyCase& c = param.param;
                             return std::string(c.dispatch == Dispatch::Enter ? "Enter" : "Exit") + "Frequency" +
                                    (c.frequency < 0 ? "Unlimited" : std::to_string(c.frequency)) + "Over" +
                                    std::to_string(c.matchingEntries);
                         });

// A sequence and a matching tag are not enough: the enter side also needs its own flag, and
// switching on the exit flag does not open it. The frequency is left unset here and reads -1, so a
// new trigger has no limit.
TEST_F(EventSequenceTest, ATriggerDispatchesOnlyWhatIsSelected) {
    EventObjectSequencer& sequence = Sequencer("Seq");
    Step(sequence, "A", SequenceType::IMMEDIATELY);
    auto& trigger = SceneObject::Create("Trigger").AddComponent<EventTrigger>();
    trigger.SetColliderTriggerEnterEvent(&sequence);
    trigger.SetTriggerEnterTag("PopupTrigger");
    trigger.DispatchTriggerEnter("PopupTrigger");  // entry not selected
    trigger.SetSelectOnColliderTriggerExit(true);
    trigger.DispatchTriggerEnter("PopupTrigger");  // only the exit is
    EXPECT_TRUE(_runs.empty());
    EXPECT_EQ(trigger.TriggerEnterFrequency(), -1);
}

// The entry is selected and the tag matches, but there is no sequence to run. The count stays at
// 1, so a failed dispatch does not use up a trigger meant to fire once.
TEST_F(EventSequenceTest, ATriggerWithoutItsSequenceIsReportedAndKeepsItsCount) {
    auto& trigger = SceneObject::Create("Trigger").AddComponent<EventTrigger>();
    trigger.SetSelectOnColliderTriggerEnter(true);
    trigger.SetTriggerEnterTag("PopupTrigger");
    trigger.SetTriggerEnterFrequency(1);
    LogCapture log;
    trigger.DispatchTriggerEnter("PopupTrigger");
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Event trigger \"Trigger\" has no enter sequence"));
    EXPECT_EQ(trigger.TriggerEnterFrequency(), 1);
}

}  // namespace
}  // namespace tako::leveltest
