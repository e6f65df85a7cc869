/*
 * Copies the step's settings into the zoom component of the main camera, sets it moving and polls
 * it once a frame. Execute stores the zoom in _cameraTracker for WaitForZoom, and writes all
 * settings before ChangeStateToMoving so that the move begins with the new values.
 */
#include "level/CameraTrackerEventObject.h"

#include "camera/CameraZoom.h"
#include "level/GameLevelManager.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"

namespace tako {

void CameraTrackerEventObject::Fields(FieldList<CameraTrackerEventObject>& f) {
    f.Add("NewZoomToSize", &CameraTrackerEventObject::NewZoomToSize)
        .Add("NewZoomDuration", &CameraTrackerEventObject::NewZoomDuration)
        .Add("NewZoomDamper", &CameraTrackerEventObject::NewZoomDamper)
        .Add("NewCameraChaseSpeed", &CameraTrackerEventObject::NewCameraChaseSpeed)
        .Add("NewChaseOffset", &CameraTrackerEventObject::NewChaseOffset)
        .Add("NewIsTrackObject", &CameraTrackerEventObject::NewIsTrackObject)
        .Add("NewIsTrackCurrentSelected", &CameraTrackerEventObject::NewIsTrackCurrentSelected)
        .Add("NewTrackedObject", &CameraTrackerEventObject::NewTrackedObject);
}

bool CameraTrackerEventObject::Execute(GameLevelManager* levelManager, SceneObject* source) {
    (void)source;
    IsDone = false;
    const Camera* camera = levelManager != nullptr ? levelManager->MainCamera() : nullptr;
    _cameraTracker = camera != nullptr ? camera->GetComponent<CameraZoom>() : nullptr;
    CameraZoom* zoom = _cameraTracker.Get();
    if (zoom == nullptr) {
        Log::Error("Event step \"" + Name() + "\" finds no camera zoom on the main camera; skipped");
        return false;
    }
    // Zero is applied like other settings; only negative values are passed over. With the member
    // defaults, size and duration (-1) stay as they are, while damper 0.7 and chase speed 0.2 are
    // written.
    if (NewZoomToSize >= 0.0f) zoom->ZoomToSize = NewZoomToSize;
    if (NewZoomDuration >= 0.0f) zoom->ZoomDuration = NewZoomDuration;
    if (NewZoomDamper >= 0.0f) zoom->ZoomDamper = NewZoomDamper;
    if (NewCameraChaseSpeed >= 0.0f) zoom->CameraChaseSpeed = NewCameraChaseSpeed;
    // The offset and the two flags have no value that means keep, so each successful execution
    // overwrites them, with their defaults too.
    zoom->ChaseOffset = NewChaseOffset;
    zoom->IsTrackObject = NewIsTrackObject;
    zoom->IsTrackCurrentSelected = NewIsTrackCurrentSelected;
    // An unset target leaves the zoom's present one in place.
    if (NewTrackedObject.Get() != nullptr) {
        zoom->TrackedObject = NewTrackedObject;
    }
    zoom->ChangeStateToMoving();
    StartRoutine(WaitForZoom());
    return true;
}

Routine CameraTrackerEventObject::WaitForZoom() {
    for (;;) {
        co_await NextFrame{};
        const CameraZoom* zoom = _cameraTracker.Get();
        // If the zoom is destroyed during the wait, the routine ends and IsDone stays false.
        if (zoom == nullptr) {
            co_return;
        }
        // A camera that tracks nothing stays in its moving state without moving: the step is done at once.
        if (!zoom->IsCameraMoving() || !zoom->IsTrackObject) {
            IsDone = true;
            co_return;
        }
    }
}

}  // namespace tako
