#pragma once

#include <span>

#include "camera/CameraAPI.h"
#include "platform/anim/ClipBehaviour.h"
#include "platform/anim/MixerBehaviour.h"
#include "platform/anim/TimelineClipAsset.h"
#include "platform/anim/TimelineTrack.h"
#include "platform/math/Vec3.h"

namespace tako {

// A timeline track that pans the main camera: each clip moves it once, when the timeline first enters the clip,
// through CameraAPI.MoveTo toward PanDestination.
class CameraPanBehaviour : public ClipBehaviourOf<CameraPanBehaviour> {
public:
    bool IsInstant = false;
    Vec3 PanDestination{};
    float PanDuration = 0.0f;
    CameraAPI::LerpType CameraLerpBehaviour = CameraAPI::LerpType::Linear;
    // Set when the clip has fired; kept for the behaviour's life.
    bool IsExecuted = false;

    static void Fields(FieldList<CameraPanBehaviour>& f);
};

class CameraPanAsset : public ClipAssetOf<CameraPanBehaviour> {};

class CameraPanMixerBehaviour : public MixerBehaviour {
public:
    void ProcessFrame(const TrackBinding& binding, std::span<const MixerInput> inputs) override;
};

class CameraPanTrack : public TrackOf<CameraPanAsset, CameraPanMixerBehaviour> {};

}  // namespace tako
