#pragma once

#include "platform/core/Asset.h"
#include "world/NodeEffectorSO.h"

namespace tako {

class TriggerEvent;

// Runs a trigger asset when a character stops on the node.
class EventTriggerNodeEffector : public NodeEffectorSO {
public:
    using NodeEffectorSO::NodeEffectorSO;

    bool IsEmpty() const override { return false; }
    bool Execute(MechanicManager& entity) override;

    AssetRef<TriggerEvent> _trigger;
};

}  // namespace tako
