#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "save/GameRecords.h"
#include "save/PersistentDataManager.h"
#include "startup/InitializeGame.h"

namespace tako::testing {

// What the start scene leaves behind for a new player: the saved-data store (kept across loads, no cloud)
// with the records created by the start-up itself.
class FreshGame : public Component {
    TAKO_COMPONENT(FreshGame, Component)

public:
    void Start() override {
        Ostrel::SceneManagement::PersistentDataManager::Instance().IsSaveToCloud = false;
        GameRecords::InitializeLocalRecords(InitializeGame::GetSystemLangugage(), 1);
    }
};

// Registers a scene of that name holding only a FreshGame: start there, then load the level.
inline void RegisterFreshGameScene(const std::string& name) {
    Scenes::Register(name, [] { SceneObject::Create("FreshGame").AddComponent<FreshGame>(); });
}

}  // namespace tako::testing
