#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "puzzle/IPuzzleElement.h"
#include "world/NodeEffectorSO.h"

namespace tako {

// What the level's end elements (the end button, the exit holes) share: the effector they place on the node
// beneath them, the world they stand in, and whether an obstacle covers them.
class EndElement : public Component, public IPuzzleElement {
    TAKO_COMPONENT(EndElement, Component)

public:
    static void Fields(FieldList<EndElement>& f);

    PlayerSelection Location() const override { return _location; }
    void SetLocation(PlayerSelection location) override { _location = location; }

    // The effector goes onto the node beneath, marked as placed by hand.
    void FindCurrentNode();
    // Hides the plane of every wall piece under the element.
    void FindOverlapWall();

    NodeEffectorSO* Effector() const { return _effector.Get(); }
    void SetEffector(NodeEffectorSO* effector) { _effector = effector; }
    bool IsObstacleOverlap() const { return _isObstacleOverlap; }

protected:
    EndElement() = default;

    // An obstacle stands on the element now.
    bool IsCoveredByObstacle() const;

    AssetRef<NodeEffectorSO> _effector;
    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    bool _isObstacleOverlap = false;
};

}  // namespace tako
