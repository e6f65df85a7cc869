/*
 * Asks the camera on its own object, if any, for a depth texture.
 */
#include "camera/CameraDepthMode.h"

#include "platform/render/Camera.h"

namespace tako {

void CameraDepthMode::Start() {
    if (Camera* camera = GetComponent<Camera>()) {
        camera->SetDepthTextureMode(DepthTextureMode::Depth);
    }
}

}  // namespace tako
