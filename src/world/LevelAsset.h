#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "world/NodeEffectorSO.h"

namespace tako {

class Node;

// The effectors a level uses (on the level manager's object).
class LevelAsset : public Component {
    TAKO_COMPONENT(LevelAsset, Component)

public:
    static void Fields(FieldList<LevelAsset>& f);

    std::vector<AssetRef<NodeEffectorSO>>& NodeEffectors() { return _nodeEffectors; }
    const std::vector<AssetRef<NodeEffectorSO>>& NodeEffectors() const { return _nodeEffectors; }

    // Gives a node on a walkable surface the level's "Empty" effector (none when the level has none), unless
    // a level element placed its effector and swapModifiedNodeEffector is false.
    void SwapNodeEffectors(Node& node, bool swapModifiedNodeEffector);

private:
    std::vector<AssetRef<NodeEffectorSO>> _nodeEffectors;
};

}  // namespace tako
