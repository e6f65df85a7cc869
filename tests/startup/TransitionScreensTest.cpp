// The transition screens: the clip faders (their exit clip's length, when a callback runs), the canvas-group
// sample fader, and the shipped fader prefab with its clips in a scene change between two authored scenes.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "StartupTestSupport.h"
#include "platform/anim/AnimationAssets.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/Prefabs.h"
#include "platform/core/Transform.h"
#include "platform/io/Resources.h"
#include "startup/CircleScreenFader.h"
#include "startup/SampleTransitionUI.h"

namespace tako::startuptest {
namespace {

using Ostrel::SceneManagement::SampleTransitionUI;

constexpr FadeType kFadeTypes[] = {
    FadeType::SIDEFADE001,         FadeType::SIDEFADE002, FadeType::CIRCLEFADE,
    FadeType::SIDEFADE_NOCONTINUE, FadeType::BLACKFADE,   FadeType::BLACKFADE_NOCONTINUE,
};

class TransitionScreensTest : public StartupTest {
protected:
    TransitionScreensTest() {
        Scenes::SetBuildList({"Screens", "Next"});
        Register("Next", [] { SceneObject::Create("NextMarker"); });
    }
    void BootEmpty(bool withSequencer = true) {
        Register("Screens", [withSequencer] {
            if (withSequencer) SceneObject::Create("ActionSequencer").AddComponent<ActionSequencer>();
        });
        ASSERT_TRUE(Engine::Instance().Boot("Screens"));
    }
    // A fader object, hidden while its parts are added so that its Created() sees them all.
    template <class Fader>
    static Fader& MakeFader(std::shared_ptr<AnimatorController> controller, std::function<void(Fader&)> author = {}) {
        SceneObject& object = SceneObject::Create("Fader");
        object.SetActive(false);
        object.AddComponent<CanvasGroup>().SetAlpha(0.25f);
        object.AddComponent<Animator>().SetController(std::move(controller));
        Fader& fader = object.AddComponent<Fader>();
        object.AddComponent<ActionSequenceRunner>();
        SceneObject::Create("FadeImage", &object);
        if (author) author(fader);
        object.SetActive(true);
        return fader;
    }
};

// Every clip of the six fade types, each of its own length: enter clip i 0.1 (i + 1), exit clip 1 + 0.1 (i + 1).
std::shared_ptr<AnimatorController> AllFadeClips() {
    auto controller = std::make_shared<AnimatorController>("AllFades");
    controller->SetDefaultState(controller->AddState({"Idle"}));
    for (FadeType type : kFadeTypes) {
        const float n = static_cast<float>(static_cast<int>(type) + 1);
        const int enter = controller->AddClip(std::make_shared<AnimationClip>(EnterClipName(type), 0.1f * n));
        const int exit = controller->AddClip(std::make_shared<AnimationClip>(ExitClipName(type), 1.0f + 0.1f * n));
        controller->AddState({EnterClipName(type), enter});
        controller->AddState({ExitClipName(type), exit});
    }
    return controller;
}

// --- ScreenFader and CircleScreenFader ---

TEST_F(TransitionScreensTest, TheLoaderWaitsTheLengthOfTheExitClipOfTheExitFadeType) {
    BootEmpty();
    for (FadeType type : kFadeTypes) {
        SCOPED_TRACE(FadeTypeNames()[static_cast<std::size_t>(type)]);
        ScreenFader& fader = MakeFader<ScreenFader>(AllFadeClips(), [type](ScreenFader& f) {
            SetEnum(f, "_exitFadeType", static_cast<int>(type));
        });
        const float expected = 1.0f + 0.1f * static_cast<float>(static_cast<int>(type) + 1);
        EXPECT_FLOAT_EQ(fader.EndClipDuration, expected);
        EXPECT_FLOAT_EQ(fader.SceneOutTransitionRemaining(), expected);
        EXPECT_EQ(fader.GetComponent<CanvasGroup>()->Alpha(), 1.0f) << "the canvas starts at the start alpha";
        EXPECT_EQ(fader.FadeImage(), &fader.GetTransform().Find("FadeImage")->Owner());
    }
    // BLACKFADE leaves through "C_BlackFadeIn"; a controller without the exit clip keeps 0.5 s.
    EXPECT_EQ(ExitClipName(FadeType::BLACKFADE), "C_BlackFadeIn");
    EXPECT_FLOAT_EQ(MakeFader<ScreenFader>(FadeController(FadeType::SIDEFADE001, 1.0f, 2.0f)).EndClipDuration, 0.5f);
}

TEST_F(TransitionScreensTest, TheCircleFaderAlwaysPlaysTheCircleClips) {
    BootEmpty();
    CircleScreenFader& fader = MakeFader<CircleScreenFader>(AllFadeClips());
    EXPECT_FLOAT_EQ(fader.EndClipDuration, 1.3f);  // "C_CircleFadeIn"
    Animator* animator = fader.FadeAnimator();
    fader.PlaySceneInTransition();
    Frames(1);
    EXPECT_TRUE(animator->IsInState("C_CircleFadeOut"));
    fader.PlaySceneOutTransition();
    Frames(1);
    EXPECT_TRUE(animator->IsInState("C_CircleFadeIn"));
}

TEST_F(TransitionScreensTest, ACallbackWaitsForTheClipToContinueTheQueueUnlessNothingWouldEver) {
    struct Case {
        const char* what;
        bool withSequencer;
        bool withState;
        bool atOnce;
    };
    for (const Case& c : {Case{"clip and queue", true, true, false}, Case{"no queue in the scene", false, true, true},
                          Case{"no such clip", true, false, true}}) {
        SCOPED_TRACE(c.what);
        Engine::Instance().Reset();
        RegisterLevelTypes();
        BootEmpty(c.withSequencer);
        const FadeType played = c.withState ? FadeType::SIDEFADE002 : FadeType::SIDEFADE001;
        ScreenFader& fader = MakeFader<ScreenFader>(FadeController(played, 0.5f, 0.5f));
        int calls = 0;
        fader.PlaySceneOutTransition([&calls] { ++calls; });
        EXPECT_EQ(calls, c.atOnce ? 1 : 0);
        Frames(1);  // the exit clip's event at its start continues the queue
        EXPECT_EQ(calls, 1);
        Frames(20);
        EXPECT_EQ(calls, 1);
    }
}

// --- SampleTransitionUI ---

// The scene's transition at "UIManager/ScreenFader"; its Start() (in the next frame) plays its in-transition.
SampleTransitionUI& MakeSample(float interval, float stepsPerSecond, float alpha, bool withCanvas = true) {
    SceneObject& object = SceneObject::Create("UIManager");
    SceneObject& screen = SceneObject::Create("ScreenFader", &object);
    screen.SetActive(false);
    if (withCanvas) screen.AddComponent<CanvasGroup>().SetAlpha(alpha);
    SampleTransitionUI& sample = screen.AddComponent<SampleTransitionUI>();
    sample.fadeAlphaInterval = interval;
    sample.fadeTime = stepsPerSecond;
    screen.SetActive(true);
    return sample;
}

TEST_F(TransitionScreensTest, TheSampleFadesInStepsAndCallsBackOneStepAfterTheLast) {
    BootEmpty();
    SampleTransitionUI& sample = MakeSample(0.25f, 8.0f, 0.0f);  // a step every 4 frames
    Frames(1);
    CanvasGroup& canvas = *sample.canvas.Get();
    int calledAt = -1;
    int frame = 0;
    sample.PlaySceneOutTransition([&] { calledAt = frame; });
    std::vector<float> alphas;
    for (frame = 1; frame <= 24; ++frame) {
        Frames(1);
        alphas.push_back(canvas.Alpha());
    }
    EXPECT_EQ(alphas[2], 0.0f);
    EXPECT_EQ(alphas[3], 0.25f);
    EXPECT_EQ(alphas[7], 0.5f);
    EXPECT_EQ(alphas[11], 0.75f);
    EXPECT_EQ(alphas[15], 1.0f);
    EXPECT_EQ(calledAt, 20);

    // Back down, and a fade started while one runs replaces it: the first one's callback never comes.
    int firstCalls = 0;
    bool secondCalled = false;
    sample.PlaySceneInTransition([&] { ++firstCalls; });
    Frames(8);
    EXPECT_EQ(canvas.Alpha(), 0.5f);
    sample.PlaySceneOutTransition([&] { secondCalled = true; });
    Frames(40);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_TRUE(secondCalled);
    EXPECT_EQ(canvas.Alpha(), 1.0f);
}

TEST_F(TransitionScreensTest, ASampleFadeThatCannotStepGoesToItsEndAndCallsBackAtOnce) {
    struct Case {
        const char* what;
        float interval;
        float stepsPerSecond;
    };
    for (const Case& c : {Case{"a step of 0", 0.0f, 8.0f}, Case{"no time", 0.25f, 0.0f}}) {
        SCOPED_TRACE(c.what);
        Engine::Instance().Reset();
        BootEmpty();
        SampleTransitionUI& sample = MakeSample(c.interval, c.stepsPerSecond, 0.5f);
        bool outDone = false;
        sample.PlaySceneOutTransition([&] { outDone = true; });
        EXPECT_TRUE(outDone);
        EXPECT_EQ(sample.canvas->Alpha(), 1.0f);
        bool inDone = false;
        sample.PlaySceneInTransition([&] { inDone = true; });
        EXPECT_TRUE(inDone);
        EXPECT_EQ(sample.canvas->Alpha(), 0.0f);
    }
}

TEST_F(TransitionScreensTest, ASampleWithoutACanvasGroupReportsItAndStillCallsBack) {
    BootEmpty();
    SampleTransitionUI& sample = MakeSample(0.25f, 8.0f, 0.0f, false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to find CanvasGroup Component"));
    Frames(1);
    bool done = false;
    sample.PlaySceneOutTransition([&] { done = true; });
    Frames(4);
    EXPECT_TRUE(done);
}

TEST_F(TransitionScreensTest, TheSampleIsTheScenesTransitionAndTheLoaderLeavesOnceItHasFadedOut) {
    Register("Screens", [] {
        MakeSample(0.5f, 16.0f, 1.0f);  // a step every 2 frames
    });
    ASSERT_TRUE(Engine::Instance().Boot("Screens"));
    Frames(1);  // Start lets the loader find it and play its in-transition
    SceneController& loader = SceneController::Instance();
    EXPECT_EQ(loader.ScreenFader(), SceneObject::Find("UIManager/ScreenFader"));
    Frames(8);
    CanvasGroup* canvas = SceneObject::Find("UIManager/ScreenFader")->GetComponent<CanvasGroup>();
    EXPECT_EQ(canvas->Alpha(), 0.0f);

    loader.LoadScene("Next");
    // Up in two steps (frames 2 and 4), the callback a step later (frame 6), then the load.
    Frames(5);
    EXPECT_EQ(canvas->Alpha(), 1.0f);
    EXPECT_EQ(FramesUntilActive("Next"), 4);
}

// --- the shipped fader ---

// Two authored scenes with the shipped fader prefab in a temporary content folder (the shipped prefabs and
// animations copied in), read through the scene files as the game reads them.
class ShippedFaderTest : public StartupTest {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        _root = fs::temp_directory_path() / ("tako-startup-test-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root / "scenes");
        const fs::path content(TAKO_CONTENT_DIR);
        for (const char* dir : {"prefabs", "anim"}) fs::copy(content / dir, _root / dir, fs::copy_options::recursive);
        std::ofstream(_root / "scenes" / "Leaving.json") << Scene("");
        // The next scene picks its own enter fade through an override of the prefab.
        std::ofstream(_root / "scenes" / "Coming.json") << Scene(
            R"(, "overrides": [{"path": "", "type": "ScreenFader", "fields": {"_enterFadeType": "BLACKFADE"}}])");
        std::ofstream(_root / "build.json") << R"({"scenes": ["Leaving", "Coming"]})";
        Resources::SetContentRoot(_root);
        JsonSceneSource::Install();
        ASSERT_TRUE(Scenes::LoadBuildListFromContent());
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Prefabs::Clear();
        AnimationAssets::Clear();
        Scenes::RemoveSource(JsonSceneSource::Instance());
        Resources::Reset();
        std::filesystem::remove_all(_root);
    }

    static SceneObject& Part(const std::string& path) {
        SceneObject* part = SceneObject::Find("UIManager/ScreenFader" + (path.empty() ? "" : "/" + path));
        if (part == nullptr) throw std::logic_error("no fader part \"" + path + "\"");
        return *part;
    }
    static Image& ImageOf(const std::string& path) { return *Part(path).GetComponent<Image>(); }

    // A scene as the start and menu scenes carry it: the shared queue, a manager and the fader on the UI canvas.
    static std::string Scene(const std::string& faderOverrides) {
        return R"({"objects": [
          {"name": "ActionSequencer", "components": [{"type": "ActionSequencer"}]},
          {"name": "Manager", "components": [{"type": "LevelManager"}]},
          {"name": "UIManager",
           "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                    "sizeDelta": [0, 0]},
           "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
           "children": [{"prefab": "ScreenFader")" + faderOverrides + R"(}]}
        ]})";
    }

