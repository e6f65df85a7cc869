/*
 * Looks up the node around a pivot point afresh on each request, using the first collider that the
 * overlap query reports.
 */
#include "player/PlayerPivotPoint.h"

#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "world/Node.h"

namespace tako {

Node* PlayerPivotPoint::CurrentCollidedNode() {
    FindNode();
    return _currentCollidedNode.Get();
}

void PlayerPivotPoint::FindNode() {
    // Asked several times a frame: the list is reused.
    static std::vector<Collider*> hits;
    Physics::OverlapSphere(GetTransform().Position(), SearchRadius, LayerMask::GetMask("Node"), hits);
    if (!hits.empty()) {
        _currentCollidedNode = hits.front()->GetComponent<Node>();
        return;
    }
    // With nothing in reach, the last node moves to the previous slot once; later empty searches
    // leave it there.
    if (_currentCollidedNode.Get() != nullptr) {
        _previousCollidedNode = _currentCollidedNode;
        _currentCollidedNode = nullptr;
    }
}

}  // namespace tako
