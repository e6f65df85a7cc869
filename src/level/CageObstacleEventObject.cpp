/*
 * Goes through the cages of the inside and the outside manager and moves those that qualify, using
 * the level's main camera for the visibility test. Once there is a camera the result is true, even
 * if no cage moved.
 */
#include "level/CageObstacleEventObject.h"

#include "level/GameLevelManager.h"
#include "level/IObstacleEvents.h"
#include "platform/io/Log.h"
#include "player/Slider.h"

namespace tako {

bool CageObstacleEventObject::Execute(GameLevelManager* levelManager, SceneObject* source) {
    (void)source;
    const Camera* camera = levelManager != nullptr ? levelManager->MainCamera() : nullptr;
    if (camera == nullptr) {
        Log::Error("Event step \"" + Name() + "\" has no level camera; skipped");
        return false;
    }
    for (Component* manager : {levelManager->InsideObstacleManager(), levelManager->OutsideObstacleManager()}) {
        // The cast gives null for a null manager as well as for one of another type, and the loop
        // then goes on to the other world.
        auto* obstacles = dynamic_cast<IEventObstacleManager*>(manager);
        if (obstacles == nullptr) {
            Log::Error("Event step \"" + Name() + "\" finds no obstacle manager; skipped");
            continue;
        }
        for (IEventCageObstacle* cage : obstacles->CageObstacles()) {
            if (cage->Position() == cage->Location() &&
                Slider::IsVisible(cage->CageTransform(), cage->Position(), *camera)) {
                cage->Move(true, true);
            }
        }
    }
    return true;
}

}  // namespace tako
