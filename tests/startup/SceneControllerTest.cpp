// The scene loader: one per run, scene changes by name and by index through the exit transition, the load held
// back until the transition has played and the load reached 0.9, one change at a time, and bad targets that
// leave the game running in the scene it is in.

#include <stdexcept>

#include "StartupTestSupport.h"

namespace tako::startuptest {
namespace {

// Drives SceneController through scene changes frame by frame and checks when the next scene comes
// in, what the loading bar shows and what is logged. Scenes use either a fader with real animation
// clips or a recording fader that writes its calls to the journal, and some have no fader. The
// usual path is LoadScene, exit transition, fader callback, load, switch, enter transition. A test
// registers its scenes before Boot, which also runs one frame for the first enter transition.
class SceneControllerTest : public StartupTest {
protected:
    // The order gives the build indices used below: First 0, Second 1, Third 2. Index 3 is thus
    // the first one past the end.
    SceneControllerTest() { Scenes::SetBuildList({"First", "Second", "Third"}); }

    // First with the clip fader (exit clip 0.5 s), Second and Third as plain scenes without a transition.
    void ClipFaderFirst() {
        Register("First", [] { BuildClipFaderScene(FadeType::SIDEFADE002, 0.25f, 0.5f); });
        Register("Second", [] { SceneObject::Create("SecondMarker"); });
        Register("Third", [] { SceneObject::Create("ThirdMarker"); });
    }
    void Boot(const std::string& scene = "First") {
        ASSERT_TRUE(Engine::Instance().Boot(scene));
        Frames(1);  // the first scene's enter transition
    }
};

// --- one loader per run ---

TEST_F(SceneControllerTest, TheLoaderIsMadeOnFirstUseAndSurvivesSceneChanges) {
    Register("First", [] {});
    Register("Second", [] {});
    Boot();
    SceneController& loader = SceneController::Instance();
    EXPECT_EQ(loader.Name(), "SceneController");
    EXPECT_TRUE(loader.Owner().Scene() == Scenes::Survivors());
    // Serves as a mark on this particular loader: one made anew after the scene change would not
    // carry the altered text.
    loader.ScreenFaderString = "Somewhere/Else";

    Scenes::Load("Second");
    ASSERT_GT(FramesUntilActive("Second"), 0);
    EXPECT_EQ(&SceneController::Instance(), &loader);
    EXPECT_EQ(loader.ScreenFaderString, "Somewhere/Else");
    EXPECT_EQ(FindAllOfType<SceneController>().size(), 1u);
}

// Both scenes bring a loader of their own. The one from the first scene has to stay, and only the
// newcomer's object goes: SecondMarker shows that the rest of the second scene is kept.
TEST_F(SceneControllerTest, ASecondLoaderInALaterSceneDestroysItsOwnObject) {
    Register("First", [] { SceneObject::Create("Loader").AddComponent<SceneController>(); });
    Register("Second", [] {
        SceneObject::Create("Loader").AddComponent<SceneController>();
        SceneObject::Create("SecondMarker");
    });
    Boot();
    // Existing() is asked first because Instance() makes a loader when there is none, which would
    // hide that the scene's own component had not taken the role.
    SceneController* first = SceneController::Existing();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Loader");
    EXPECT_EQ(&SceneController::Instance(), first);

    Scenes::Load("Second");
    ASSERT_GT(FramesUntilActive("Second"), 0);
    EXPECT_NE(SceneObject::Find("SecondMarker"), nullptr);
    const std::vector<SceneController*> loaders = FindAllOfType<SceneController>();
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(loaders[0], first);
    EXPECT_EQ(&SceneController::Instance(), first);
}

// --- a scene change through the screen fader ---

TEST_F(SceneControllerTest, ByNameOrIndexTheNextSceneComesInOnceTheExitClipHasPlayed) {
    for (const bool byIndex : {false, true}) {
        SCOPED_TRACE(byIndex ? "by index" : "by name");
        Engine::Instance().Reset();
        ClipFaderFirst();
        Boot();
        // The animator and the bar belong to the First scene of this pass, so they are fetched
        // after Boot and read only while First is still active.
        Animator* fader = FaderAnimator();
        ASSERT_NE(fader, nullptr);
        Image* bar = Bar();
        ASSERT_NE(bar, nullptr);

        if (byIndex) {
            SceneController::Instance().LoadScene(1);
        } else {
            SceneController::Instance().LoadScene("Second");
        }
        EXPECT_TRUE(SceneController::Instance().IsLoading());
        EXPECT_EQ(SceneController::Instance().LoadingSceneName(), "Second");
        // The exit clip starts in the next frame and its event starts the load; the load is done two frames
        // later, yet held back until the clip's 0.5 s (16 frames) have passed.
        std::vector<float> fills;
        // One frame starts the clip and 16 more play it: 0.5 s in 16 frames means 1/32 s each.
        // First has to be active through all 17, and the eighteenth frame brings in Second.
        for (int i = 0; i < 17; ++i) {
            Frames(1);
            ASSERT_EQ(Scenes::Active().Name, "First") << "frame " << i + 1;
            EXPECT_TRUE(fader->IsInState("OnEndSceneFadeIn002"));
            fills.push_back(bar->FillAmount());
        }
        // The bar rises evenly with the clip instead of jumping to the finished load, and shows 0.9 at the end.
        for (std::size_t i = 1; i < fills.size(); ++i) {
            EXPECT_GE(fills[i], fills[i - 1]);
            // An even rise to 0.9 over 16 frames is 0.05625 a frame; the small addition allows for
            // float rounding. A bar that followed the short load alone would jump far beyond this.
            EXPECT_LE(fills[i] - fills[i - 1], 0.9f / 16.0f + 1e-5f) << "frame " << i + 1;
        }
        EXPECT_EQ(fills.back(), 0.9f);
        Frames(1);
        EXPECT_EQ(Scenes::Active().Name, "Second");
        EXPECT_NE(SceneObject::Find("SecondMarker"), nullptr);
        EXPECT_FALSE(SceneController::Instance().IsLoading());
        EXPECT_EQ(SceneController::Instance().LoadingSceneName(), "");
        EXPECT_EQ(SceneController::Instance().LoadingBar(), nullptr);
    }
}

TEST_F(SceneControllerTest, ASlowLoadShowsItsProgressAndComesInOnceItReaches09) {
    ClipFaderFirst();
    // Forty load frames of 1/32 s take 1.25 s, longer than the 0.5 s exit clip, so here the load
    // and not the clip decides when the scene changes.
    Scenes::SetHeadlessLoadFrames(40);
    Boot();
    Image* bar = Bar();
    ASSERT_NE(bar, nullptr);
    SceneController::Instance().LoadScene("Second");
    Frames(1);  // the exit clip's event starts the load
    for (int step = 1; step < 40; ++step) {
        Frames(1);
        ASSERT_EQ(Scenes::Active().Name, "First");
        // The bar shows the load when that is behind the clip: at step 10 it reads 0.225, although
        // the clip alone would allow 0.5625.
        EXPECT_FLOAT_EQ(bar->FillAmount(), 0.9f * static_cast<float>(step) / 40.0f) << "load step " << step;
    }
    // The fortieth step brings the bar to 0.9 while First is still active; the switch takes one
    // more frame.
    Frames(1);
    EXPECT_EQ(bar->FillAmount(), 0.9f);
    EXPECT_EQ(Scenes::Active().Name, "First");
    Frames(1);
    EXPECT_EQ(Scenes::Active().Name, "Second");
}

TEST_F(SceneControllerTest, TheExitTransitionPlaysBeforeTheLoadAndTheNewScenesEnterTransitionAfterIt) {
    Register("First", [this] { BuildRecordingScene(0.25f); });
    Register("Second", [this] { BuildRecordingScene(); });
    Register("Third", [] {});
    Boot();
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"in First"}));
    SceneController::Instance().LoadScene("Second");
    // No frame has run since the request, so the exit transition is started inside LoadScene
    // itself. "in Second" is not in the journal until the new scene is active.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"in First", "out First"}));
    // The fader called back at once and asked for 0.25 s (8 frames) more; the scene comes in after that.
    EXPECT_EQ(FramesUntilActive("Second"), 9);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"in First", "out First", "in Second"}));
}

