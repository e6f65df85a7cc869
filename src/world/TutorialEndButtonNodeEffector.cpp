/*
 * Ends the tutorial level in two parts: the sound and zoom duration are set at once, then the zoom
 * with the end light and the move to the next level are queued.
 */
#include "world/TutorialEndButtonNodeEffector.h"

#include "camera/CameraZoom.h"
#include "level/ActionSequenceRunner.h"
#include "player/MechanicManager.h"
#include "puzzle/EndButton.h"

namespace tako {

void TutorialEndButtonNodeEffector::Begin(MechanicManager& entity) {
    entity.PlaySound(SoundEventDirect::EventType::Sound1);
    if (CameraZoom* zoom = MainCameraZoom(entity)) {
        zoom->ZoomDuration = static_cast<float>(_cameraZoomDuration);
    }
}

void TutorialEndButtonNodeEffector::QueueSteps(ActionSequenceRunner& runner,
                                               const Ref<MechanicManager>& manager) const {
    // Copied so that the step captures the value and not this effector.
    const float cameraZoom = static_cast<float>(_cameraZoom);
    runner.QueueSequence(
        [manager, cameraZoom] {
            // The step runs from the queue, when the manager may already be gone.
            if (!manager) return;
            if (CameraZoom* zoom = MainCameraZoom(*manager.Get())) zoom->ZoomToSize = cameraZoom;
            if (EndButton* button = LevelEndButton(*manager.Get())) button->ShowEndLight();
        },
        1.5f);
    runner.QueueSequence(NextLevelStep(manager), true);
}

}  // namespace tako