    std::filesystem::path _root;
};

TEST_F(ShippedFaderTest, EveryFadeTypeHasItsClipsAndTheirQueueEvents) {
    const auto controller = AnimationAssets::LoadController("anim/level/ScreenFader");
    ASSERT_NE(controller, nullptr);
    for (FadeType type : kFadeTypes) {
        SCOPED_TRACE(FadeTypeNames()[static_cast<std::size_t>(type)]);
        const bool continues = type != FadeType::SIDEFADE_NOCONTINUE && type != FadeType::BLACKFADE_NOCONTINUE;
        for (const bool enter : {true, false}) {
            const std::string& name = enter ? EnterClipName(type) : ExitClipName(type);
            const int state = controller->FindState(name);
            ASSERT_GE(state, 0) << name;
            const AnimationClip* clip = controller->ClipOf(state);
            ASSERT_NE(clip, nullptr) << name;
            std::vector<float> continueAt;
            for (const AnimationEvent& e : clip->Events()) {
                if (e.Method == "ContinueSequence") continueAt.push_back(e.Time);
            }
            // The scene goes on once it shows (enter, at the end); the loader starts as the exit begins and then
            // waits the clip's length.
            const std::vector<float> expected = !continues ? std::vector<float>{}
                                                : enter    ? std::vector<float>{clip->Length()}
                                                           : std::vector<float>{0.0f};
            EXPECT_EQ(continueAt, expected) << name;
        }
    }
}

