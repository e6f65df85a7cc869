/*
 * Carries a scene change from request to arrival. EnterScene looks up the current scene's fader,
 * LoadScene later plays that fader's exit transition, and its callback reaches StartLoading, which
 * runs enumLoadScene as a routine over several frames. The routine holds the new scene back until
 * the wait has passed and the load is far enough, and plays the enter transition again if the old
 * scene stays. EnterScene has to run in a scene before LoadScene, or the change goes ahead without
 * a transition.
 */
#include "startup/SceneController.h"

#include <algorithm>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/ui/Image.h"
#include "startup/ITransitionScreenFader.h"

namespace tako::Ostrel::SceneManagement {

namespace {

// Load progress from which the new scene may come in (the platform holds a finished load there).
constexpr float ActivationProgress = 0.9f;

}  // namespace

Ref<SceneController> SceneController::_instance;

SceneController& SceneController::Instance() {
    if (SceneController* known = _instance.Get()) {
        return *known;
    }
    if (SceneController* found = FindFirstOfType<SceneController>()) {
        _instance = found;
        return *found;
    }
    SceneObject& holder = SceneObject::Create("SceneController");
    SceneController& created = holder.AddComponent<SceneController>();
    // Registers the new loader here as well, so the next call returns it even if its Created has
    // not run yet.
    _instance = created;
    return created;
}

SceneController* SceneController::Existing() { return _instance.Get(); }

void SceneController::Created() {
    SceneController* known = _instance.Get();
    if (known != nullptr && known != this) {
        // A duplicate leaves before KeepAcrossLoads, so neither the registered loader nor the
        // duplicate's own lifetime is changed.
        Destroy(Owner());
        return;
    }
    _instance = this;
    KeepAcrossLoads(Owner());
}

void SceneController::Destroyed() {
    // A duplicate that destroys itself also comes through here; without this test it would
    // unregister the loader that stays.
    if (_instance.Get() == this) {
        _instance = nullptr;
    }
}

ITransitionScreenFader* SceneController::Fader() const {
    SceneObject* fader = _screenFader.Get();
    return fader != nullptr ? fader->GetComponent<ITransitionScreenFader>() : nullptr;
}

bool SceneController::IsLoading() const {
    // A change is pending in one of two phases: the routine runs, or the fader has yet to call
    // back. The reference is tested beside the flag because it goes null with its object, so a
    // fader destroyed before its callback ends the wait and later changes are accepted again.
    return _loadRoutine.IsRunning() || (_awaitingFader && _awaitedFader);
}

const std::string& SceneController::LoadingSceneName() const {
    // The result is a reference, so the empty name needs storage that outlives the call.
    // _loadingScene may still hold the name of a lapsed change, which is why IsLoading decides.
    static const std::string none;
    return IsLoading() ? _loadingScene : none;
}

void SceneController::EnterScene() {
    _screenFader = SceneObject::Find(ScreenFaderString);
    ITransitionScreenFader* fader = Fader();
    if (fader == nullptr) {
        Log::Warning(
            "Transition screen fader missing. Please create a gameobject of the name \"TransitionScreenFader\" with "
            "the ITransitionScreenFader interface");
        return;
    }
    fader->PlaySceneInTransition();
}

void SceneController::LoadScene(int buildIndex) {
    // Checked before the cast to an unsigned index: with 5 scenes in the build, 0 to 4 pass, while
    // -1 and 5 are reported.
    if (buildIndex < 0 || buildIndex >= Scenes::BuildCount()) {
        Log::Error("Scene build index " + std::to_string(buildIndex) + " is outside the build list (" +
                   std::to_string(Scenes::BuildCount()) + " scenes); staying in \"" + Scenes::Active().Name + "\"");
        return;
    }
    LoadScene(Scenes::BuildList()[static_cast<std::size_t>(buildIndex)]);
}

void SceneController::LoadScene(const std::string& newSceneName) {
    if (IsLoading()) {
        Log::Info("Scene change to \"" + newSceneName + "\" ignored: \"" + _loadingScene + "\" is loading");
        return;
    }
    if (!Scenes::Exists(newSceneName)) {
        Log::Error("Scene \"" + newSceneName + "\" is not in the build; staying in \"" + Scenes::Active().Name + "\"");
        return;
    }
    _loadingScene = newSceneName;
    ITransitionScreenFader* fader = Fader();
    if (fader == nullptr) {
        Log::Warning("No Screen fader. Leaving scene");
        StartLoading(newSceneName, 0.0f);
        return;
    }
    // Both are set before the transition starts, so a callback made during PlaySceneOutTransition
    // itself already finds the change waiting.
    _awaitedFader = _screenFader;
    _awaitingFader = true;
    const float wait = std::max(0.0f, fader->SceneOutTransitionRemaining());
    // The callback may run after this loader is gone, so it holds a Ref it can test and not a bare
    // this.
    Ref<SceneController> self(this);
    fader->PlaySceneOutTransition([self, newSceneName, wait]() {
        SceneController* loader = self.Get();
        // Only the change that is waiting for this transition goes on; a late call of a lapsed one does not.
        if (loader != nullptr && loader->_awaitingFader && loader->_awaitedFader &&
            loader->_loadingScene == newSceneName) {
            loader->StartLoading(newSceneName, wait);
        }
    });
}

void SceneController::StartLoading(std::string newSceneName, float waitDuration) {
    // Ends the waiting phase, so a second call of the same callback fails its test and cannot
    // start another load.
    _awaitingFader = false;
    _awaitedFader = nullptr;
    // The name is passed by value because the routine outlives this call and needs its own copy in
    // its frame.
    _loadRoutine = StartRoutine(enumLoadScene(std::move(newSceneName), waitDuration));
}

SceneObject* SceneController::LoadingBar() const {
    Image* bar = _loadingBar.Get();
    return bar != nullptr ? &bar->Owner() : nullptr;
}

void SceneController::ShowLoadProgress(float fill) {
    if (Image* bar = _loadingBar.Get()) {
        bar->SetFillAmount(fill);
    }
}

Routine SceneController::enumLoadScene(std::string newSceneName, float waitDuration) {
    SceneLoad& load = Scenes::LoadAsync(newSceneName);
    load.AllowActivation = false;
    const SceneInfo leavingScene = Scenes::Active();
    // Kept apart from _screenFader, which an EnterScene during the load would point at another
    // scene's fader.
    const Ref<SceneObject> leaving = _screenFader;
    _loadingBar = nullptr;
    if (SceneObject* fader = leaving.Get()) {
        if (Transform* bar = fader->GetTransform().Find("LoadingFill")) {
            _loadingBar = bar->Owner().GetComponent<Image>();
        }
    }
    const double start = Time::NowDouble();
    const double waitEnd = start + static_cast<double>(waitDuration);
    ShowLoadProgress(0.0f);
    while (load.IsValid() && !load.IsDone()) {
        co_await NextFrame{};
        if (load.IsDone()) {
            break;
        }
        const float progress = load.Progress();
        // With a waitDuration of 0 this is true on the first pass, so the division by waitDuration
        // below is not evaluated.
        const bool waited = Time::NowDouble() >= waitEnd;
        // While the exit transition plays the bar rises no faster than it would fill by its end, so a quick
        // load fills it smoothly instead of showing it full for a frame; after that it shows the progress.
        const float ramp = waited ? 1.0f
                                  : ActivationProgress * static_cast<float>((Time::NowDouble() - start) / waitDuration);
        // For a wait of 2 s and a load already at 0.9, the bar shows 0.225 after 0.5 s and 0.45
        // after 1 s; once the wait is over it shows 0.9.
        ShowLoadProgress(std::min(progress, ramp));
        if (waited && progress >= ActivationProgress) {
            load.AllowActivation = true;
        }
    }
    // The loop also ends when the load becomes invalid, so success is judged by whether the active
    // scene has changed.
    if (Scenes::Active() == leavingScene) {
        // The new scene could not be built: uncover the one that stays.
        ShowLoadProgress(0.0f);
        Log::Error("Scene \"" + newSceneName + "\" could not be loaded; staying in \"" + leavingScene.Name + "\"");
        if (SceneObject* fader = leaving.Get()) {
            if (ITransitionScreenFader* transition = fader->GetComponent<ITransitionScreenFader>()) {
                transition->PlaySceneInTransition();
            }
        }
    }
    _loadingBar = nullptr;
    _loadingScene.clear();
}

}  // namespace tako::Ostrel::SceneManagement