TEST_F(SceneControllerTest, WithoutAFaderTheLoadStartsAtOnceWithAWarning) {
    Register("First", [] { SceneObject::Create("FirstMarker"); });
    Register("Second", [] { SceneObject::Create("SecondMarker"); });
    Register("Third", [] {});
    Boot();
    SceneController::Instance().LoadScene("Second");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No Screen fader. Leaving scene"));
    EXPECT_EQ(FramesUntilActive("Second"), 3);  // two frames of loading, then the switch between frames
}

TEST_F(SceneControllerTest, EnterSceneWithoutATransitionObjectWarns) {
    // No change is requested in this test: the warning comes from entering the scene, and a
    // missing fader leaves the loader with none instead of stopping the boot.
    Register("First", [] { AddLevelManager(); });
    Boot();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Transition screen fader missing. Please create a gameobject of the name "
                             "\"TransitionScreenFader\" with the ITransitionScreenFader interface"));
    EXPECT_EQ(SceneController::Instance().Fader(), nullptr);
}

// --- one change at a time ---

TEST_F(SceneControllerTest, ASecondChangeWhileOneIsUnderWayIsIgnored) {
    for (const bool withFader : {true, false}) {
        SCOPED_TRACE(withFader ? "waiting for the exit clip" : "loading without a fader");
        Engine::Instance().Reset();
        log.Clear();
        if (withFader) {
            ClipFaderFirst();
        } else {
            Register("First", [] {});
            Register("Second", [] { SceneObject::Create("SecondMarker"); });
            Register("Third", [] { SceneObject::Create("ThirdMarker"); });
        }
        Boot();
        SceneController& loader = SceneController::Instance();
        loader.LoadScene("Second");
        loader.LoadScene("Third");
        // Two frames keep the change under way in both passes: the exit clip needs 17, and a load
        // without a fader brings its scene in on the third frame.
        Frames(2);
        loader.LoadScene("Third");
        loader.LoadScene(2);
        int ignored = 0;
        for (const LogEntry& entry : log.Entries()) {
            ignored += entry.text == "Scene change to \"Third\" ignored: \"Second\" is loading" ? 1 : 0;
        }
        // Three of the four calls are refused: the one made right after the first, and the two
        // after the wait. The call by index 2 is reported by name, so its text is the same.
        EXPECT_EQ(ignored, 3);
        ASSERT_GT(FramesUntilActive("Second"), 0);
        // Enough frames for a change that had been queued instead of dropped to play its
        // transition and come in, so staying in Second shows that it was dropped.
        Frames(40);
        EXPECT_EQ(Scenes::Active().Name, "Second") << "the ignored change never follows";

        loader.LoadScene("Third");
        EXPECT_GT(FramesUntilActive("Third"), 0);
    }
}

