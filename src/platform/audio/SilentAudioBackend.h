#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace tako {

enum class AudioEvent { Play, OneShot, Stop, End, Destroyed, Mute, Unmute, Volume };

const char* AudioEventName(AudioEvent event);

// One thing the device was told: the frame, the source object's path, the clip's name and what happened, with
// the voice's group, volume and mute state after it.
struct AudioLogEntry {
    int frame = 0;
    std::string source;
    std::string clip;
    AudioEvent event = AudioEvent::Play;
    AudioGroup group = AudioGroup::Effects;
    float volume = 1.0f;
    bool muted = false;

    bool operator==(const AudioLogEntry&) const = default;
};

// The headless device: no sound, but every voice keeps its own clock (advanced by the frame time times its
// pitch, from the frame after it started; looping voices wrap, others finish at their length) and every start,
// stop, end, mute and volume change is logged and handed to the listeners.
class SilentAudioBackend final : public IAudioBackend {
public:
    using Listener = std::function<void(const AudioLogEntry&)>;

    struct Voice {
        std::string source;
        std::string clip;
        float length = 0.0f;
        float position = 0.0f;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool muted = false;
        bool oneShot = false;
        AudioGroup group = AudioGroup::Effects;
        bool finished = false;
        int startFrame = 0;
    };

    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice, VoiceEnd reason) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(VoiceId voice, bool muted) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(float seconds) override;

    // The voice, or null once it was stopped or ended.
    const Voice* Find(VoiceId voice) const;
    // Voices not yet stopped or ended, in start order.
    std::vector<const Voice*> Voices() const;
    const std::vector<AudioLogEntry>& Log() const { return _log; }
    void ClearLog() { _log.clear(); }

    // Listeners hear every entry as it is logged, on every silent device (they outlive a device swap). A
    // listener must not add or remove listeners, nor call the device. Returns a token for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);

private:
    void Record(const Voice& voice, AudioEvent event);

    std::map<VoiceId, Voice> _voices;
    std::vector<AudioLogEntry> _log;
    VoiceId _next = 1;
};

}  // namespace tako
