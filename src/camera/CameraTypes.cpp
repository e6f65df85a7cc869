/*
 * Registers the module's component types, timeline tracks and clips, methods callable by name, one
 * execution order and one asset loader, all from a single function. It creates no components
 * itself.
 */
#include "camera/CameraTypes.h"

#include <memory>
#include <string>

#include "camera/BackgroundUpdater.h"
#include "camera/ButtonEnlargeOnClick.h"
#include "camera/CameraAPI.h"
#include "camera/CameraDepthMode.h"
#include "camera/CameraDepthTextureMode.h"
#include "camera/CameraPanTrack.h"
#include "camera/CameraZoom.h"
#include "camera/CameraZoomTrack.h"
#include "camera/CRTPixel.h"
#include "camera/ColorAnimator.h"
#include "camera/ColorTransform.h"
#include "camera/LightBeam.h"
#include "camera/ParticleMover.h"
#include "camera/PrimitiveCutsceneCamera.h"
#include "camera/RandomiseTransform.h"
#include "camera/Rotate.h"
#include "camera/RotateOnTheSpot.h"
#include "camera/RotateShuffle.h"
#include "camera/RotateWhole.h"
#include "camera/ScaleQuadToOrthographicSize.h"
#include "camera/SceneLightingSettings.h"
#include "camera/SelectGroup.h"
#include "camera/UnderwaterEffect.h"
#include "camera/UnderwaterEffectController.h"
#include "platform/anim/TimelineRegistry.h"
#include "platform/core/Assets.h"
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
    // Each track goes with its clip type: CameraPanTrack is built on CameraPanAsset, whose
    // behaviour the track's mixer reads, so both halves of a pair are registered.
    TAKO_REGISTER_TIMELINE_TRACK(CameraPanTrack);
    TAKO_REGISTER_TIMELINE_CLIP(CameraPanAsset);
    TAKO_REGISTER_TIMELINE_TRACK(CameraZoomTrack);
    TAKO_REGISTER_TIMELINE_CLIP(CameraZoomAsset);
    // The first frames' snap onto the tracked object comes before the camera's own step in the same frame, as
    // does a pinch's zoom (input comes first of all).
    ExecutionOrder::Set("CameraZoom", -5);

    // Colour effects and decorative motion.
    TypeRegistry::Register<ColorTransform>();
    TypeRegistry::Register<ColorAnimator>();
    TypeRegistry::Register<ParticleMover>();
    TypeRegistry::Register<ButtonEnlargeOnClick>();
    TypeRegistry::Register<BackgroundUpdater>();
    TypeRegistry::Register<ScaleQuadToOrthographicSize>();
    TypeRegistry::Register<LightBeam>();
    TypeRegistry::Register<SelectGroup>();
    TypeRegistry::Register<Rotate>();
    TypeRegistry::Register<RotateOnTheSpot>();
    TypeRegistry::Register<RotateShuffle>();
    TypeRegistry::Register<RotateWhole>();
    TypeRegistry::Register<RandomiseTransform>();
    // Keyed on the double extension, so this call does not claim other .json files. The stated
    // return type makes the lambda yield a base Asset pointer, whichever pointer type Load
    // returns.
    Assets::SetLoader(".lighting.json", [](const std::string& path) -> std::unique_ptr<Asset> {
        // The unique_ptr passes ownership of the loaded settings to whoever called the loader.
        return SceneLightingSettings::Load(path);
    });
    // Flashes and fades started from animation events and authored buttons.
    MethodRegistry::Register<ColorTransform>("Flash", static_cast<void (ColorTransform::*)()>(&ColorTransform::Flash));
    REGISTER_METHOD(ColorTransform, StopFlash);
    // The cast selects the version without parameters, since the bare address of an overloaded
    // method would be ambiguous. The string is written separately from the C++ name, so renaming
    // the method leaves the registered name as it is, and callers that use the string keep
    // working.
    MethodRegistry::Register<ColorTransform>(
        "LerpToTargetColor", static_cast<void (ColorTransform::*)()>(&ColorTransform::LerpToTargetColor));
    MethodRegistry::Register<ColorTransform>(
        "LerpBackToOriginalColor", static_cast<void (ColorTransform::*)()>(&ColorTransform::LerpBackToOriginalColor));
}

}  // namespace tako
