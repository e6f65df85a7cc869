/*
 * Runs the effectors that end a level and checks what they start at once, how long their queued
 * steps wait and when the next level is asked for. Execute does the first steps directly and
 * leaves the rest to a sequencer that advances with the frames, so the tests note the time before
 * Execute and measure from there. Further tests cover excluded characters, kinds that report
 * themselves empty, and building effectors from JSON fields.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorStateMachine.h"
#include "platform/core/Time.h"
#include "platform/io/Json.h"
#include "platform/render/ParticleSystem.h"
#include "tests/puzzle/LevelEndFixture.h"
#include "world/EmptyNodeEffector.h"
#include "world/EndButtonNodeEffector.h"
#include "world/EndLevelNodeEffector.h"
#include "world/EventTriggerNodeEffector.h"
#include "world/HermitClimbNodeEffector.h"
#include "world/NodeEffectorFactory.h"
#include "world/SlipNodeEffector.h"
#include "world/StickNodeEffector.h"
#include "world/TutorialEndButtonNodeEffector.h"

namespace tako::test {
namespace {

using CompletionEffectorTest = LevelEndFixture;

TEST_F(CompletionEffectorTest, TheEndButtonSequenceWaitsItsStepsThenAsksForTheNextLevel) {
    struct Case {
        bool isEndLevel;
        double total;  // 1.7 + 1 + 1.8 + 1.5, then 0.5833333 + 3 or 0.5 + 1
        const char* lastDoorState;
    };
    // The first four waits add up to 6 s. The last level adds 0.5833333 + 3 to reach 9.5833333,
    // and the others add 0.5 + 1 to reach 7.5.
    const Case cases[] = {
        {true, 9.5833333, "OnLevelCompleteOpenDoor001"},
        {false, 7.5, "OnLevelCompleteHideDoor001"},
    };
    for (const Case& c : cases) {
        // The framework has already set the fixture up once, so each case tears it down and builds
        // it again. Gates, particles and recorded times therefore start fresh, and the framework's
        // own teardown matches the last setup.
        TearDown();
        SetUp();
        Start();
        // Both gates are opened first, so finding them closed afterwards is the effector's doing.
        Input().SetCanTap(true);
        Input().SetCanSwipe(true);
        auto& effector = Make<EndButtonNodeEffector>("EndButton");
        effector._isEndLevel = c.isEndLevel;
        const double start = Time::Now();
        EXPECT_TRUE(effector.Execute(Mechanic()));
        EXPECT_FALSE(Input().CanTap());
        EXPECT_FALSE(Input().CanSwipe());
        EXPECT_TRUE(Input().LockSwipe());
        EXPECT_EQ(MechanicSound(SoundEvent::EventType::CollisionEnter).Plays(), 1) << "Sound2, mapped by value";
        EXPECT_FLOAT_EQ(Zoom().ZoomDuration, 1.0f);
        EXPECT_FLOAT_EQ(Zoom().ZoomToSize, 20.0f) << "the light step runs at once after the achievement";
        EXPECT_TRUE(ButtonAnimator().GetBool("isSpin"));
        EXPECT_TRUE(Particle(0).IsPlaying());

        const double total = RunUntilNextLevel(start);
        EXPECT_GE(total, c.total - 1e-6) << c.isEndLevel;
        // A wait can end up to one frame late. Six waits of 0.01 s at most give 0.06, just inside
        // the allowed 0.07.
        EXPECT_LT(total, c.total + 0.07) << c.isEndLevel << " (one frame of 0.01 s per wait at most)";
        EXPECT_EQ(Recorder().nextLevelTimes.size(), 1u);
        // The door is looked at one frame later, which gives its animator the chance to enter the
        // state asked for in the last step.
        Frames(1);
        EXPECT_TRUE(DoorSet().IsInState(c.lastDoorState));
        EXPECT_EQ(Particle(1).IsPlaying(), !c.isEndLevel);
        EXPECT_EQ(AnimatorOf(Outside()).Machine().IsTriggerSet("exitButtonLevel"), !c.isEndLevel);
        EXPECT_FLOAT_EQ(Zoom().ZoomToSize, c.isEndLevel ? 20.0f : 30.0f) << "the zoom resets when leaving";
        const auto& played = Button().GetComponent<SoundEventDirect>()->PlayedEvents();
        EXPECT_EQ(played.size(), c.isEndLevel ? 0u : 1u);
    }
}

TEST_F(CompletionEffectorTest, TheShortSequencesOfTheTutorialAndTheExitHole) {
    {
        Start();
        auto& tutorial = Make<TutorialEndButtonNodeEffector>("Tutorial");
        const double start = Time::Now();
        EXPECT_TRUE(tutorial.Execute(Mechanic()));
        EXPECT_EQ(MechanicSound(SoundEvent::EventType::TriggerExit).Plays(), 1) << "Sound1, mapped by value";
        EXPECT_TRUE(ButtonAnimator().GetBool("isSpin"));
        const double total = RunUntilNextLevel(start);
        // The small allowance below the total covers rounding in the summed frame times, so a wait
        // that ends exactly on time still passes.
        EXPECT_GE(total, 1.5 - 1e-6);
        EXPECT_LT(total, 1.5 + 0.03);
    }
    TearDown();
    SetUp();
    {
        Start();
        auto& exit = Make<EndLevelNodeEffector>("EndLevel");
        Zoom().SetEnabled(false);  // its own easing toward ZoomToSize would replace the timed zoom every frame
        // The mesh position is noted before Execute, since the character starts to sink as part of
        // the sequence.
        const Vec3 meshStart = Outside().Mesh()->Position();
        const double start = Time::Now();
        EXPECT_TRUE(exit.Execute(Mechanic()));
        EXPECT_FLOAT_EQ(CameraMoves().endOrthoSize, 20.0f);
        EXPECT_TRUE(AnimatorOf(Outside()).Machine().IsTriggerSet("exitLevel"));
        const double total = RunUntilNextLevel(start);
        EXPECT_GE(total, 2.0 - 1e-6) << "the next level is asked for after the first step's wait";
        EXPECT_LT(total, 2.0 + 0.03);
        // The character sank 5 units per second for 1.5 s along its node's reversed up vector.
        EXPECT_NEAR(meshStart.y - Outside().Mesh()->Position().y, 7.5f, 0.06f);
        EXPECT_NEAR(MainCamera().OrthographicSize(), 20.0f, 1e-3f) << "zoomed in over 2 s";
    }
}

TEST_F(CompletionEffectorTest, AnExceptedCharacterGetsNoEffect) {
    Start();
    Input().SetCanTap(true);
    // The listed selection is the one the effector leaves out, so it runs for the outside
    // character alone.
    auto& onlyOutside = Make<EndButtonNodeEffector>("EndButton", {PlayerSelection::INSIDE_PLUM});
    Mechanic().PlayerSelectionFSM.ChangeState(PlayerSelection::INSIDE_PLUM);
    EXPECT_FALSE(onlyOutside.Execute(Mechanic()));
    EXPECT_TRUE(Input().CanTap());
    // A refused effector must leave nothing behind: no closed gate and no queued step that would
    // run later.
    EXPECT_TRUE(Runner().Sequencer()->SequenceQueue().empty());
    Mechanic().PlayerSelectionFSM.ChangeState(PlayerSelection::OUTSIDE_PLUM);
    EXPECT_TRUE(onlyOutside.Execute(Mechanic()));
    EXPECT_FALSE(Input().CanTap());
}

TEST_F(CompletionEffectorTest, TheInertKindsReportThemselvesEmpty) {
    Start();
    auto& slip = Make<SlipNodeEffector>("Slip");
    auto& stick = Make<StickNodeEffector>("Stick");
    auto& climb = Make<HermitClimbNodeEffector>("Climb");
    auto& trigger = Make<EventTriggerNodeEffector>("Trigger");
    // Being empty says nothing about what Execute returns: the slip calls itself empty and returns
    // true, while the stick and the climb are empty and return false.
    EXPECT_TRUE(slip.IsEmpty());
    EXPECT_TRUE(stick.IsEmpty());
    EXPECT_TRUE(climb.IsEmpty());
    EXPECT_FALSE(trigger.IsEmpty());
    EXPECT_FALSE(Make<EndLevelNodeEffector>("EndLevel").IsEmpty());

    // Run directly: the slip drops the characters onto their drop planes and falls; the stick empties paths.
    EXPECT_TRUE(slip.Execute(Mechanic()));
    EXPECT_EQ(Mechanic().CurrentActionState(), PlayerActionState::FALL);
    EXPECT_NEAR(Outside().DropPlane().GetDistanceToPoint(Outside().PivotTransform()->Position()), 0.0f, 1e-3f);
    // Both characters get a path first, so that the stick has something to remove from each.
    Outside().CurrentPath().emplace(&At("Top(1,0,0)").Owner());
    Inside().CurrentPath().emplace(&At("Top(1,0,0)").Owner());
    EXPECT_FALSE(stick.Execute(Mechanic()));
    EXPECT_TRUE(Outside().CurrentPath().empty());
    EXPECT_TRUE(Inside().CurrentPath().empty());
    EXPECT_FALSE(climb.Execute(Mechanic()));
    EXPECT_TRUE(trigger.Execute(Mechanic())) << "without a trigger asset it still stops the character";
}

TEST_F(CompletionEffectorTest, EffectorFilesBuildEveryKindWithItsFields) {
    const nlohmann::json endButton = {{"_cameraZoom", 12.5}, {"_isEndLevel", true}};
    auto made = CreateNodeEffector("EndButtonNodeEffector", "EndButtonLast", 3, {PlayerSelection::INSIDE_PLUM}, 8,
                                   "effectors/EndButtonLast.effector.json", endButton);
    auto* button = dynamic_cast<EndButtonNodeEffector*>(made.get());
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->_cameraZoom, 12.5f);
    EXPECT_TRUE(button->_isEndLevel);
    // This field is missing from the JSON, so it keeps the default of 30.
    EXPECT_FLOAT_EQ(button->_cameraReset, 30.0f);
    EXPECT_EQ(button->NodePriority(), 3);
    EXPECT_EQ(button->Name(), "EndButtonLast");
    EXPECT_EQ(button->IgnoreExecutionOnSelectLayers(), 8);

    struct Case {
        const char* kind;
        bool known;
    };
    const Case cases[] = {{"EmptyNodeEffector", true},      {"TutorialEndButtonNodeEffector", true},
                          {"EndLevelNodeEffector", true},   {"EventTriggerNodeEffector", true},
                          {"HermitClimbNodeEffector", true}, {"SlipNodeEffector", true},
                          {"StickNodeEffector", true},      {"TeleportNodeEffector", false}};
    for (const Case& c : cases) {
        // An unknown kind gives a null result and does not throw. The kinds known here also build
        // from an empty object, so none of them has a required field.
        EXPECT_EQ(CreateNodeEffector(c.kind, "X", 0, {}, 0, "x.effector.json", nlohmann::json::object()) != nullptr,
                  c.known)
            << c.kind;
    }
    // A field of the wrong type is an error and is not converted: text for a number here, and the
    // number 1 for a true or false value below.
    EXPECT_THROW(CreateNodeEffector("EndLevelNodeEffector", "X", 0, {}, 0, "x.effector.json",
                                    nlohmann::json{{"_cameraZoom", "big"}}),
                 JsonError);
    EXPECT_THROW(CreateNodeEffector("EndButtonNodeEffector", "X", 0, {}, 0, "x.effector.json",
                                    nlohmann::json{{"_isEndLevel", 1}}),
                 JsonError);
}

}  // namespace
}  // namespace tako::test
