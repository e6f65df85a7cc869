/*
 * Ends a level through its exit: a sound at once, then one queued step that moves the camera and
 * the character together, then the step for the next level. The queued step works from a manager
 * reference and a copied zoom value, and leaves out whatever part it finds no object for.
 */
#include "world/EndLevelNodeEffector.h"

#include "camera/CameraAPI.h"
#include "level/ActionSequenceRunner.h"
#include "level/GameLevelManager.h"
#include "player/MechanicManager.h"
#include "player/Tako.h"
#include "world/Node.h"

namespace tako {

void EndLevelNodeEffector::Begin(MechanicManager& entity) { entity.PlaySound(SoundEventDirect::EventType::Sound1); }

void EndLevelNodeEffector::QueueSteps(ActionSequenceRunner& runner, const Ref<MechanicManager>& manager) const {
    const float cameraZoom = static_cast<float>(_cameraZoom);
    runner.QueueSequence(
        [manager, cameraZoom] {
            if (!manager) return;
            GameLevelManager* level = manager->LevelManager();
            Camera* camera = level != nullptr ? level->MainCamera() : nullptr;
            if (CameraAPI* api = camera != nullptr ? camera->GetComponent<CameraAPI>() : nullptr) {
                // The camera goes to the inside character, while the animation and the sinking
                // below belong to the selected one.
                if (const Tako* inside = manager->InsideTako()) {
                    api->MoveTo(inside->GetTransform().Position(), 2.0f, CameraAPI::LerpType::Smoother);
                }
                api->CameraZoom(cameraZoom, 2.0f, CameraAPI::LerpType::Linear);
            }
            if (Tako* selected = manager->SelectedTako()) {
                selected->PlayAnimation("exitLevel");
                const Node* node = selected->GetCurrentNode();
                // Down is relative to the node: an up vector of (0, 1, 0) gives (0, -1, 0), and a
                // wall node gives a sideways direction. Without a current node the direction is
                // zero.
                const Vec3 down = node != nullptr ? -node->UpVector() : Vec3{};
                selected->StartRoutine(selected->MoveMeshEnum(down, 5.0f, 0.0f, 1.5f));
            }
        },
        2.0f);
    runner.QueueSequence(NextLevelStep(manager), 1.0f);
}

}  // namespace tako
