#pragma once

#include "world/NodeEffectorSO.h"

namespace tako {

// Moves the characters onto the hermit. Reports itself empty, so no node runs it on arrival.
class HermitClimbNodeEffector : public NodeEffectorSO {
public:
    using NodeEffectorSO::NodeEffectorSO;

    bool IsEmpty() const override { return true; }
    // The hermit's controller (its north node) is not built yet: nothing moves. Gives false.
    bool Execute(MechanicManager& entity) override;
};

}  // namespace tako
