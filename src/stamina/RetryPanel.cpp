#include "stamina/RetryPanel.h"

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

Button* ChildButton(const Component& panel, const char* name) {
    Transform* child = panel.GetTransform().Find(name);
    return child != nullptr ? child->Owner().GetComponent<Button>() : nullptr;
}

}  // namespace

void RetryPanel::Created() {
    Setup();
    if (!_showing) Hide();
}

void RetryPanel::Setup() {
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
    _showing = true;
    Owner().SetActive(true);
    Setup();
}

void RetryPanel::Hide() {
    _showing = false;
    Owner().SetActive(false);
}

void RetryPanel::OnRestart() {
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
