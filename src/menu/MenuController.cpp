/*
 * Switches the main menu between its pages and keeps the open one in MenuData's MenuState. Created
 * looks up the pages by name, Start enters the stored one, and ChangeMenu exits the old page
 * before entering the new. SetLevels overwrites the progress and loads the scene again.
 */
#include "menu/MenuController.h"

#include <string>

#include "menu/MenuData.h"
#include "menu/SubMenuController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "save/GameRecords.h"
#include "save/PersistentDataManager.h"
#include "startup/LevelManager.h"

namespace tako {

void MenuController::Fields(FieldList<MenuController>& f) {
    f.Add("_returnToChapterSelect", &MenuController::_returnToChapterSelect);
}

SubMenuController* MenuController::FindPage(const char* name) const {
    SceneObject* ui = SceneObject::Find(std::string("/") + UiRoot);
    Transform* page = ui != nullptr ? ui->GetTransform().Find(name) : nullptr;
    SubMenuController* controller = page != nullptr ? page->Owner().GetComponent<SubMenuController>() : nullptr;
    // A missing page is logged and returned as null; the menu then runs without it, as each use
    // tests the reference.
    if (controller == nullptr) Log::Error(std::string("The main menu has no page \"") + UiRoot + "/" + name + "\"");
    return controller;
}

void MenuController::Created() {
    _menuData = FindFirstOfType<MenuData>(true);
    if (!_menuData) Log::Error("The main menu has no MenuData");
    _gameCenterMenu = FindPage("GameCenterMenu");
    _chapterMenu = FindPage("ChapterMenu");
    _cutsceneMenu = FindPage("CutsceneMenu");
    _settingsMenu = FindPage("SettingsMenu");
    _levelMenu = FindPage("LevelMenu");
}

void MenuController::Start() {
    MenuData* data = _menuData.Get();
    if (data == nullptr) return;
    data->KeepChoiceInTable();
    const auto state = static_cast<MenuState>(data->MenuState());
    // A return left over from before is dropped; entering the level page sets it again if the
    // level was just finished.
    if (state == MenuState::LevelMenu) _returnToChapterSelect = false;
    // Entered beside the stored page. PageOf does not return it, so ChangeMenu never exits it.
    if (SubMenuController* account = _gameCenterMenu.Get()) account->Enter();
    if (SubMenuController* page = PageOf(state)) page->Enter();
}

SubMenuController* MenuController::PageOf(MenuState state) const {
    switch (state) {
        case MenuState::ChapterMenu: return _chapterMenu.Get();
        case MenuState::CutsceneMenu: return _cutsceneMenu.Get();
        case MenuState::SettingsMenu: return _settingsMenu.Get();
        case MenuState::LevelMenu: return _levelMenu.Get();
        default: return nullptr;
    }
}

void MenuController::ChangeMenu(MenuState newState) {
    MenuData* data = _menuData.Get();
    if (data == nullptr) return;
    // Must come before SetMenuState, since the open page is known only from the stored state.
    // Changing to the page already open exits and enters it again.
    if (SubMenuController* current = PageOf(static_cast<MenuState>(data->MenuState()))) current->Exit();
    data->SetMenuState(static_cast<std::int32_t>(newState));
    if (SubMenuController* next = PageOf(newState)) next->Enter();
}

void MenuController::SetLevels(int level) {
    const auto progress = GameRecords::PersistentGameData();
    if (progress == nullptr) {
        Log::Warning(LevelManager::MissingPersistentGameDataWarning);
        return;
    }
    auto& ints = progress->IntegerDictionary;
    ints.Set("CurrentLevel", level);
    ints.Set("CompletedLevel", level);
    // These count from 0, so the choice goes back to the first level of the first chapter.
    for (const char* key : {"CurrentChapter", "ChapterState", "LevelState", "CompletedChapter"}) ints.Set(key, 0);
    SceneObject* holder = SceneObject::Find("LevelManager");
    LevelManager* manager = holder != nullptr ? holder->GetComponent<LevelManager>() : nullptr;
    if (manager == nullptr) {
        Log::Error("The main menu has no \"LevelManager\" to start again with");
        return;
    }
    // Loading the active scene again builds the pages from the new values.
    manager->SaveAndLoadScene(Scenes::Active().Name);
}

}  // namespace tako
