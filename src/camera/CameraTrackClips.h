#pragma once

#include <span>

#include "camera/CameraAPI.h"
#include "platform/anim/MixerBehaviour.h"
#include "platform/core/Time.h"

namespace tako {

// The shared rule of the camera tracks' mixers: each clip with weight above 0 that has not run yet is marked
// run and fires once in its behaviour's life, as fire(api, behaviour, duration, lerpType). An instant clip takes
// the frame time and Linear, any other its own duration and CameraLerpBehaviour. Without a main camera's
// CameraAPI nothing fires (and nothing is marked).
template <class TBehaviour, class Fire>
void FireCameraClips(std::span<const MixerInput> inputs, float TBehaviour::*duration, Fire fire) {
    CameraAPI* api = CameraAPI::OfMainCamera();
    if (api == nullptr) {
        return;
    }
    for (const MixerInput& input : inputs) {
        if (input.Weight <= 0.0f) {
            continue;
        }
        TBehaviour& clip = input.As<TBehaviour>();
        if (clip.IsExecuted) {
            continue;
        }
        clip.IsExecuted = true;
        if (clip.IsInstant) {
            fire(*api, clip, Time::Delta(), CameraAPI::LerpType::Linear);
        } else {
            fire(*api, clip, clip.*duration, clip.CameraLerpBehaviour);
        }
    }
}

}  // namespace tako
