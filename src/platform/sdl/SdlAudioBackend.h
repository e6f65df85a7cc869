#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace tako {

// The sound device through SDL2_mixer: one mixer channel per voice, clips decoded once from their content
// files (WAV, Ogg Vorbis) and kept. Pitch changes and start offsets are not applied (the mixer plays chunks
// at their own rate from the start); the platform's clock still follows them. Clips made in code have no
// sound and get no voice.
class SdlAudioBackend final : public IAudioBackend {
public:
    static constexpr int Channels = 32;

    // Opens the default device; null (with the reason) when there is none or the mixer cannot start.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    // Installs the device into the audio system, opened in the background (SdlDeferredAudio).
    static void Install();

    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice, VoiceEnd reason) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(VoiceId voice, bool muted) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    SdlAudioBackend() = default;
    struct Voice {
        int channel = -1;
        float volume = 1.0f;
        bool muted = false;
    };
    Mix_Chunk* ChunkFor(const std::string& path);
    // The channel of a live voice, or -1 when it is over or its channel now plays another voice.
    int ChannelOf(VoiceId voice) const;
    void Apply(const Voice& v);

    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::unordered_set<std::string> _failed;
    std::unordered_map<VoiceId, Voice> _voices;
    std::vector<VoiceId> _channelOwner = std::vector<VoiceId>(Channels, kNoVoice);
    VoiceId _next = 1;
};

}  // namespace tako
