/*
 * Keeps requesting a linear zoom until the camera has the wanted size. Each request restarts
 * CameraAPI's zoom from the present size, so the approach slows down: with a duration of 0.1 and
 * frames of 1/60 second, 36 heading for 30 becomes 35, then about 34.2.
 */
#include "camera/CameraZoom.h"

#include "camera/CameraAPI.h"
#include "platform/render/Camera.h"

namespace tako {

void CameraZoom::Fields(FieldList<CameraZoom>& f) {
    f.Add("ZoomOnStart", &CameraZoom::ZoomOnStart)
        .Add("ZoomToSize", &CameraZoom::ZoomToSize)
        .Add("ZoomDuration", &CameraZoom::ZoomDuration);
}

void CameraZoom::RequestZoom() const {
    if (CameraAPI* api = GetComponent<CameraAPI>()) {
        api->CameraZoom(ZoomToSize, ZoomDuration, CameraAPI::LerpType::Linear);
    }
}

void CameraZoom::Start() {
    if (ZoomOnStart) {
        RequestZoom();
    }
}

void CameraZoom::Update() {
    const Camera* camera = GetComponent<Camera>();
    if (camera != nullptr && camera->OrthographicSize() != ZoomToSize) {
        RequestZoom();
    }
}

}  // namespace tako
