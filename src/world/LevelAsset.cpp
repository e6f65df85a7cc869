/*
 * Keeps the level's list of effectors and resets a node to the one named "Empty".
 */
#include "world/LevelAsset.h"

#include "world/Node.h"

namespace tako {

void LevelAsset::Fields(FieldList<LevelAsset>& f) { f.Add("_nodeEffectors", &LevelAsset::_nodeEffectors); }

void LevelAsset::SwapNodeEffectors(Node& node, bool swapModifiedNodeEffector) {
    // A manually placed effector survives unless the caller explicitly asks to replace it.
    if (node.IsEffectorManuallyModified() && !swapModifiedNodeEffector) {
        return;
    }
    // Surfaces outside this list return early and keep the effector they have.
    switch (node.NodeSurface()) {
        case NodeSurface::GROUND:
        case NodeSurface::CORNER:
        case NodeSurface::WALLX:
        case NodeSurface::WALLZ:
        case NodeSurface::FRIEND: break;
        default: return;
    }
    // The first match wins and null entries are skipped. Without a match the pointer stays null,
    // and the node's old effector is still removed.
    NodeEffectorSO* empty = nullptr;
    for (const AssetRef<NodeEffectorSO>& effector : _nodeEffectors) {
        if (effector && effector->Name() == "Empty") {
            empty = effector.Get();
            break;
        }
    }
    node.SetEffectorSO(empty);
}

}  // namespace tako
