#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "save/PersistentDataManager.h"
#include "save/FreshGameRecords.h"

namespace tako::testing {

// What the start scene leaves behind once it runs: the saved-data store (kept across loads, no cloud) with the
// records of a fresh game.
class FreshGame : public Component {
    TAKO_COMPONENT(FreshGame, Component)

public:
    void Start() override { Ostrel::SceneManagement::CreateFreshGameRecords(Ostrel::SceneManagement::PersistentDataManager::Instance()); }
};

// Registers a scene of that name holding only a FreshGame: start there, then load the level.
inline void RegisterFreshGameScene(const std::string& name) {
    Scenes::Register(name, [] { SceneObject::Create("FreshGame").AddComponent<FreshGame>(); });
}

}  // namespace tako::testing
