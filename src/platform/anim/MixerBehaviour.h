#pragma once

#include <cassert>
#include <span>

#include "platform/anim/ClipBehaviour.h"
#include "platform/anim/TimelineClip.h"
#include "platform/anim/TrackBinding.h"

namespace tako {

class TimelinePlayback;

// One input of a mixer: a clip's weight this evaluation (1 inside the clip, else 0), its behaviour and the clip.
struct MixerInput {
    float Weight = 0.0f;
    ClipBehaviour* Behaviour = nullptr;
    const TimelineClip* Clip = nullptr;

    // The behaviour as the track's behaviour type.
    template <class T>
    T& As() const {
        assert(dynamic_cast<T*>(Behaviour) != nullptr);
        return static_cast<T&>(*Behaviour);
    }
};

// The per-track logic of a timeline: made once per graph build by its track, with one input per clip in
// clip order; ProcessFrame runs on every evaluation with every input, whatever its weight.
class MixerBehaviour {
public:
    virtual ~MixerBehaviour() = default;

    virtual void ProcessFrame(const TrackBinding& binding, std::span<const MixerInput> inputs) = 0;

    int InputCount() const { return _inputCount; }
    // The playback that owns this mixer (its time can be read and written here).
    TimelinePlayback& Playback() const {
        assert(_playback != nullptr);
        return *_playback;
    }

protected:
    MixerBehaviour() = default;

private:
    friend class TimelinePlayback;
    TimelinePlayback* _playback = nullptr;
    int _inputCount = 0;
};

}  // namespace tako
