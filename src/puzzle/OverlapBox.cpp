/*
 * Answers what lies under a level element with a physics box query on one layer, and builds two
 * actions on the answer. An empty answer makes both actions do nothing.
 */
#include "puzzle/OverlapBox.h"

#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "world/Node.h"
#include "world/WallLink.h"

namespace tako {

std::vector<Collider*> OverlapUnder(const Component& element, std::string_view layerName) {
    const BoxCollider* box = element.GetComponent<BoxCollider>();
    if (box == nullptr) {
        return {};
    }
    // An element at (2, 5, 0) with a box centre of (0, -1, 0) is queried around (2, 4, 0), however
    // it is turned.
    const Vec3 centre = element.GetTransform().Position() + box->Center();
    return Physics::OverlapBox(centre, box->Size(), Quat::Identity(), LayerMask::GetMask({layerName}));
}

void PlaceEffectorOnNodeUnder(const Component& element, NodeEffectorSO* effector) {
    for (Collider* collider : OverlapUnder(element, "Node")) {
        if (Node* node = collider->GetComponent<Node>()) {
            node->SetEffectorSO(effector);
            node->SetIsEffectorManuallyModified(true);
        }
        // Only the first collider of the list is looked at, so the effector lands on one node at
        // most even when the box touches several.
        return;
    }
}

void HideWallsUnder(const Component& element) {
    for (Collider* collider : OverlapUnder(element, "WallLink")) {
        const WallLink* wall = collider->GetComponent<WallLink>();
        // A hit without a wall link, a plane or a renderer is passed over and the loop goes on.
        // Only the renderer is switched off; the plane object itself stays active.
        SceneObject* plane = wall != nullptr ? wall->Plane() : nullptr;
        if (MeshRenderer* renderer = plane != nullptr ? plane->GetComponent<MeshRenderer>() : nullptr) {
            renderer->SetEnabled(false);
        }
    }
}

}  // namespace tako
