#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/IAudioBackend.h"
#include "platform/audio/MusicMixer.h"

struct Mix_Chunk;

namespace tako {

// The sound device through SDL2_mixer, at 44.1 kHz stereo.
//
// Music (voices of the music group whose clip is a mono or stereo Ogg Vorbis file at that rate) is streamed:
// the file's compressed bytes are read once while some voice plays it and decoded piece by piece on the
// device's thread, by a MusicMixer hooked in as the mixer's music; any number of tracks play at once. Every
// other clip is decoded whole into a mixer chunk and plays on one of the mixer's channels; decoded chunks that
// no voice plays are kept up to kKeptChunkBytes (the most recently played first) and freed beyond that.
//
// Pitch changes are not applied, and start offsets only to streamed music; the platform's clock still follows
// them. A stopped effect fades out over a few milliseconds. Clips made in code have no sound and get no voice.
class SdlAudioBackend final : public IAudioBackend {
public:
    static constexpr int Channels = 32;
    static constexpr int SampleRate = 44100;
    static constexpr std::size_t kKeptChunkBytes = 4u << 20;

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
    // Ends the voices whose sound is over and frees what no voice uses any more.
    void Advance(float seconds) override;

    // Memory held for sound: decoded chunks and the compressed bytes of streamed music.
    std::size_t HeldBytes() const;
    // How much of decoded chunks that no voice plays is kept (kKeptChunkBytes unless set).
    void SetKeptChunkBytes(std::size_t bytes) { _keptChunkBytes = bytes; }
    // Music voices being streamed (stopped ones that still fade out included).
    std::size_t StreamedVoices() const { return _music.StreamCount(); }

    struct ChannelGain;

private:
    SdlAudioBackend();
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        std::size_t bytes = 0;
        int voices = 0;
        std::uint64_t lastUse = 0;
    };
    struct Voice {
        int channel = -1;      // mixer channel, -1 for streamed music
        std::string chunk;     // key in _chunks, empty for streamed music
        std::string streamed;  // key in _streamBytes, empty for chunks
        float volume = 1.0f;
        bool muted = false;
        bool stopped = false;  // fading out on its channel
    };

    VoiceId NewId();
    VoiceId StartChunk(const VoiceStart& start);
    VoiceId StartStream(const VoiceStart& start);
    bool Streams(const VoiceStart& start) const;
    Chunk* ChunkFor(const std::string& path);
    VorbisStream::Bytes BytesFor(const std::string& path);
    // The channel of a live voice, or -1 when it is over, stopped or its channel now plays another voice.
    int ChannelOf(VoiceId voice) const;
    void Apply(const Voice& v, VoiceId id);
    void Release(const Voice& v);
    void TrimChunks();
    void Warn(const std::string& path, const std::string& what);

    MusicMixer _music{SampleRate};
    std::unique_ptr<ChannelGain[]> _gains;  // one per channel
    std::unordered_map<std::string, Chunk> _chunks;
    std::unordered_map<std::string, VorbisStream::Bytes> _streamBytes;
    std::unordered_map<std::string, int> _streamUsers;
    std::unordered_set<std::string> _failed;
    std::unordered_map<VoiceId, Voice> _voices;
    std::vector<VoiceId> _channelOwner = std::vector<VoiceId>(Channels, kNoVoice);
    VoiceId _next = 1;
    std::uint64_t _uses = 0;
    std::size_t _keptChunkBytes = kKeptChunkBytes;
};

}  // namespace tako