TEST_F(ShippedFaderTest, ASceneChangeCoversTheOldSceneFillsTheBarAndUncoversTheNewOne) {
    ASSERT_TRUE(Engine::Instance().Boot("Leaving"));
    Frames(1);
    ScreenFader* fader = Part("").GetComponent<ScreenFader>();
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->EndClipDuration, 0.5f);
    EXPECT_FALSE(Part("").GetComponent<CanvasGroup>()->BlocksRaycasts()) << "the fader never takes a press";
    EXPECT_EQ(ImageOf("LoadingFill").Type(), Image::ImageType::Filled);
    EXPECT_EQ(SceneController::Instance().ScreenFader(), &Part(""));
    Frames(20);
    EXPECT_EQ(ImageOf("SweepImage").FillAmount(), 0.0f) << "the enter sweep has uncovered the scene";

    SceneController::Instance().LoadScene("Coming");
    for (int i = 0; i < 17; ++i) Frames(1);
    ASSERT_EQ(Scenes::Active().Name, "Leaving");
    EXPECT_EQ(ImageOf("FadeImage").FillAmount(), 1.0f) << "covered";
    EXPECT_EQ(ImageOf("LoadingFill").FillAmount(), 0.9f);
    EXPECT_EQ(ImageOf("LoadingFill").GetColor().a, 1.0f);
    Frames(1);
    ASSERT_EQ(Scenes::Active().Name, "Coming");
    // The new scene starts covered by its own fader and fades it away.
    EXPECT_TRUE(FaderAnimator()->IsInState("C_BlackFadeOut"));
    EXPECT_EQ(ImageOf("FadeImage").FillAmount(), 1.0f);
    EXPECT_GT(ImageOf("FadeImage").GetColor().a, 0.9f);
    EXPECT_EQ(ImageOf("LoadingFill").FillAmount(), 0.0f);
    Frames(16);
    EXPECT_EQ(ImageOf("FadeImage").GetColor().a, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace tako::startuptest
