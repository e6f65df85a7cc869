/*
 * Asks the first menu controller found for the chapter page; without one nothing happens.
 */
#include "menu/LevelSelectTrigger.h"

#include "menu/MenuController.h"
#include "platform/core/SceneObject.h"

namespace tako {

void LevelSelectTrigger::OpenChapterMenu() {
    if (MenuController* menu = FindFirstOfType<MenuController>(true)) menu->ChangeMenu(MenuState::ChapterMenu);
}

}  // namespace tako
