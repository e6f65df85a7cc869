#pragma once

#include <span>

#include "camera/CameraAPI.h"
#include "platform/anim/ClipBehaviour.h"
#include "platform/anim/MixerBehaviour.h"
#include "platform/anim/TimelineClipAsset.h"
#include "platform/anim/TimelineTrack.h"

namespace tako {

// A timeline track that zooms the main camera: each clip zooms it once, when the timeline first enters the
// clip, through CameraAPI.CameraZoom toward FinalOrthographicSize.
class CameraZoomBehaviour : public ClipBehaviourOf<CameraZoomBehaviour> {
public:
    bool IsInstant = false;
    float FinalOrthographicSize = 0.0f;
    float ZoomDuration = 0.0f;
    CameraAPI::LerpType CameraLerpBehaviour = CameraAPI::LerpType::Linear;
    // Set when the clip has fired; kept for the behaviour's life.
    bool IsExecuted = false;

    static void Fields(FieldList<CameraZoomBehaviour>& f);
};

class CameraZoomAsset : public ClipAssetOf<CameraZoomBehaviour> {};

class CameraZoomMixerBehaviour : public MixerBehaviour {
public:
    void ProcessFrame(const TrackBinding& binding, std::span<const MixerInput> inputs) override;
};

class CameraZoomTrack : public TrackOf<CameraZoomAsset, CameraZoomMixerBehaviour> {};

}  // namespace tako
