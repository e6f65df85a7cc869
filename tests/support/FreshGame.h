#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "save/PersistentDataManager.h"
#include "save/SavedData.h"

namespace tako::testing {

// What the start scene leaves behind once it runs: the saved-data store (kept across loads, no cloud) with the
// progress record of a fresh game at level 1 and an empty player record.
class FreshGame : public Component {
    TAKO_COMPONENT(FreshGame, Component)

public:
    void Start() override {
        using Ostrel::SceneManagement::PersistentDataManager;
        using Ostrel::SceneManagement::SavedData;
        PersistentDataManager& store = PersistentDataManager::Instance();
        store.IsSaveToCloud = false;
        auto progress = std::make_shared<SavedData>("PersistentGameData");
        progress->IntegerDictionary.Set("CurrentLevel", 1);
        store.SaveToManager(progress);
        store.SaveToManager(std::make_shared<SavedData>("PlayerData"));
    }
};

// Registers a scene of that name holding only a FreshGame: start there, then load the level.
inline void RegisterFreshGameScene(const std::string& name) {
    Scenes::Register(name, [] { SceneObject::Create("FreshGame").AddComponent<FreshGame>(); });
}

}  // namespace tako::testing
