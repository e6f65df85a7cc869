/*
 * Puts the player into the FALL state and moves both characters along the view direction onto
 * their own drop planes. An exception returns false and changes nothing; after that the result is
 * true, even when a missing character or camera means nobody is moved.
 */
#include "world/SlipNodeEffector.h"

#include "level/GameLevelManager.h"
#include "platform/math/Ray.h"
#include "player/MechanicManager.h"
#include "player/Tako.h"

namespace tako {

bool SlipNodeEffector::Execute(MechanicManager& entity) {
    if (IsException(entity)) {
        return false;
    }
    entity.PlayerActionFSM.ChangeState(PlayerActionState::FALL);
    Tako* selected = entity.SelectedTako();
    GameLevelManager* level = entity.LevelManager();
    const Camera* camera = level != nullptr && level->MainCamera() != nullptr ? level->MainCamera() : Camera::Main();
    if (selected == nullptr || camera == nullptr) {
        return true;
    }
    const Transform* pivot = selected->PivotTransform();
    const Ray ray{pivot != nullptr ? pivot->Position() : selected->GetTransform().Position(),
                  -camera->GetTransform().Forward()};
    float enter = 0.0f;
    if (selected->DropPlane().Raycast(ray, &enter)) {
        selected->TeleportToPoint(ray.GetPoint(enter));
    }
    // Uses the same ray, which starts at the selected character, so both land on one view line,
    // each where it crosses its own plane.
    if (Tako* other = selected->Other(); other != nullptr && other->DropPlane().Raycast(ray, &enter)) {
        other->TeleportToPoint(ray.GetPoint(enter));
    }
    return true;
}

}  // namespace tako
