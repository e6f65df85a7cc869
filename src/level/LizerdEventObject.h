#pragma once

#include "level/EventObject.h"
#include "platform/core/Ref.h"

namespace tako {

class Friend;

// Step: lets the player tap a friend or not (its IsManualControlTap). Authored for the cage lizard; any friend
// takes it.
class LizerdEventObject : public EventObject {
    TAKO_COMPONENT(LizerdEventObject, EventObject)

public:
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override;
    std::string StringInfo() const override { return "Lizerd Friend"; }

    Ref<Friend> LizerdFriend;
    bool NewTappability = true;

    static void Fields(FieldList<LizerdEventObject>& f);
};

}  // namespace tako
