/*
 * Registers the zoom clip's fields and hands the mixer inputs of each processed frame to
 * FireCameraClips, whose callback turns a clip into a CameraAPI zoom.
 */
#include "camera/CameraZoomTrack.h"

#include "camera/CameraTrackClips.h"

namespace tako {

void CameraZoomBehaviour::Fields(FieldList<CameraZoomBehaviour>& f) {
    f.Add("IsInstant", &CameraZoomBehaviour::IsInstant)
        .Add("FinalOrthographicSize", &CameraZoomBehaviour::FinalOrthographicSize)
        .Add("ZoomDuration", &CameraZoomBehaviour::ZoomDuration)
        .Enum("CameraLerpBehaviour", &CameraZoomBehaviour::CameraLerpBehaviour, CameraAPI::LerpTypeNames())
        .Add("IsExecuted", &CameraZoomBehaviour::IsExecuted);
}

void CameraZoomMixerBehaviour::ProcessFrame(const TrackBinding& binding, std::span<const MixerInput> inputs) {
    (void)binding;
    // The helper receives ZoomDuration as a member pointer and gives the callback a duration and
    // lerp type; the callback takes only the target size from the clip itself.
    FireCameraClips(inputs, &CameraZoomBehaviour::ZoomDuration,
                    [](CameraAPI& api, const CameraZoomBehaviour& clip, float duration, CameraAPI::LerpType type) {
                        api.CameraZoom(clip.FinalOrthographicSize, duration, type);
                    });
}

}  // namespace tako
