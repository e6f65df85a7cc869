#pragma once

#include "world/NodeEffectorSO.h"

namespace tako {

// The default effector ("Empty" in the level data): nothing happens on arrival.
class EmptyNodeEffector : public NodeEffectorSO {
public:
    using NodeEffectorSO::NodeEffectorSO;

    bool IsEmpty() const override { return true; }
    bool Execute(MechanicManager& entity) override;
};

}  // namespace tako
