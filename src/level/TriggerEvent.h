#pragma once

#include <string>

#include "platform/core/Asset.h"

namespace tako {

class GameLevelManager;
class SceneObject;

// A trigger asset: scripted level work run by an event trigger or a node effector, given the level manager and
// the object it runs for. The kinds (cube moves, node obstacles, cages, teleports) belong to the level
// triggers; this base does nothing.
class TriggerEvent : public Asset {
public:
    using Asset::Asset;

    virtual void Execute(GameLevelManager& levelManager, SceneObject& source) {
        (void)levelManager;
        (void)source;
    }
};

}  // namespace tako
