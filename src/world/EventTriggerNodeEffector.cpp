/*
 * Hands the level and the character's object to the assigned trigger. The result is true for any
 * entity that is not excepted, even when the trigger or the level is missing and nothing was run.
 */
#include "world/EventTriggerNodeEffector.h"

#include "level/GameLevelManager.h"
#include "level/TriggerEvent.h"
#include "player/MechanicManager.h"

namespace tako {

bool EventTriggerNodeEffector::Execute(MechanicManager& entity) {
    if (IsException(entity)) {
        return false;
    }
    GameLevelManager* level = entity.LevelManager();
    if (TriggerEvent* trigger = _trigger.Get(); trigger != nullptr && level != nullptr) {
        trigger->Execute(*level, entity.Owner());
    }
    return true;
}

}  // namespace tako
