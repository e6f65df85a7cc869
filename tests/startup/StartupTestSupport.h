#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PlatformRuntime.h"
#include "level/ActionSequenceRunner.h"
#include "level/ActionSequencer.h"
#include "level/LevelTypes.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "startup/ITransitionScreenFader.h"
#include "startup/LevelManager.h"
#include "startup/SceneController.h"
#include "startup/ScreenFader.h"

namespace tako::startuptest {

using Ostrel::SceneManagement::ITransitionScreenFader;
using Ostrel::SceneManagement::SceneController;

// Frames of 1/32 s: an exact binary fraction, so waits end on a known frame.
inline constexpr double FrameTime = 1.0 / 32.0;

inline void Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Engine::Instance().Frame(FrameTime);
    }
}

// What the transitions of a run did, in order: "in First", "out First", ...; kept outside the scenes.
struct Journal {
    std::vector<std::string> entries;
    std::vector<std::function<void()>> heldCallbacks;
};

// A transition that writes each call into a journal and calls back at once, or holds the callback.
class RecordingFader : public Component, public ITransitionScreenFader {
    TAKO_COMPONENT(RecordingFader, Component)

public:
    Journal* journal = nullptr;
    float remaining = 0.0f;
    bool holdCallbacks = false;

    void PlaySceneOutTransition(std::function<void()> callback) override { Note("out", std::move(callback)); }
    void PlaySceneOutTransition() override { Note("out", {}); }
    void PlaySceneInTransition(std::function<void()> callback) override { Note("in", std::move(callback)); }
    void PlaySceneInTransition() override { Note("in", {}); }
    float SceneOutTransitionRemaining() const override { return remaining; }

private:
    void Note(const std::string& what, std::function<void()> callback) {
        journal->entries.push_back(what + " " + Scenes::Active().Name);
        if (!callback) return;
        if (holdCallbacks) {
            journal->heldCallbacks.push_back(std::move(callback));
        } else {
            callback();
        }
    }
};

// An animator controller with the enter and exit states of a fade type, bound as in the content: the enter
// clip continues the scene's action queue at its end, the exit clip at its start.
inline std::shared_ptr<AnimatorController> FadeController(FadeType type, float enterLength, float exitLength) {
    auto controller = std::make_shared<AnimatorController>("Fader");
    auto enter = std::make_shared<AnimationClip>(EnterClipName(type), enterLength);
    enter->AddEvent({enterLength, "ContinueSequence", {}});
    auto exit = std::make_shared<AnimationClip>(ExitClipName(type), exitLength);
    exit->AddEvent({0.0f, "ContinueSequence", {}});
    controller->SetDefaultState(controller->AddState({"Idle"}));
    controller->AddState({EnterClipName(type), controller->AddClip(enter)});
    controller->AddState({ExitClipName(type), controller->AddClip(exit)});
    return controller;
}

// Runs frames until the scene is active; the number of frames run, or -1 after `limit`.
inline int FramesUntilActive(const std::string& scene, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
        Frames(1);
        if (Scenes::Active().Name == scene) return i;
    }
    return -1;
}

// A fresh engine per test with the game's types, the log kept off the console and captured, and the loader of
// the previous test gone.
class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        Log::SetConsoleEnabled(false);
        InstallPlatformModules();
        Engine::Instance().Reset();
        RegisterLevelTypes();
        TypeRegistry::Register<RecordingFader>();
    }
    ~StartupTest() override {
        Engine::Instance().Reset();
        for (const std::string& name : _registered) Scenes::Unregister(name);
        Scenes::SetBuildList({});
        Scenes::SetHeadlessLoadFrames(2);
        Log::SetConsoleEnabled(true);
    }

    void Register(const std::string& name, Scenes::Builder builder) {
        Scenes::Register(name, std::move(builder));
        _registered.push_back(name);
    }

    // The scene's manager: tells the loader the fader path when created, lets it play the enter transition
    // before the first frame.
    static void AddLevelManager() { SceneObject::Create("Manager").AddComponent<LevelManager>(); }

    // "UIManager/ScreenFader" with a ScreenFader of the fade type, its clips, its queue runner and a loading
    // bar; the scene's shared queue; a LevelManager. For scene builders: hooks run once the scene activates.
    static void BuildClipFaderScene(FadeType type, float enterLength, float exitLength) {
        SceneObject::Create("ActionSequencer").AddComponent<ActionSequencer>();
        SceneObject& ui = SceneObject::Create("UIManager");
        SceneObject& fader = SceneObject::Create("ScreenFader", &ui);
        fader.AddComponent<CanvasGroup>().SetAlpha(0.0f);
        fader.AddComponent<Animator>().SetController(FadeController(type, enterLength, exitLength));
        ScreenFader& screen = fader.AddComponent<ScreenFader>();
        SetEnum(screen, "_enterFadeType", static_cast<int>(type));
        SetEnum(screen, "_exitFadeType", static_cast<int>(type));
        fader.AddComponent<ActionSequenceRunner>();
        SceneObject& bar = SceneObject::Create("LoadingFill", &fader);
        bar.AddComponent<Image>().SetFillAmount(0.0f);
        AddLevelManager();
    }

    // "UIManager/ScreenFader" carrying a RecordingFader; a LevelManager.
    void BuildRecordingScene(float remaining = 0.0f, bool holdCallbacks = false) {
        SceneObject& ui = SceneObject::Create("UIManager");
        RecordingFader& fader = SceneObject::Create("ScreenFader", &ui).AddComponent<RecordingFader>();
        fader.journal = &journal;
        fader.remaining = remaining;
        fader.holdCallbacks = holdCallbacks;
        AddLevelManager();
    }

    // Sets an authored enum field by its name, as a scene file would.
    static void SetEnum(Component& component, const char* field, int value) {
        const FieldInfo* info = component.GetTypeInfo().FindField(field);
        ASSERT_NE(info, nullptr) << field;
        info->modify(OwnerPointer(component), [&](void* v) { info->type->SetInt(v, value); });
    }

    static Image* Bar() {
        SceneObject* bar = SceneObject::Find("UIManager/ScreenFader/LoadingFill");
        return bar != nullptr ? bar->GetComponent<Image>() : nullptr;
    }
    static Animator* FaderAnimator() {
        SceneObject* fader = SceneObject::Find("UIManager/ScreenFader");
        return fader != nullptr ? fader->GetComponent<Animator>() : nullptr;
    }

    Journal journal;
    LogCapture log;

private:
    std::vector<std::string> _registered;
};

}  // namespace tako::startuptest
