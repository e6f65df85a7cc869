#pragma once

#include <cstdint>
#include <string>

namespace tako {

class AudioClip;

// A voice is one playing clip on the output device (a mixer channel). 0 is no voice.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

// What a source plays, for the device and for logs: music may be streamed, effects are short and decoded whole.
enum class AudioGroup { Effects, Music };

inline const char* AudioGroupName(AudioGroup group) { return group == AudioGroup::Music ? "music" : "effects"; }

struct VoiceStart {
    const AudioClip* clip = nullptr;
    float volume = 1.0f;     // [0, 1], the source volume times a one-shot's scale
    float pitch = 1.0f;      // playback rate; devices that cannot resample may ignore it
    bool loop = false;
    bool muted = false;      // plays silently but keeps going
    bool oneShot = false;
    AudioGroup group = AudioGroup::Effects;
    float startTime = 0.0f;  // seconds into the clip (non-zero only when voices move to a new backend)
    std::string source;      // the source object's path, for diagnostics and logs
};

// Why a voice ends.
enum class VoiceEnd {
    Stopped,    // Stop(), a restart, a disabled source
    Ended,      // a non-looping clip reached its end (the device may have finished it already)
    Destroyed,  // its source was destroyed
};

// The output device. The platform keeps the playback state that game code sees (times, ends, IsPlaying) and
// tells the device what to do; the device never decides what the game observes. All calls come from the main
// thread. Every call taking a VoiceId must be harmless for a voice that is over or unknown: a device that
// reuses channels must not act on a channel that now plays another voice.
//
// On a channel mixer a voice is a channel number plus a generation: Start plays the decoded clip on a free
// channel (looping for ever when `loop`), Stop halts it only while the generation still matches, SetVolume and
// SetMuted set the channel volume (0 while muted), SetLoop and SetPitch may be ignored when the mixer cannot
// change them mid-play (the platform ends non-looping voices itself).
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // Starts a voice; kNoVoice when the device cannot play it (no free channel, undecodable data). The
    // platform's state rules do not depend on it.
    virtual VoiceId Start(const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice, VoiceEnd reason) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetMuted(VoiceId voice, bool muted) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Whether the device still outputs the voice.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Once per audio phase, after the sources: the frame's time has passed.
    virtual void Advance(float seconds) { (void)seconds; }
};

}  // namespace tako
