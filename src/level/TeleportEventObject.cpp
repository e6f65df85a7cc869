/*
 * Places a pair of characters at a friend's node and changes the selection when the wanted
 * location is not the selected character's. Execute takes the friend from the source object and
 * passes it to the static Teleport, which other callers can use directly. Teleport checks the node
 * and the pair before moving anyone, so a false result leaves both characters in place.
 */
#include "level/TeleportEventObject.h"

#include "level/GameLevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "player/MechanicManager.h"
#include "player/Tako.h"
#include "puzzle/TeleportFriend.h"
#include "world/CubeManager.h"
#include "world/Node.h"

namespace tako {

namespace {

void SetColliderEnabled(Collider* collider, bool enabled) {
    if (collider != nullptr) {
        collider->SetEnabled(enabled);
    }
}

}  // namespace

bool TeleportEventObject::Execute(GameLevelManager* levelManager, SceneObject* source) {
    // A null source is accepted here and appears as "nothing" in the error.
    TeleportFriend* teleportFriend = source != nullptr ? source->GetComponent<TeleportFriend>() : nullptr;
    if (teleportFriend == nullptr) {
        Log::Error("Event step \"" + Name() + "\" runs for \"" + (source != nullptr ? source->Name() : "nothing") +
                   "\", which is no teleport friend; skipped");
        return false;
    }
    if (levelManager == nullptr) {
        Log::Error("Event step \"" + Name() + "\" has no level; skipped");
        return false;
    }
    return Teleport(*levelManager, *teleportFriend, teleportLocation);
}

bool TeleportEventObject::Teleport(GameLevelManager& levelManager, TeleportFriend& teleportFriend,
                                   PlayerSelection teleportLocation) {
    Node* target = teleportFriend.GetCurrentNode();
    MechanicManager* mechanic = levelManager.MechanicManager();
    Tako* selected = mechanic != nullptr ? mechanic->SelectedTako() : nullptr;
    Tako* other = selected != nullptr ? selected->Other() : nullptr;
    // The node is tested first in the message, so when both are missing only the node is reported.
    if (target == nullptr || other == nullptr) {
        Log::Error("Teleport to \"" + teleportFriend.Name() + "\" skipped: " +
                   (target == nullptr ? "the friend stands on no node" : "no character pair is selected"));
        return false;
    }
    const Vec3 p = target->GetTransform().Position();
    // Whichever character lands on the node also supplies the offset for its partner. With the
    // node at (4, 0, 2) and an offset of (10, 0, 0), the partner lands at (14, 0, 2).
    if (selected->Location() == teleportLocation) {
        selected->TeleportToPoint(p);
        other->TeleportToPoint(p + selected->OtherOffset());
    } else {
        other->TeleportToPoint(p);
        selected->TeleportToPoint(p + other->OtherOffset());
        // The popup trigger follows the selection: it is enabled on the character taking over and
        // disabled on the one giving up control.
        SetColliderEnabled(other->PopupTriggerCollider(), true);
        SetColliderEnabled(selected->PopupTriggerCollider(), false);
        mechanic->PlayerSelectionFSM.ChangeState(teleportLocation);
    }
    for (CubeManager* cubes : {levelManager.InsideCubeManager(), levelManager.OutsideCubeManager()}) {
        if (cubes != nullptr) {
            cubes->HideAllActiveNodes();
        }
    }
    CubeManager* own = selected->Location() == PlayerSelection::INSIDE_PLUM ? levelManager.InsideCubeManager()
                                                                              : levelManager.OutsideCubeManager();
    if (own != nullptr) {
        own->DisplayPlayerNodes(teleportFriend.GetCurrentNode());
    }
    if (const Camera* camera = levelManager.MainCamera()) {
        // Both meshes get the reverse of the camera's forward direction, so a forward of (0, 0, 1)
        // gives (0, 0, -1). Without a camera this is skipped and the teleport still counts as
        // done.
        selected->OffsetMesh(-camera->Forward());
        other->OffsetMesh(-camera->Forward());
    }
    return true;
}

}  // namespace tako
