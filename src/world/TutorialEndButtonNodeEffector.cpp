/*
 * Plays the sound and the shared opening, sets the zoom duration, then queues the zoom with the
 * end light, followed by the step to the next level. Without a runner nothing is queued, yet the
 * result is still true.
 */
#include "world/TutorialEndButtonNodeEffector.h"

#include "camera/CameraZoom.h"
#include "level/ActionSequenceRunner.h"
#include "level/GameLevelManager.h"
#include "player/MechanicManager.h"
#include "puzzle/EndButton.h"

namespace tako {

bool TutorialEndButtonNodeEffector::Execute(MechanicManager& entity) {
    if (IsException(entity)) {
        return false;
    }
    entity.PlaySound(SoundEventDirect::EventType::Sound1);
    ActionSequenceRunner* runner = CommonOpening(entity);
    if (CameraZoom* zoom = MainCameraZoom(entity)) {
        zoom->ZoomDuration = static_cast<float>(_cameraZoomDuration);
    }
    if (runner == nullptr) {
        return true;
    }
    // The queued step runs later, so it holds a Ref that it tests first, and a copy of the zoom
    // value that keeps it independent of this effector.
    const Ref<MechanicManager> manager(&entity);
    const float cameraZoom = static_cast<float>(_cameraZoom);
    runner->QueueSequence(
        [manager, cameraZoom] {
            if (!manager) return;
            if (CameraZoom* zoom = MainCameraZoom(*manager.Get())) zoom->ZoomToSize = cameraZoom;
            if (EndButton* button = LevelEndButton(*manager.Get())) button->ShowEndLight();
        },
        1.5f);
    runner->QueueSequence(
        NextLevelStep(manager),
        true);
    runner->StartSequence();
    return true;
}

}  // namespace tako
