/*
 * Copies the authored walk flag to the referenced character and, on request, to its partner.
 */
#include "level/TakoEventObject.h"

#include "platform/io/Log.h"
#include "player/Tako.h"

namespace tako {

void TakoEventObject::Fields(FieldList<TakoEventObject>& f) {
    f.Add("Tako", &TakoEventObject::Tako)
        .Add("CanWalk", &TakoEventObject::CanWalk)
        .Add("ApplyToOther", &TakoEventObject::ApplyToOther);
}

bool TakoEventObject::Execute(GameLevelManager* levelManager, SceneObject* source) {
    (void)levelManager;
    (void)source;
    // The field named Tako hides the class inside this method, so the type needs its namespace.
    tako::Tako* character = Tako.Get();
    if (character == nullptr) {
        Log::Error("Event step \"" + Name() + "\" has no Tako; skipped");
        return false;
    }
    character->SetCanWalk(CanWalk);
    if (ApplyToOther) {
        // A missing partner is passed over without a message and the step still succeeds.
        if (tako::Tako* other = character->Other()) {
            other->SetCanWalk(CanWalk);
        }
    }
    return true;
}

}  // namespace tako
