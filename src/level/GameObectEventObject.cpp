/*
 * Switches the configured scene object on or off as one step of a scripted sequence. Execute()
 * refuses a missing target, otherwise it hands the switch to a routine.
 */
#include "level/GameObectEventObject.h"

#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"

namespace tako {

bool GameObectEventObject::Execute(GameLevelManager* levelManager, SceneObject* source) {
    (void)levelManager;
    (void)source;
    if (_toggleObject.Get() == nullptr) {
        Log::Error("Event step \"" + Name() + "\" has no object to switch; skipped");
        return false;
    }
    StartRoutine(Toggle());
    return true;
}

Routine GameObectEventObject::Toggle() {
    // Fetched again, since the routine does not rely on the check made in Execute().
    if (SceneObject* target = _toggleObject.Get()) {
        target->SetActive(_toggleValue);
    }
    // The routine lasts one frame beyond the switch.
    co_await NextFrame{};
}

}  // namespace tako
