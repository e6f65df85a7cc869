#pragma once

#include "level/EventObject.h"
#include "player/PlayerSelection.h"

namespace tako {

class TeleportFriend;

// Step: carries both characters to the node of the teleport friend that is the source, and hands control to
// the character of `teleportLocation`. A source without a teleport friend, or a friend on no node, is reported
// and nothing moves.
class TeleportEventObject : public EventObject {
    TAKO_COMPONENT(TeleportEventObject, EventObject)

public:
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override;
    std::string StringInfo() const override { return "Teleporter"; }

    PlayerSelection teleportLocation = PlayerSelection::OUTSIDE_PLUM;

    static void Fields(FieldList<TeleportEventObject>& f) {
        f.Enum("teleportLocation", &TeleportEventObject::teleportLocation, PlayerSelectionNames());
    }

    // The teleport shared with the level's teleport trigger asset: `teleportFriend` gives the target node.
    static bool Teleport(GameLevelManager& levelManager, TeleportFriend& teleportFriend,
                         PlayerSelection teleportLocation);
};

}  // namespace tako
