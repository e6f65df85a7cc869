#pragma once

#include "level/EventObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec3.h"

namespace tako {

class CameraZoom;

// Step: gives the main camera's zoom new settings and sets it moving; IsDone once it has stopped moving. A
// negative zoom size, duration, damper or chase speed keeps the current value.
class CameraTrackerEventObject : public EventObject {
    TAKO_COMPONENT(CameraTrackerEventObject, EventObject)

public:
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override;
    std::string StringInfo() const override { return "Camera Tracker"; }

    float NewZoomToSize = -1.0f;
    float NewZoomDuration = -1.0f;
    float NewZoomDamper = 0.7f;
    float NewCameraChaseSpeed = 0.2f;
    Vec3 NewChaseOffset{};
    bool NewIsTrackObject = false;
    bool NewIsTrackCurrentSelected = false;
    Ref<SceneObject> NewTrackedObject;

    static void Fields(FieldList<CameraTrackerEventObject>& f);

private:
    Routine WaitForZoom();

    Ref<CameraZoom> _cameraTracker;
};

}  // namespace tako
