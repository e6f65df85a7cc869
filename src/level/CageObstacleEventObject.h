#pragma once

#include "level/EventObject.h"

namespace tako {

// Step: moves every cage that is present in its own world and seen there to the other world.
class CageObstacleEventObject : public EventObject {
    TAKO_COMPONENT(CageObstacleEventObject, EventObject)

public:
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override;
    std::string StringInfo() const override { return "CageObstacle"; }
};

}  // namespace tako
