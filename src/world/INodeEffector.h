#pragma once

namespace tako {

class MechanicManager;

// What happens when a character stops on a node.
class INodeEffector {
public:
    virtual ~INodeEffector() = default;
    virtual bool Execute(MechanicManager& entity) = 0;
};

}  // namespace tako
