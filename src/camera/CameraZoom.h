#pragma once

#include "platform/core/Component.h"

namespace tako {

// The zoom of the level's main camera: eases the camera toward ZoomToSize through the camera's CameraAPI,
// each frame closing a share of frame time / ZoomDuration of the remaining distance. Tracking the selected
// character, gliding to targets and pinching are not built yet.
class CameraZoom : public Component {
    TAKO_COMPONENT(CameraZoom, Component)

public:
    bool ZoomOnStart = true;
    float ZoomToSize = 30.0f;
    float ZoomDuration = 0.1f;

    static void Fields(FieldList<CameraZoom>& f);

    void Start() override;
    void Update() override;

private:
    void RequestZoom() const;
};

}  // namespace tako
