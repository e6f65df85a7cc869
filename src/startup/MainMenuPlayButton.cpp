/*
 * Turns a click into a scene change: the menu's level manager picks the level by build index, and
 * its own save-and-load path opens it.
 */
#include "startup/MainMenuPlayButton.h"

#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "startup/LevelManager.h"

namespace tako {

void MainMenuPlayButton::GoToScene() {
    if (_pressed) return;
    SceneObject* holder = SceneObject::Find(LevelManagerName);
    LevelManager* manager = holder != nullptr ? holder->GetComponent<LevelManager>() : nullptr;
    if (manager == nullptr) {
        Log::Error(std::string("The main menu has no \"") + LevelManagerName + "\" to start a level with");
        return;
    }
    const int level = manager->HighestUnlockedLevel();
    if (level < 0) {
        Log::Error("The build has no level to play");
        return;
    }
    // Set only once a level was found, so a failed press can be tried again.
    _pressed = true;
    manager->SaveAndLoadScene(LevelManager::SceneNameFromIndex(level));
}

}  // namespace tako
