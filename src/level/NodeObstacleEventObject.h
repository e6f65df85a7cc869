#pragma once

#include "level/EventObject.h"
#include "level/IObstacleEvents.h"

namespace tako {

// Step: hops the node obstacles of a type between the worlds. Gives false when nothing moved or an obstacle
// manager is still moving.
class NodeObstacleEventObject : public EventObject {
    TAKO_COMPONENT(NodeObstacleEventObject, EventObject)

public:
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override;
    std::string StringInfo() const override { return "NodeObstacle"; }

    static void Fields(FieldList<NodeObstacleEventObject>& f) {
        f.Enum("_activationType", &NodeObstacleEventObject::_activationType, NodeObstacleTypesNames());
    }

    NodeObstacleTypes ActivationType() const { return _activationType; }
    void SetActivationType(NodeObstacleTypes type) { _activationType = type; }

    // The move shared with the level's node-obstacle trigger asset.
    static bool MoveNodeObstacles(GameLevelManager& levelManager, NodeObstacleTypes activationType);

private:
    NodeObstacleTypes _activationType = NodeObstacleTypes::ALL;
};

}  // namespace tako
