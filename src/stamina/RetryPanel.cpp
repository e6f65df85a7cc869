/*
 * Runs a two-button panel whose answers go to the scene's level manager. Start() and Show() both
 * pass through Setup(), which looks the manager up and binds the buttons once, so either may come
 * first. Restart goes through the advertising front and continues only in the reward callback,
 * while Quit acts at once; both close the panel with Hide().
 */
#include "stamina/RetryPanel.h"

#include <string>

#include "level/GameLevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/ui/Button.h"
#include "stamina/ADmangaer.h"

namespace tako {

void RetryPanel::Fields(FieldList<RetryPanel>& f) {
    f.Add("Restart", &RetryPanel::Restart);
    f.Add("Quit", &RetryPanel::Quit);
}

namespace {

// The panel's button of that name: a child of the panel or of its "Window".
Button* ChildButton(const Component& panel, const std::string& name) {
    // The first path that exists decides: a child found there without a Button ends the search,
    // and "Window" is not tried.
    for (const std::string& path : {name, "Window/" + name}) {
        if (Transform* child = panel.GetTransform().Find(path)) return child->Owner().GetComponent<Button>();
    }
    return nullptr;
}

}  // namespace

void RetryPanel::Start() {
    Setup();
    if (!_showing) Hide();
}

void RetryPanel::Setup() {
    // The advertising front loads its video while the panel is up, so the first Restart can show it.
    ADmangaer::Getinstance();
    // Kept outside the _bound guard, so a later Show() looks again when no manager was found
    // before.
    if (_levelManager.Get() == nullptr) {
        if (SceneObject* manager = SceneObject::Find("GameLevelManager")) {
            _levelManager = manager->GetComponent<GameLevelManager>();
        }
    }
    if (_bound) return;
    _bound = true;
    if (Restart.Get() == nullptr) Restart = ChildButton(*this, "Restart");
    if (Quit.Get() == nullptr) Quit = ChildButton(*this, "Quit");
    if (Button* restart = Restart.Get()) {
        restart->OnClick().RemoveAllListeners();
        restart->OnClick().AddListener(this, &RetryPanel::OnRestart);
    }
    if (Button* quit = Quit.Get()) {
        quit->OnClick().RemoveAllListeners();
        quit->OnClick().AddListener(this, &RetryPanel::OnQuit);
    }
}

void RetryPanel::Show() {
    // Set before SetActive, so a Start() that follows the activation finds it true and leaves the
    // panel open.
    _showing = true;
    Owner().SetActive(true);
    Setup();
}

void RetryPanel::Hide() {
    _showing = false;
    Owner().SetActive(false);
}

void RetryPanel::OnRestart() {
    // The reward may come well after the click, so the callback holds Refs and tests each when it
    // runs.
    Ref<RetryPanel> self = this;
    Ref<GameLevelManager> level = _levelManager;
    ADmangaer::Getinstance().ShowVideo(ADmangaer::EventType::ShowRewardNoscence, "", [self, level] {
        if (GameLevelManager* manager = level.Get()) manager->Restart();
        if (RetryPanel* panel = self.Get()) panel->Hide();
    });
}

void RetryPanel::OnQuit() {
    if (GameLevelManager* manager = _levelManager.Get()) {
        manager->LevelSelect();
    } else {
        Log::Warning("No GameLevelManager: the panel cannot go back to the levels");
    }
    Hide();
}

}  // namespace tako
