#pragma once

#include "world/NodeEffectorSO.h"

namespace tako {

// Stops both characters' walks. Reports itself empty, so no node runs it on arrival.
class StickNodeEffector : public NodeEffectorSO {
public:
    using NodeEffectorSO::NodeEffectorSO;

    bool IsEmpty() const override { return true; }
    bool Execute(MechanicManager& entity) override;
};

}  // namespace tako
