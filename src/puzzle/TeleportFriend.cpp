/*
 * Caches the surface a carried friend stands on, reading it at start and again when a conductor's
 * turn ends, while lift and drop just swap its parent.
 */
#include "puzzle/TeleportFriend.h"

#include "puzzle/ConductorFriend.h"
#include "world/Node.h"

namespace tako {

void TeleportFriend::Start() {
    if (const Node* node = GetCurrentNode()) {
        _surfaceType = node->NodeSurface();
    }
}

void TeleportFriend::OnLift(ConductorFriend& conductor, NodeSurface nodeSurface) {
    (void)nodeSurface;
    // Stored first, or the conductor would be recorded as the parent to return to.
    _originalParentTransform = GetTransform().Parent();
    GetTransform().SetParent(&conductor.ThisTransform());
}

void TeleportFriend::OnDrop(ConductorFriend& conductor, NodeSurface nodeSurface) {
    (void)conductor;
    (void)nodeSurface;
    GetTransform().SetParent(_originalParentTransform.Get());
}

void TeleportFriend::OnTurnRoutineEnd(ConductorFriend& conductor, bool isMirror) {
    (void)conductor;
    (void)isMirror;
    UpdateSurfaceType();
}

}  // namespace tako
