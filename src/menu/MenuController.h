#pragma once

#include <cstdint>

#include "menu/MenuState.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class MenuData;
class SubMenuController;

// The main menu's pages under the scene object "UI": the account page, always shown, and the chapter,
// cutscene, settings and level pages, of which the saved menu state names the one that is open.
class MenuController : public Component {
    TAKO_COMPONENT(MenuController, Component)

public:
    static constexpr const char* UiRoot = "UI";

    // Finds MenuData and the five pages.
    void Created() override;
    // Back from a level to its level page, that page stays; enters the account page and the saved state's page.
    void Start() override;

    // Exits the page open now, stores the new state and enters its page.
    void ChangeMenu(MenuState newState);
    void SetMenuState(MenuState newState) { ChangeMenu(newState); }
    // The same for UI bindings, with the state's number.
    void ChangeMenuTo(int newState) { ChangeMenu(static_cast<MenuState>(newState)); }

    // Development aid: every level up to `level` reached and shown, the first chapter chosen; saves and starts
    // the menu again.
    void SetLevels(int level);

    bool ReturnToChapterSelect() const { return _returnToChapterSelect; }
    void SetReturnToChapterSelect(bool value) { _returnToChapterSelect = value; }

    // The page of a state; null for states that show no page.
    SubMenuController* PageOf(MenuState state) const;
    SubMenuController* GameCenterMenu() const { return _gameCenterMenu.Get(); }
    MenuData* Data() const { return _menuData.Get(); }

    static void Fields(FieldList<MenuController>& f);

private:
    SubMenuController* FindPage(const char* name) const;

    Ref<MenuData> _menuData;
    Ref<SubMenuController> _gameCenterMenu;
    Ref<SubMenuController> _chapterMenu;
    Ref<SubMenuController> _cutsceneMenu;
    Ref<SubMenuController> _settingsMenu;
    Ref<SubMenuController> _levelMenu;
    bool _returnToChapterSelect = false;
};

}  // namespace tako
