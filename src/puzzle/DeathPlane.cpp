/*
 * Acts on the exit event alone, and hands the kill to the player's action state machine instead of
 * touching the character itself.
 */
#include "puzzle/DeathPlane.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "player/MechanicManager.h"

namespace tako {

void DeathPlane::TriggerExit(Collider& other) {
    if (!other.Owner().CompareTag("PlayerPivot")) {
        return;
    }
    // A pivot with fewer than two ancestors, or whose grandparent carries no manager, is ignored
    // without an error.
    const Transform* parent = other.GetTransform().Parent();
    const Transform* grandParent = parent != nullptr ? parent->Parent() : nullptr;
    MechanicManager* manager = grandParent != nullptr ? grandParent->GetComponent<MechanicManager>() : nullptr;
    if (manager != nullptr) {
        manager->PlayerActionFSM.ChangeState(PlayerActionState::DEAD);
    }
}

}  // namespace tako
