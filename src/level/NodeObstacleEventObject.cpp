/*
 * Moves the node obstacles of both worlds as one operation and turns swiping off once something
 * has moved. Execute only checks the level and passes on its authored type, while the static
 * method does the work for any caller. Nothing is hidden, locked or flagged until both managers
 * have reported how many obstacles they moved.
 */
#include "level/NodeObstacleEventObject.h"

#include "level/GameLevelManager.h"
#include "platform/io/Log.h"
#include "player/MechanicManager.h"
#include "player/Slider.h"
#include "world/CubeManager.h"

namespace tako {

bool NodeObstacleEventObject::Execute(GameLevelManager* levelManager, SceneObject* source) {
    (void)source;
    if (levelManager == nullptr) {
        Log::Error("Event step \"" + Name() + "\" has no level; skipped");
        return false;
    }
    return MoveNodeObstacles(*levelManager, _activationType);
}

bool NodeObstacleEventObject::MoveNodeObstacles(GameLevelManager& levelManager, NodeObstacleTypes activationType) {
    // The cast gives null both for an absent manager and for one without this interface, so either
    // case ends in the same error below.
    auto* inside = dynamic_cast<IEventObstacleManager*>(levelManager.InsideObstacleManager());
    auto* outside = dynamic_cast<IEventObstacleManager*>(levelManager.OutsideObstacleManager());
    const Camera* camera = levelManager.MainCamera();
    if (inside == nullptr || outside == nullptr || camera == nullptr) {
        Log::Error(std::string("Node obstacles not moved: no ") + (camera == nullptr ? "main camera" : "obstacle manager"));
        return false;
    }
    if (inside->IsMoving() || outside->IsMoving()) {
        return false;
    }
    // Both calls run before the counts are tested, since a short-circuited test could skip the
    // outside world.
    const int insideCount = inside->MoveValidNodeObstacles(*camera, activationType);
    const int outsideCount = outside->MoveValidNodeObstacles(*camera, activationType);
    if (insideCount == 0 && outsideCount == 0) {
        return false;
    }
    for (CubeManager* cubes : {levelManager.InsideCubeManager(), levelManager.OutsideCubeManager()}) {
        if (cubes != nullptr) {
            cubes->HideAllActiveNodes();
        }
    }
    if (Slider* slider = levelManager.Slider()) {
        slider->SetCanSwipe(false);
    }
    if (MechanicManager* mechanic = levelManager.MechanicManager()) {
        mechanic->SetTakoSwippable(false);
    }
    // With counts 2 and 0 only the inside manager is marked as moving.
    if (insideCount > 0) inside->SetIsMoving(true);
    if (outsideCount > 0) outside->SetIsMoving(true);
    return true;
}

}  // namespace tako
