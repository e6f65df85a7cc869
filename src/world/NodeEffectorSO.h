#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "player/PlayerSelection.h"
#include "world/INodeEffector.h"

namespace tako {

// A node effector data asset: its path-search cost, the characters it ignores and the layers whose objects on
// the node suppress it. The base does nothing and reports itself empty; only non-empty effectors are run.
class NodeEffectorSO : public Asset, public INodeEffector {
public:
    explicit NodeEffectorSO(std::string name, int nodePriority = 0,
                            std::vector<PlayerSelection> playerException = {},
                            int ignoreExecutionOnSelectLayers = 0, std::string path = {});

    // Cost the path search adds when a path leaves a node with this effector.
    int NodePriority() const { return _nodePriority; }
    const std::vector<PlayerSelection>& PlayerException() const { return _playerException; }
    int IgnoreExecutionOnSelectLayers() const { return _ignoreExecutionOnSelectLayers; }

    virtual bool IsEmpty() const { return true; }
    bool Execute(MechanicManager& entity) override;
    // True when the selected character's world is one of the exceptions.
    virtual bool IsException(MechanicManager& entity) const;

private:
    int _nodePriority;
    std::vector<PlayerSelection> _playerException;
    int _ignoreExecutionOnSelectLayers;
};

}  // namespace tako
