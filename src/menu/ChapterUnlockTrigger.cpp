/*
 * Passes an animation event on to the first chapter page found; without one nothing happens.
 */
#include "menu/ChapterUnlockTrigger.h"

#include "menu/ChapterMenuController.h"
#include "platform/core/SceneObject.h"

namespace tako {

void ChapterUnlockTrigger::ReinitialiseChapterMenu() {
    if (ChapterMenuController* page = FindFirstOfType<ChapterMenuController>(true)) page->UnlockChapter();
}

}  // namespace tako
