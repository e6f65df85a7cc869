#include "camera/CameraTypes.h"

#include "camera/CameraAPI.h"
#include "camera/CameraDepthMode.h"
#include "camera/CameraDepthTextureMode.h"
#include "camera/CameraPanTrack.h"
#include "camera/CameraZoom.h"
#include "camera/CameraZoomTrack.h"
#include "camera/CRTPixel.h"
#include "camera/PrimitiveCutsceneCamera.h"
#include "camera/UnderwaterEffect.h"
#include "camera/UnderwaterEffectController.h"
#include "platform/anim/TimelineRegistry.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"

namespace tako {

void RegisterCameraTypes() {
    TypeRegistry::Register<CameraAPI>();
    TypeRegistry::Register<CameraZoom>();
    TypeRegistry::Register<CameraDepthMode>();
    TypeRegistry::Register<CameraDepthTextureMode>();
    TypeRegistry::Register<PrimitiveCutsceneCamera>();
    TypeRegistry::Register<CRTPixel>();
    TypeRegistry::Register<UnderwaterEffect>();
    TypeRegistry::Register<UnderwaterEffectController>();
    REGISTER_METHOD(UnderwaterEffectController, EnterSwipe);
    REGISTER_METHOD(UnderwaterEffectController, ExitSwipe);
    TAKO_REGISTER_TIMELINE_TRACK(CameraPanTrack);
    TAKO_REGISTER_TIMELINE_CLIP(CameraPanAsset);
    TAKO_REGISTER_TIMELINE_TRACK(CameraZoomTrack);
    TAKO_REGISTER_TIMELINE_CLIP(CameraZoomAsset);
    // The first frames' snap onto the tracked object comes before the camera's own step in the same frame, as
    // does a pinch's zoom (input comes first of all).
    ExecutionOrder::Set("CameraZoom", -5);
}

}  // namespace tako
