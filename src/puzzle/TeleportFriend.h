#pragma once

#include "platform/core/Component.h"
#include "world/ITeleporter.h"

namespace tako {

// A teleport friend, as far as the nodes use it: whether its teleporter is active. Grouping, teleporting and
// the friend behaviour belong to the puzzle module and are not built here yet.
class TeleportFriend : public Component, public ITeleporter {
    TAKO_COMPONENT(TeleportFriend, Component)

public:
    bool IsActivateTeleporter() const override { return _isActivateTeleporter; }
    void SetIsActivateTeleporter(bool active) { _isActivateTeleporter = active; }

    static void Fields(FieldList<TeleportFriend>& f) {
        f.Add("_isActivateTeleporter", &TeleportFriend::_isActivateTeleporter);
    }

private:
    bool _isActivateTeleporter = false;
};

}  // namespace tako
