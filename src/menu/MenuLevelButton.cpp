/*
 * Drives one level button: the owning page sets its text, picture, star and state, and a click
 * then takes one of two paths. OpenLevelSelect stores the choice in MenuData and has
 * MenuController switch pages, while GoToScene asks the installed gate and hands the scene name to
 * LevelManager. Both paths, and the animator calls, start with FindMenuParts, so they work whether
 * or not the parts were looked up before. The page has to set the order index or level name before
 * a click can use it.
 */
#include "menu/MenuLevelButton.h"

#include "audio/SoundEventDirect.h"
#include "menu/LevelStartGate.h"
#include "menu/MenuController.h"
#include "menu/MenuData.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/LevelManager.h"

namespace tako {

namespace {

// The state triggers of a level button; setting one clears the others, so a page built twice before its
// buttons show ends in the last state asked for.
constexpr const char* StateTriggers[] = {"Completed", "Enabled", "Disabled", "Unlock"};

}  // namespace

void MenuLevelButton::Fields(FieldList<MenuLevelButton>& f) {
    f.Add("_star", &MenuLevelButton::_star);
    f.Add("_thumbnail", &MenuLevelButton::_thumbnail);
    f.Add("ADUI", &MenuLevelButton::ADUI);
    f.Add("_comingSoon", &MenuLevelButton::_comingSoon);
    f.Add("_enabledStar", &MenuLevelButton::_enabledStar);
    f.Add("_disabledStar", &MenuLevelButton::_disabledStar);
    f.Add("_animator", &MenuLevelButton::_animator);
    f.Add("_orderIndex", &MenuLevelButton::_orderIndex);
    f.Add("_levelName", &MenuLevelButton::_levelName);
}

// The page sets a button up while it is still hidden, before its own hooks have run: the parts are looked up
// on first use.
void MenuLevelButton::FindMenuParts() {
    if (!_animator) _animator = GetComponent<Animator>();
    if (!_menuData) _menuData = FindFirstOfType<MenuData>(true);
    if (!_menuController) _menuController = FindFirstOfType<MenuController>(true);
    // The manager is sought by its object's name, so renaming the "LevelManager" object would
    // leave the play button with nothing to start.
    if (!_levelManager) {
        if (SceneObject* holder = SceneObject::Find("LevelManager")) _levelManager = holder->GetComponent<LevelManager>();
    }
}

void MenuLevelButton::ReplaceText(const std::string& text) {
    if (Text* label = GetComponentInChildren<Text>(true)) label->SetText(text);
}

void MenuLevelButton::ReplaceIcon(Sprite* sprite) {
    if (Image* thumbnail = _thumbnail.Get()) thumbnail->SetSprite(sprite);
}

void MenuLevelButton::Show(const char* trigger) {
    FindMenuParts();
    Animator* animator = _animator.Get();
    if (animator == nullptr) return;
    // "Pressed" is not in the list, so a press still waiting in the animator is left alone.
    for (const char* other : StateTriggers) animator->ResetTrigger(other);
    animator->SetBool("IsCompleted", _isCompleted);
    animator->SetTrigger(trigger);
}

// _isCompleted has to be set before Show, which copies it into the animator. Without a Button
// component the animator still shows the state.
void MenuLevelButton::EnableButton(bool isCompleted) {
    if (Button* button = GetComponent<Button>()) button->SetInteractable(true);
    _isCompleted = isCompleted;
    Show(isCompleted ? "Completed" : "Enabled");
}

void MenuLevelButton::DisableButton() {
    if (Button* button = GetComponent<Button>()) button->SetInteractable(false);
    _isCompleted = false;
    Show("Disabled");
}

void MenuLevelButton::UnlockButton() {
    if (Button* button = GetComponent<Button>()) button->SetInteractable(true);
    _isCompleted = false;
    Show("Unlock");
}

bool MenuLevelButton::IsInteractable() const {
    const Button* button = GetComponent<Button>();
    return button != nullptr && button->Interactable();
}

// The star is tinted rather than hidden: when not visible it is drawn in _disabledStar, by default
// a faint grey.
void MenuLevelButton::SetStar(bool visible) {
    if (Image* star = _star.Get()) star->SetColor(visible ? _enabledStar : _disabledStar);
}

void MenuLevelButton::ShowComingSoon(bool visible) {
    if (SceneObject* caption = _comingSoon.Get()) caption->SetActive(visible);
    // The caption takes the thumbnail's place.
    if (Image* thumbnail = _thumbnail.Get()) thumbnail->Owner().SetActive(!visible);
}

// Unlike Show, this leaves the other triggers as they are.
void MenuLevelButton::Trigger(const std::string& name) {
    FindMenuParts();
    if (Animator* animator = _animator.Get()) animator->SetTrigger(name);
}

// Reads the chapter from the saved ChapterState, so the chapter choice must be stored before this
// runs. If the next level has build index 5, the boundary becomes 5.
void MenuLevelButton::SetChapterBoundary() {
    FindMenuParts();
    MenuData* data = _menuData.Get();
    if (data == nullptr) return;
    data->SetChapterBoundary(data->NextBuildIndex(data->ChapterState(), _orderIndex));
}

void MenuLevelButton::OpenLevelSelect() {
    FindMenuParts();
    MenuData* data = _menuData.Get();
    MenuController* controller = _menuController.Get();
    if (data == nullptr || controller == nullptr) {
        Log::Error("The level button \"" + Name() + "\" is not in a main menu");
        return;
    }
    // Boundary and level choice are saved before the page changes, since the level page is built
    // from saved values as it opens.
    SetChapterBoundary();
    data->SetLevelState(_orderIndex);
    controller->ChangeMenu(MenuState::LevelMenu);
}

void MenuLevelButton::GoToScene() {
    FindMenuParts();
    ILevelStartGate* gate = LevelStartGate::Installed();
    // With no gate installed, levels start without a stamina check.
    if (gate != nullptr && !gate->CanStartLevel()) {
        if (SceneObject* panel = ADUI.Get()) panel->SetActive(true);
        Log::Info("体力不足，打开广告场景");
        return;
    }
    // The flag is set only after the checks below have passed, so a press that fails for want of a
    // manager or level name can be repeated. Nothing here clears it again.
    if (_playButtonPressed) return;
    LevelManager* manager = _levelManager.Get();
    if (manager == nullptr || _levelName.empty()) {
        Log::Error("The play button \"" + Name() + "\" has no level to start");
        return;
    }
    if (SoundEventDirect* sound = GetComponent<SoundEventDirect>()) sound->PlaySound(SoundEventDirect::EventType::Sound1);
    if (Animator* animator = _animator.Get(); animator != nullptr && !animator->IsInState(PressedState)) {
        animator->StopPlayback();
        animator->SetTrigger(PressedState);
    }
    _playButtonPressed = true;
    manager->SaveAndLoadScene(_levelName);
    // The gate is told only once the load has been requested, so refused or failed presses do not
    // count as a started level.
    if (gate != nullptr) gate->LevelStarted();
}

}  // namespace tako
