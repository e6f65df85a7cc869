/*
 * Keeps one loader alive across scenes and moves the game from one scene to the next. EnterScene
 * looks up the current scene's fader, and LoadScene later relies on that same reference. The
 * fader's callback starts the enumLoadScene routine, which loads in the background and holds back
 * activation until the wait is over.
 */
#include "startup/SceneController.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/ui/Image.h"
#include "startup/ITransitionScreenFader.h"
#include "startup/ScreenFader.h"

namespace tako::Ostrel::SceneManagement {

Ref<SceneController> SceneController::_instance;

SceneController& SceneController::Instance() {
    if (SceneController* known = _instance.Get()) {
        return *known;
    }
    // Covers a loader that sits in a scene but is not yet known, so no second one is created
    // beside it.
    if (SceneController* found = FindFirstOfType<SceneController>()) {
        _instance = found;
        return *found;
    }
    SceneObject& holder = SceneObject::Create("SceneController");
    SceneController& created = holder.AddComponent<SceneController>();
    _instance = created;
    return created;
}

SceneController* SceneController::Existing() { return _instance.Get(); }

void SceneController::Created() {
    SceneController* known = _instance.Get();
    // Instance may have recorded this very object already, so only a different known loader makes
    // this one a duplicate. The return keeps the duplicate from being kept across loads.
    if (known != nullptr && known != this) {
        Destroy(Owner());
        return;
    }
    _instance = this;
    KeepAcrossLoads(Owner());
}

void SceneController::Destroyed() {
    // A duplicate being destroyed must not clear the reference to the surviving loader.
    if (_instance.Get() == this) {
        _instance = nullptr;
    }
}

ITransitionScreenFader* SceneController::Fader() const {
    SceneObject* fader = _screenFader.Get();
    return fader != nullptr ? fader->GetComponent<ITransitionScreenFader>() : nullptr;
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

void SceneController::LoadScene(const std::string& newSceneName) {
    ITransitionScreenFader* fader = Fader();
    if (fader == nullptr) {
        Log::Warning("No Screen fader. Leaving scene");
        // A zero wait, as there is no exit clip to sit through.
        StartRoutine(enumLoadScene(newSceneName, 0.0f));
        return;
    }
    // Only the game's own fader knows its exit clip's length; other faders go on without waiting.
    const tako::ScreenFader* timed = _screenFader.Get()->GetComponent<tako::ScreenFader>();
    const float wait = timed != nullptr ? timed->EndClipDuration : 0.0f;
    Ref<SceneController> self(this);
    // The fader may run this later, so the name is copied and the loader is held by a Ref that is
    // checked first; if the loader is gone, nothing is loaded.
    fader->PlaySceneOutTransition([self, newSceneName, wait]() {
        if (SceneController* loader = self.Get()) {
            loader->StartRoutine(loader->enumLoadScene(newSceneName, wait));
        }
    });
}

// The name is taken by value because the routine outlives the call that started it.
Routine SceneController::enumLoadScene(std::string newSceneName, float waitDuration) {
    SceneLoad& load = Scenes::LoadAsync(newSceneName);
    // Set before the first suspension, so that the new scene cannot take over during the wait.
    load.AllowActivation = false;
    co_await WaitSeconds{waitDuration};
    _loadingBar = nullptr;
    if (SceneObject* fader = _screenFader.Get()) {
        if (Transform* bar = fader->GetTransform().Find("LoadingFill")) {
            _loadingBar = &bar->Owner();
        }
    }
    while (load.IsValid() && !load.IsDone()) {
        // Read again each frame, since the bar can vanish together with its scene.
        if (SceneObject* bar = _loadingBar.Get()) {
            if (Image* fill = bar->GetComponent<Image>()) {
                fill->SetFillAmount(load.Progress());
            }
        }
        // At progress 0.5 the bar is half full and activation stays off; from 0.9 on the scene may
        // activate, and the loop runs until the load is done.
        if (load.Progress() >= 0.9f) {
            load.AllowActivation = true;
        }
        co_await NextFrame{};
    }
}

}  // namespace tako::Ostrel::SceneManagement
