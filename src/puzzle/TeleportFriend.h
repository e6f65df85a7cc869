#pragma once

#include "puzzle/Friend.h"
#include "world/ITeleporter.h"

namespace tako {

// A teleport friend, as far as the nodes and the teleport step use it: a friend whose node is a teleport
// target, and whether its teleporter is active. Grouping and the taps belong to the teleport friends' own
// behaviour, which is not built yet.
class TeleportFriend : public Friend, public ITeleporter {
    TAKO_COMPONENT(TeleportFriend, Friend)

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
