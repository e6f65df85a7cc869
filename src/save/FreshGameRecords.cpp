/*
 * Builds a progress record and a player record in memory and hands each to the store once its keys
 * are set.
 */
#include "save/FreshGameRecords.h"

#include <memory>
#include <utility>

#include "save/PersistentDataManager.h"
#include "save/SavedData.h"

namespace tako::Ostrel::SceneManagement {

void CreateFreshGameRecords(PersistentDataManager& store) {
    // Cleared before the first save, so both SaveToManager calls below are made with it off.
    store.IsSaveToCloud = false;
    auto progress = std::make_shared<SavedData>("PersistentGameData");
    // The first entry spells out its pair type so that the list's type can be deduced; the others
    // convert to it.
    for (const auto& [key, value] : {std::pair<const char*, int>{"CompletedLevel", 1}, {"CompletedChapter", 0}, {"CurrentLevel", 1},
                                     {"CurrentChapter", 0}, {"MenuState", 0}, {"ChapterState", 0}, {"LevelState", 0},
                                     {"ChapterBoundary", 99}, {"DashTest", -1}}) {
        progress->IntegerDictionary.Set(key, value);
    }
    progress->StringDictionary.Set("Language", "en");
    for (const char* key : {"BgmOn", "SfxOn", "NodeOn"}) progress->BooleanDictionary.Set(key, true);
    progress->BooleanDictionary.Set("SignOut", false);
    store.SaveToManager(progress);
    auto player = std::make_shared<SavedData>("PlayerData");
    player->IntegerDictionary.Set("0", 0);
    store.SaveToManager(player);
}

}  // namespace tako::Ostrel::SceneManagement
