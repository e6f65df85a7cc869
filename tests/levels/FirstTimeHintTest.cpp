// The first-time hints as a level file places them and as a player meets them in the shipped Level001 and
// Level003 (played headless through the real runner on a fresh game's records), and the setting ReduceMotion
// on the same levels: the camera holds still, Tako's idle rests, the fades play at half length.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "LevelFixture.h"
#include "app/HeadlessRunner.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/services/System.h"
#include "player/Tako.h"
#include "puzzle/FirstTimeHint.h"
#include "save/GameRecords.h"
#include "save/PersistentDataManager.h"
#include "startup/ScreenFader.h"
#include "support/InputKinds.h"
#include "support/ScriptedGame.h"
#include "text/LocalisedText.h"

namespace tako::levelc {
namespace {

using test::Compile;

// The path is kept in one place because the compiled tap hint must point its _marker at exactly
// this object, the same one the play scripts look up by path.
const std::string TapMarker = "UIManager/Hint_tap/Marker";

// The level loaded again in the same game: no part of the hint comes up.
std::string ReplayShowsNothing(const std::string& level, const std::string& hint) {
    // Records are not cleared between the two loads, so the hint must stay away because of what
    // the first play stored. The wait of 3 outlasts the 2.5 after which a fresh game shows the
    // hint, so a hint that is merely late cannot pass. All three parts are checked, so one helper
    // serves both kinds.
    std::string script = "load " + level + "\nwait 3\n";
    for (const char* part : {"Marker", "Sweep", "Panel"}) script += "expect active " + hint + "/" + part + " false\n";
    return script;
}

std::string WithHints(const std::string& hints) { return test::SmallLevel() + hints; }

TEST(FirstTimeHintLevelTest, HintsThatCannotBePlacedAreRefusedWithTheirLine) {
    struct Case {
        std::string level;
        int line;
        std::string problem;
    };
    std::string still = test::SmallLevel();
    still.replace(still.find("cubelen: 10}"), 12, "cubelen: 10, swipe: false}");
    // Each case gives the line the error must carry and a part of its message. For the duplicate
    // kind the error belongs to the second hint, hence 19 rather than 18.
    const Case cases[] = {
        {WithHints("  hint: {kind: wave}\n"), 18, "a hint's kind is tap or turn"},
        {WithHints("  hint: {at: outside (1,0,0) top}\n"), 18, "needs \"kind: tap\""},
        {WithHints("  hint: {kind: tap}\n"), 18, "needs \"at: <node>\""},
        {WithHints("  hint: {kind: turn, at: outside (1,0,0) top}\n"), 18, "takes no \"at\""},
        {WithHints("  hint: {kind: tap, at: outside (1,0,0) top, text: hi}\n"), 18, "text"},
        {WithHints("  hint: {kind: tap, at: outside (0,0,0) top}\n"), 18, "is no node"},
        {WithHints("  hint: {kind: turn}\n  hint: {kind: turn}\n"), 19, "at most one hint of each kind"},
        {still + "  hint: {kind: turn}\n", 18, "needs a view that turns"},
    };
    for (const Case& c : cases) {
        try {
            Compile(c.level);
            // This failure does not end the test, so the remaining cases still run. An exception
            // other than LevelError is not caught here and would end the loop.
            ADD_FAILURE() << "no error for:\n" << c.level;
        } catch (const LevelError& e) {
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(FirstTimeHintLevelTest, EachHintIsOnTheLevelsUiWithItsNodeTextsAndSweep) {
    const CompiledLevel level =
        Compile(WithHints("  hint: {kind: tap, at: outside (1,0,0) top}\n  hint: {kind: turn}\n"));
    // Left empty until a matching component is found, so the assertion after the loops catches a
    // hint that was never placed before its fields are read.
    std::optional<Json> tap, turn;
    for (const Json& root : level.scene["objects"]) {
        if (root["name"] != "UIManager") continue;
        for (const Json& child : root["children"]) {
            for (const Json& c : child["components"]) {
                // Only the hint component's fields are kept. A hint on any child not named
                // Hint_tap counts as the turn hint.
                if (c["type"] != "FirstTimeHint") continue;
                (child["name"] == "Hint_tap" ? tap : turn) = c["fields"];
            }
        }
    }
    ASSERT_TRUE(tap && turn);
    EXPECT_EQ((*tap)["_kind"], "TAP");
    // The level file names a cell and a face; the scene must hold the path of that node's object,
    // built by the same NodePath the compiler tests check.
    EXPECT_EQ((*tap)["_target"]["ref"], NodePath({World::Outside, {1, 0, 0}, Face::Top, 0}));
    EXPECT_EQ((*tap)["_touchKey"], "hintTap");
    EXPECT_EQ((*tap)["_marker"]["ref"], TapMarker);
    EXPECT_EQ((*turn)["_kind"], "TURN");
    // A turn hint takes no "at", so it has no node to refer to.
    EXPECT_TRUE((*turn)["_target"].is_null());
    EXPECT_EQ((*turn)["_touchKey"], "hintDrag");
    EXPECT_EQ((*turn)["_mouseKey"], "hintDragDesktop");
    EXPECT_EQ((*turn)["_sweepDirection"], 1.0) << "from 90 in 0-90 the first turn is a drag to the right";
}

using testing::InputKind;

// Shipped levels from a fresh game's records. Each run starts a new game (the engine's reset ends the store
// with its records); a replay is a second `load` in the same run.
class FirstTimeHintPlay : public ::testing::TestWithParam<InputKind> {
protected:
    // The platform is set before any level loads, so each run plays under the parameter's device.
    void SetUp() override {
        RuntimeOptions runtime;
        runtime.contentDir = TAKO_CONTENT_DIR;
        _game = std::make_unique<testing::ScriptedGame>("tako-first-time-hints", "HintStart", runtime);
        ASSERT_TRUE(_game->Installed());
        System::SetPlatform(GetParam().platform);
        NewGame();
    }
    // The game goes first, then the settings that outlive it are put back: reduced motion, the
    // platform override and the records. This also runs after a failed assertion, so a test may
    // stop early without passing its settings on to the next.
    void TearDown() override {
        _game.reset();
        GameRecords::SetReduceMotionForRun(false);
        System::SetPlatform(std::nullopt);
        NewGame();
    }

    static void NewGame() { Ostrel::SceneManagement::PersistentDataManager::Instance().Data().clear(); }

    // Plays the script on the level; the scene stays for the checks until the next run.
    int Play(const std::string& level, const std::string& script) {
        // Destroys the scene of the previous run, so pointers taken from it must not be used after
        // another Play.
        Engine::Instance().Reset();
        return _game->Run("frames 1\nload " + level + "\n" + script, GetParam().touchInput);
    }

    // The default of false means a record that was never written reads the same as one not done.
    static bool Done(const char* key) { return GameRecords::SavedBool(key, false); }

    std::unique_ptr<testing::ScriptedGame> _game;
};

TEST_P(FirstTimeHintPlay, TheTapHintWaitsForTheFirstAcceptedTapAndOnlyANewGameShowsItAgain) {
    // The marker is absent at 1 and present at 2.5. The second tap is checked after 3 frames and
    // before "wait idle", so the hint must go when the tap is accepted, not when the walk ends.
    const std::string firstTap =
        "wait 1\n"
        "expect active UIManager/Hint_tap/Marker false\n"  // Tako is still rising out of the pipe
        "wait 1.5\n"
        "expect active UIManager/Hint_tap/Marker true\n"
        "expect active UIManager/Hint_tap/Panel true\n"
        "expect active UIManager/Hint_tap/Sweep false\n"
        // Tako's own node: no path, a refused tap
        "tap node MapManager/OutsideMap/OutsideCubeManager/Cube_0_0_0/Node_top\n"
        "wait idle\n"
        "expect steps 0\n"
        "expect active UIManager/Hint_tap/Marker true\n"
        "tap node MapManager/OutsideMap/OutsideCubeManager/Cube_3_0_0/Node_top\n"
        "frames 3\n"
        "expect active UIManager/Hint_tap/Marker false\n"
        "expect active UIManager/Hint_tap/Panel false\n"
        "wait idle\n" +
        ReplayShowsNothing("Level001", "UIManager/Hint_tap");
    ASSERT_EQ(Play("Level001", firstTap), RunnerOk) << _game->Trace();
    EXPECT_TRUE(Done("TapHintDone"));
    // The two kinds are recorded apart: finishing the tap hint must not use up the turn hint.
    EXPECT_FALSE(Done("TurnHintDone"));

    NewGame();
    const std::string fresh = "wait 2.5\nexpect active UIManager/Hint_tap/Marker true\n";
    EXPECT_EQ(Play("Level001", fresh), RunnerOk) << "a new game shows it again:\n" << _game->Trace();
    // Showing the hint is not enough to record it; without an accepted tap it stays undone.
    EXPECT_FALSE(Done("TapHintDone"));
}

TEST_P(FirstTimeHintPlay, TheTurnHintWaitsForATurnAndSaysHowThisDeviceTurns) {
    const std::string firstTurn =
        "wait 2.5\n"
        "expect active UIManager/Hint_turn/Sweep true\n"
        "expect active UIManager/Hint_turn/Marker false\n"
        // a nudge that snaps back is no turn
        "swipe 60 0 0.1\n"
        "wait idle\n"
        "expect active UIManager/Hint_turn/Sweep true\n"
        // a walk is no turn either
        "tap node MapManager/OutsideMap/OutsideCubeManager/Cube_2_0_0/Node_top\n"
        "wait idle\n"
        "expect active UIManager/Hint_turn/Sweep true\n";
    ASSERT_EQ(Play("Level003", firstTurn), RunnerOk) << _game->Trace();
    const FirstTimeHint* hint = nullptr;
    // Level003 is expected to hold one hint; with several, the last one found would be checked.
    for (FirstTimeHint* h : FindAllOfType<FirstTimeHint>(true)) hint = h;
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsShowing());
    const LocalisedText* text = nullptr;
    // The hint's text is recognised by its parent being named Panel. Root objects have no parent,
    // hence the null check.
    for (LocalisedText* t : FindAllOfType<LocalisedText>(true)) {
        if (t->Owner().Parent() != nullptr && t->Owner().Parent()->Name() == "Panel") text = t;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Key, GetParam().touchInput ? "hintDrag" : "hintDragDesktop");
    EXPECT_FALSE(Done("TurnHintDone"));

    // The earlier run left the turn unrecorded, so the hint is due again here. This swipe is 1200
    // long against the 60 that snapped back, enough to complete a turn.
    const std::string turn =
        "wait 2.5\n"
        "swipe 1200 0 0.6\n"
        "wait idle\n"
        "expect active UIManager/Hint_turn/Sweep false\n"
        "expect active UIManager/Hint_turn/Panel false\n" +
        ReplayShowsNothing("Level003", "UIManager/Hint_turn");
    ASSERT_EQ(Play("Level003", turn), RunnerOk) << _game->Trace();
    EXPECT_TRUE(Done("TurnHintDone"));
}

// After a walk to the far end of Level001 with the setting off and on.
struct Motion {
    Vec3 cameraAtStart;
    Vec3 cameraAfterWalk;
    std::string idleState;
    Vec3 bodyScale;
    float fadeRemaining = 0.0f;
    float fadeClip = 0.0f;
    float fadeSpeed = 0.0f;  // of the level's entry fade
};

TEST_P(FirstTimeHintPlay, ReduceMotionHoldsTheCameraRestsTheIdleAndHalvesTheFades) {
    // Plays the level twice under one setting, first standing still and then walking, and gathers
    // the values to compare. Values whose object is not found keep their defaults, which the
    // checks below then reject for the idle state and the fade speed.
    const auto measure = [this](bool reduce) {
        GameRecords::SetReduceMotionForRun(reduce);
        Motion m;
        // Looked up on each call, because every Play replaces the scene and its camera.
        const auto camera = [] { return SceneObject::Find("Main")->GetTransform().Position(); };
        EXPECT_EQ(Play("Level001", "wait 3\n"), RunnerOk) << _game->Trace();
        m.cameraAtStart = camera();
        // to the far corner (the button at the end would finish the level)
        const std::string walk =
            "wait 2.5\ntap node MapManager/OutsideMap/OutsideCubeManager/Cube_3_0_0/Node_top\n"
            "wait 0.5\nwait idle\nwait 1.6\n";
        EXPECT_EQ(Play("Level001", walk), RunnerOk) << _game->Trace();
        m.cameraAfterWalk = camera();
        for (Tako* tako : FindAllOfType<Tako>()) {
            if (tako->Owner().Name() != "OutsideTako") continue;
            for (const Ref<Animator>& a : tako->AnimatorControllers()) {
                if (a.Get() != nullptr && a->Controller() != nullptr) m.idleState = a->CurrentState().Name;
            }
            if (const Transform* body = tako->GetTransform().Find("Mesh/BodyPivot/Body"))
                m.bodyScale = body->LocalScale();
        }
        for (ScreenFader* fader : FindAllOfType<ScreenFader>(true)) {
            m.fadeRemaining = fader->SceneOutTransitionRemaining();
            m.fadeClip = fader->EndClipDuration;
            if (const Animator* a = fader->FadeAnimator()) m.fadeSpeed = a->Speed();
        }
        return m;
    };
    const Motion normal = measure(false);
    const Motion reduced = measure(true);

    EXPECT_GT(Distance(normal.cameraAtStart, normal.cameraAfterWalk), 1.0f) << "the camera leans after Tako";
    EXPECT_LT(Distance(reduced.cameraAtStart, reduced.cameraAfterWalk), 0.01f) << "it holds still";
    // Guards the comparison: the setting may stop the camera from following but must not move its
    // starting view.
    EXPECT_LT(Distance(normal.cameraAtStart, reduced.cameraAtStart), 0.01f) << "from the same start view";

    EXPECT_EQ(normal.idleState, "Idle");
    EXPECT_EQ(reduced.idleState, "IdleStill");
    EXPECT_GT(normal.bodyScale.y, 1.01f) << "1.6 s into the idle the body breathes";
    EXPECT_EQ(reduced.bodyScale, Vec3::One()) << "the body at rest";

    // With a clip length of 0 the comparison below would pass without proving anything. For a clip
    // of 1, the remaining time must be 1 normally and 0.5 when reduced, which matches playing at
    // speed 2.
    ASSERT_GT(normal.fadeClip, 0.0f);
    EXPECT_FLOAT_EQ(normal.fadeRemaining, normal.fadeClip);
    EXPECT_FLOAT_EQ(reduced.fadeRemaining, reduced.fadeClip / 2.0f);
    EXPECT_EQ(normal.fadeSpeed, 1.0f);
    EXPECT_EQ(reduced.fadeSpeed, 2.0f) << "the entry fade played at twice the speed";
}

// Every TEST_P above runs once per input kind, while the two compile tests do not depend on the
// device and run once.
INSTANTIATE_TEST_SUITE_P(Platforms, FirstTimeHintPlay, testing::PhoneAndDesktop(), testing::InputKindName);

}  // namespace
}  // namespace tako::levelc
