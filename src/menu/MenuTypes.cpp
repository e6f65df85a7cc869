/*
 * Makes the menu's components and a few of their methods known to the platform's registries, in
 * one call. The types are registered first, then the methods that buttons and animation events
 * call.
 */
#include "menu/MenuTypes.h"

#include "menu/ChapterMenuController.h"
#include "menu/ChapterUnlockTrigger.h"
#include "menu/LevelMenuController.h"
#include "menu/LevelName.h"
#include "menu/LevelSelectTrigger.h"
#include "menu/MenuChapterButton.h"
#include "menu/MenuController.h"
#include "menu/MenuData.h"
#include "menu/MenuLevelButton.h"
#include "menu/SubMenuController.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"

namespace tako {

void RegisterMenuTypes() {
    TypeRegistry::Register<MenuData>();
    TypeRegistry::Register<MenuController>();
    TypeRegistry::Register<SubMenuController>();
    TypeRegistry::Register<ChapterMenuController>();
    TypeRegistry::Register<LevelMenuController>();
    TypeRegistry::Register<MenuLevelButton>();
    TypeRegistry::Register<MenuChapterButton>();
    TypeRegistry::Register<ChapterUnlockTrigger>();
    TypeRegistry::Register<LevelSelectTrigger>();
    TypeRegistry::Register<LevelName>();

    // A method missing from this list is not registered here, so a new button or event target
    // needs its own line. Menu changes go through ChangeMenuTo because it takes a plain int, where
    // ChangeMenu wants a MenuState.
    REGISTER_METHOD(MenuController, ChangeMenuTo);
    REGISTER_METHOD(MenuController, SetLevels);
    REGISTER_METHOD(ChapterMenuController, OpenChapter);
    REGISTER_METHOD(ChapterMenuController, UnlockChapter);
    REGISTER_METHOD(MenuLevelButton, OpenLevelSelect);
    REGISTER_METHOD(MenuLevelButton, GoToScene);
    REGISTER_METHOD(ChapterUnlockTrigger, ReinitialiseChapterMenu);
    REGISTER_METHOD(LevelSelectTrigger, OpenChapterMenu);
}

}  // namespace tako
