/*
 * Remembers the Tako whose pivot is on a friend's node and passes taps on that node to the
 * mechanic manager. The pivot collider sets _playerRef on entering and clears it on leaving, while
 * OnSelectEnd queues the node's object and triggers its marker.
 */
#include "puzzle/FriendNode.h"

#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/Tako.h"

namespace tako {

namespace {

bool IsPivot(const Collider& collider) { return collider.Owner().CompareTag("PlayerPivot"); }

}  // namespace

void FriendNode::TriggerEnter(Collider& other) {
    if (!IsPivot(other)) {
        return;
    }
    // The Tako is looked up on the pivot's parent; with no parent or no Tako there the reference
    // becomes null.
    const SceneObject* character = other.Owner().Parent();
    _playerRef = character != nullptr ? character->GetComponent<Tako>() : nullptr;
}

void FriendNode::TriggerExit(Collider& other) {
    Node::TriggerExit(other);
    if (IsPivot(other)) {
        _playerRef = nullptr;
    }
}

void FriendNode::OnSelectEnd(PlayerInput& playerInput) {
    if (!IsTappable()) {
        return;
    }
    const GameLevelManager* level = playerInput.GameSceneController();
    if (MechanicManager* manager = level != nullptr ? level->MechanicManager() : nullptr) {
        manager->BufferedNodes().emplace_back(&Owner());
    }
    if (SceneObject* marker = PointMeshObject()) {
        if (Animator* animator = marker->GetComponent<Animator>()) {
            animator->SetTrigger("isSelected");
        }
    }
}

}  // namespace tako
