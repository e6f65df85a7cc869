/*
 * Turns each pan clip on a timeline into one timed CameraAPI move; FireCameraClips decides when a
 * clip fires, and the mixer supplies the duration field and the call.
 */
#include "camera/CameraPanTrack.h"

#include "camera/CameraTrackClips.h"

namespace tako {

void CameraPanBehaviour::Fields(FieldList<CameraPanBehaviour>& f) {
    f.Add("IsInstant", &CameraPanBehaviour::IsInstant)
        .Add("PanDestination", &CameraPanBehaviour::PanDestination)
        .Add("PanDuration", &CameraPanBehaviour::PanDuration)
        .Enum("CameraLerpBehaviour", &CameraPanBehaviour::CameraLerpBehaviour, CameraAPI::LerpTypeNames())
        .Add("IsExecuted", &CameraPanBehaviour::IsExecuted);
}

void CameraPanMixerBehaviour::ProcessFrame(const TrackBinding& binding, std::span<const MixerInput> inputs) {
    (void)binding;
    FireCameraClips(inputs, &CameraPanBehaviour::PanDuration,
                    [](CameraAPI& api, const CameraPanBehaviour& clip, float duration, CameraAPI::LerpType type) {
                        // For an instant clip the duration is one frame's time, so the move ends
                        // after about one step.
                        api.MoveTo(clip.PanDestination, duration, type);
                    });
}

}  // namespace tako
