#include "camera/CameraTypes.h"

#include "camera/CameraAPI.h"
#include "camera/CameraZoom.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/TypeInfo.h"

namespace tako {

void RegisterCameraTypes() {
    TypeRegistry::Register<CameraAPI>();
    TypeRegistry::Register<CameraZoom>();
    // The zoom requests its step before the camera applies it in the same frame.
    ExecutionOrder::Set("CameraZoom", -5);
}

}  // namespace tako
