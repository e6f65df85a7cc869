/*
 * Writes the authored flag into the referenced friend and uses neither the level nor the source,
 * so the step works only through its own reference.
 */
#include "level/LizerdEventObject.h"

#include "platform/io/Log.h"
#include "puzzle/Friend.h"

namespace tako {

void LizerdEventObject::Fields(FieldList<LizerdEventObject>& f) {
    f.Add("LizerdFriend", &LizerdEventObject::LizerdFriend).Add("NewTappability", &LizerdEventObject::NewTappability);
}

bool LizerdEventObject::Execute(GameLevelManager* levelManager, SceneObject* source) {
    (void)levelManager;
    (void)source;
    Friend* lizerd = LizerdFriend.Get();
    if (lizerd == nullptr) {
        Log::Error("Event step \"" + Name() + "\" has no friend; skipped");
        return false;
    }
    // A plain assignment, not a toggle: repeating the step changes nothing further.
    lizerd->SetIsManualControlTap(NewTappability);
    return true;
}

}  // namespace tako