TEST_F(SceneControllerTest, AChangeWhoseFaderIsGoneBeforeItCallsBackLapses) {
    // The second argument makes the fader keep its callback in the journal instead of calling it.
    // The journal belongs to the fixture, so the callback is still there after the scene and its
    // fader are gone.
    Register("First", [this] { BuildRecordingScene(0.0f, true); });
    Register("Second", [] { SceneObject::Create("SecondMarker"); });
    Register("Third", [] { SceneObject::Create("ThirdMarker"); });
    Boot();
    SceneController& loader = SceneController::Instance();
    loader.LoadScene("Second");
    ASSERT_EQ(journal.heldCallbacks.size(), 1u);
    EXPECT_TRUE(loader.IsLoading());

    Scenes::Load("Third");  // a direct load, as the runner's "load" makes
    ASSERT_GT(FramesUntilActive("Third"), 0);
    EXPECT_FALSE(loader.IsLoading());
    journal.heldCallbacks[0]();  // a late call of the lapsed change starts nothing
    Frames(10);
    EXPECT_EQ(Scenes::Active().Name, "Third");

    // The lapsed change must not leave the loader busy, or this request would be ignored like a
    // second change.
    loader.LoadScene("Second");
    EXPECT_GT(FramesUntilActive("Second"), 0);
}

// --- bad targets ---

TEST_F(SceneControllerTest, AnUnknownSceneIsReportedAndTheGameStaysWhereItIs) {
    struct Case {
        const char* what;
        // Held as a function so that requests by name and by index, which are different overloads,
        // can share one table.
        std::function<void(SceneController&)> load;
        const char* error;
    };
    const Case cases[] = {
        {"unknown name", [](SceneController& l) { l.LoadScene("Nowhere"); },
         "Scene \"Nowhere\" is not in the build; staying in \"First\""},
        {"empty name", [](SceneController& l) { l.LoadScene(""); },
         "Scene \"\" is not in the build; staying in \"First\""},
        {"index below", [](SceneController& l) { l.LoadScene(-1); },
         "Scene build index -1 is outside the build list (3 scenes); staying in \"First\""},
        {"index past the end", [](SceneController& l) { l.LoadScene(3); },
         "Scene build index 3 is outside the build list (3 scenes); staying in \"First\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Instance().Reset();
        // Without a fresh journal, the entries of earlier cases would remain and the comparison
        // with a single "in First" would fail from the second case on.
        journal = {};
        log.Clear();
        Register("First", [this] { BuildRecordingScene(); });
        Register("Second", [] { SceneObject::Create("SecondMarker"); });
        Register("Third", [] {});
        Boot();
        SceneController& loader = SceneController::Instance();
        c.load(loader);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_FALSE(loader.IsLoading());
        EXPECT_EQ(journal.entries, (std::vector<std::string>{"in First"})) << "the scene is not left";
        Frames(10);
        EXPECT_EQ(Scenes::Active().Name, "First");

        // A refused target must leave the loader free, so a good request right after it has to go
        // through.
        loader.LoadScene("Second");
        EXPECT_GT(FramesUntilActive("Second"), 0);
    }
}

TEST_F(SceneControllerTest, ASceneThatCannotBeBuiltUncoversTheSceneItWasToReplace) {
    Scenes::SetBuildList({"First", "Second", "Broken"});
    Register("First", [this] { BuildRecordingScene(); });
    Register("Second", [] { SceneObject::Create("SecondMarker"); });
    // The builder throws only when the scene is built, after the exit transition has already
    // covered First. That separates this case from an unknown name, which is refused before the
    // scene is left.
    Register("Broken", [] { throw std::runtime_error("no such cubes"); });
    Boot();
    SceneController& loader = SceneController::Instance();
    loader.LoadScene("Broken");
    Frames(5);
    EXPECT_EQ(Scenes::Active().Name, "First");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene \"Broken\" could not be loaded; staying in \"First\""));
    // The second "in First" is the enter transition played again. Without it, the player would be
    // back in a running scene that is still covered by the exit transition.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"in First", "out First", "in First"}));
    EXPECT_FALSE(loader.IsLoading());

    loader.LoadScene("Second");
    EXPECT_GT(FramesUntilActive("Second"), 0);
}

}  // namespace
}  // namespace tako::startuptest
