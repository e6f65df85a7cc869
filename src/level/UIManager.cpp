/*
 * Looks up the screens below its own transform and the level manager, then gives that manager to
 * the level-complete screen. The lookups belong to Created and the hand-over to Start, which
 * relies on the references stored earlier. A missing object is logged or passed over, and neither
 * method stops the level.
 */
#include "level/UIManager.h"

#include "level/GameLevelManager.h"
#include "level/LevelComplete.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"

namespace tako {

namespace {

SceneObject* Child(const Transform& root, const char* name) {
    Transform* child = root.Find(name);
    return child != nullptr ? &child->Owner() : nullptr;
}

}  // namespace

void UIManager::Fields(FieldList<UIManager>& f) {
    f.Add("_screenfaderObj", &UIManager::_screenfaderObj)
        .Add("_levelCompleteObj", &UIManager::_levelCompleteObj)
        .Add("_pauseMenuObj", &UIManager::_pauseMenuObj);
}

void UIManager::Created() {
    // These lookups overwrite any value loaded through Fields, with null when the child is absent.
    _screenfaderObj = Child(GetTransform(), "ScreenFader");
    _levelCompleteObj = Child(GetTransform(), "LevelComplete");
    _pauseMenuObj = Child(GetTransform(), "PauseMenu");
    if (SceneObject* level = SceneObject::Find("GameLevelManager")) {
        _levelManager = level->GetComponent<GameLevelManager>();
    }
    if (_screenfaderObj.Get() == nullptr) Log::Warning("Missing screen fader obj");
    if (_levelCompleteObj.Get() == nullptr) Log::Warning("Missing level complete object");
    if (_pauseMenuObj.Get() == nullptr) Log::Error("Missing pause menu object");
}

void UIManager::Start() {
    SceneObject* screen = _levelCompleteObj.Get();
    GameLevelManager* level = _levelManager.Get();
    // Without both objects Initialize is not called, so the screen gets no level manager from
    // here.
    if (screen == nullptr || level == nullptr) return;
    if (LevelComplete* complete = screen->GetComponent<LevelComplete>()) complete->Initialize(*level);
}

}  // namespace tako
