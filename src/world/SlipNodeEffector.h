#pragma once

#include "world/NodeEffectorSO.h"

namespace tako {

// Lets the characters fall onto their drop planes. Reports itself empty, so no node runs it on arrival.
class SlipNodeEffector : public NodeEffectorSO {
public:
    using NodeEffectorSO::NodeEffectorSO;

    bool IsEmpty() const override { return true; }
    bool Execute(MechanicManager& entity) override;

    int _dropMask = 0;  // authored, not read
};

}  // namespace tako
