/*
 * Fallback for kinds without their own Execute: no effect, result false.
 */
#include "level/EventObject.h"

namespace tako {

bool EventObject::Execute(GameLevelManager* levelManager, SceneObject* source) {
    (void)levelManager;
    (void)source;
    return false;
}

}  // namespace tako
