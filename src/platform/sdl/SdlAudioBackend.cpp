#include "platform/sdl/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/sdl/SdlDeferredAudio.h"

namespace tako {

// The gain of one mixer channel, applied sample by sample by a channel effect so that volume changes, mutes
// and stops ramp instead of stepping. Written by the main thread, read by the device's.
struct SdlAudioBackend::ChannelGain {
    std::atomic<float> target{1.0f};
    std::atomic<bool> stopping{false};
    std::atomic<bool> silent{false};  // stopping and faded out: the channel may be halted
    float gain = 1.0f;                // device thread only
    float step = 1.0f;
};

namespace {

using ChannelGain = SdlAudioBackend::ChannelGain;

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

void SDLCALL ApplyChannelGain(int channel, void* stream, int len, void* data) {
    (void)channel;
    auto& g = *static_cast<ChannelGain*>(data);
    auto* samples = static_cast<std::int16_t*>(stream);
    const float target = g.target.load(std::memory_order_relaxed);
    const int frames = len / 4;  // stereo 16-bit
    for (int i = 0; i < frames; ++i) {
        g.gain += std::clamp(target - g.gain, -g.step, g.step);
        samples[i * 2] = static_cast<std::int16_t>(std::lround(samples[i * 2] * g.gain));
        samples[i * 2 + 1] = static_cast<std::int16_t>(std::lround(samples[i * 2 + 1] * g.gain));
    }
    if (g.stopping.load(std::memory_order_relaxed) && g.gain <= 0.0f) g.silent.store(true, std::memory_order_relaxed);
}

void SDLCALL MixMusic(void* mixer, Uint8* stream, int len) {
    static_cast<MusicMixer*>(mixer)->Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 4);
}

// The whole file, for streaming; null when it cannot be read.
VorbisStream::Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(Resources::ContentPath(path), std::ios::binary);
    if (!in) return nullptr;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
    return bytes;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // No format changes allowed: SDL converts for the hardware, and the music mixer writes exactly this.
    if (Mix_OpenAudioDevice(SampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    Mix_HookMusic(MixMusic, &backend->_music);
    return backend;
}

void SdlAudioBackend::Install() { AudioSystem::Instance().SetBackend(std::make_unique<SdlDeferredAudio>()); }

SdlAudioBackend::SdlAudioBackend() : _gains(std::make_unique<ChannelGain[]>(Channels)) {
    const float step = static_cast<float>(1.0 / (MusicMixer::kRampSeconds * SampleRate));
    for (int c = 0; c < Channels; ++c) _gains[c].step = step;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _chunks) {
        if (chunk.chunk != nullptr) Mix_FreeChunk(chunk.chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Warn(const std::string& path, const std::string& what) {
    if (_failed.insert(path).second) Log::PlatformWarning("Audio: \"" + path + "\" " + what);
}

VoiceId SdlAudioBackend::NewId() {
    const VoiceId id = _next++;
    if (_next == kNoVoice) _next = 1;
    return id;
}

SdlAudioBackend::Chunk* SdlAudioBackend::ChunkFor(const std::string& path) {
    if (const auto it = _chunks.find(path); it != _chunks.end()) return &it->second;
    if (_failed.contains(path)) return nullptr;
    Mix_Chunk* chunk = nullptr;
    try {
        chunk = Mix_LoadWAV(Resources::ContentPath(path).string().c_str());
    } catch (const std::exception&) {
        chunk = nullptr;
    }
    if (chunk == nullptr) {
        Warn(path, std::string("cannot be decoded: ") + Mix_GetError());
        return nullptr;
    }
    Chunk& kept = _chunks[path];
    kept.chunk = chunk;
    kept.bytes = chunk->alen;
    return &kept;
}

VorbisStream::Bytes SdlAudioBackend::BytesFor(const std::string& path) {
    if (const auto it = _streamBytes.find(path); it != _streamBytes.end()) return it->second;
    VorbisStream::Bytes bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const std::exception&) {
        bytes = nullptr;
    }
    if (bytes == nullptr) {
        Warn(path, "cannot be read");
        return nullptr;
    }
    _streamBytes[path] = bytes;
    return bytes;
}

bool SdlAudioBackend::Streams(const VoiceStart& start) const {
    const AudioFormat& format = start.clip->Format();
    return start.group == AudioGroup::Music && format.kind == AudioFileKind::OggVorbis &&
           _music.Fits(format.channels, format.sampleRate);
}

VoiceId SdlAudioBackend::Start(const VoiceStart& start) {
    if (start.clip == nullptr || !start.clip->Playable()) return kNoVoice;
    return Streams(start) ? StartStream(start) : StartChunk(start);
}

VoiceId SdlAudioBackend::StartStream(const VoiceStart& start) {
    const std::string& path = start.clip->Path();
    if (_failed.contains(path)) return kNoVoice;
    VorbisStream::Bytes bytes = BytesFor(path);
    if (bytes == nullptr) return kNoVoice;
    std::string error;
    std::unique_ptr<VorbisStream> stream = VorbisStream::Open(std::move(bytes), &error);
    if (stream == nullptr) {
        _streamBytes.erase(path);
        Warn(path, "cannot be streamed: " + error);
        return kNoVoice;
    }
    if (start.startTime > 0.0f) stream->Seek(start.startTime, start.loop);
    const VoiceId id = NewId();
    if (!_music.Add(id, std::move(stream), start.muted ? 0.0f : start.volume, start.loop)) return kNoVoice;
    Voice v;
    v.streamed = path;
    v.volume = start.volume;
    v.muted = start.muted;
    _voices[id] = v;
    ++_streamUsers[path];
    return id;
}

VoiceId SdlAudioBackend::StartChunk(const VoiceStart& start) {
    const std::string& path = start.clip->Path();
    Chunk* chunk = ChunkFor(path);
    if (chunk == nullptr) return kNoVoice;
    int channel = -1;
    for (int c = 0; c < Channels; ++c) {
        if (_channelOwner[static_cast<std::size_t>(c)] == kNoVoice && Mix_Playing(c) == 0) {
            channel = c;
            break;
        }
    }
    if (channel < 0) return kNoVoice;  // every channel busy: this sound is not heard
    // The gain effect is in place before the channel plays, so its first samples are already at the voice's
    // volume; effects leave a channel by themselves when it stops.
    ChannelGain& gain = _gains[channel];
    const float level = start.muted ? 0.0f : Clamp01(start.volume);
    gain.target.store(level);
    gain.gain = level;
    gain.stopping.store(false);
    gain.silent.store(false);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    if (Mix_RegisterEffect(channel, ApplyChannelGain, nullptr, &gain) == 0 ||
        Mix_PlayChannel(channel, chunk->chunk, start.loop ? -1 : 0) != channel) {
        Mix_HaltChannel(channel);
        return kNoVoice;
    }
    const VoiceId id = NewId();
    Voice v;
    v.channel = channel;
    v.chunk = path;
    v.volume = start.volume;
    v.muted = start.muted;
    _voices[id] = v;
    _channelOwner[static_cast<std::size_t>(channel)] = id;
    ++chunk->voices;
    chunk->lastUse = ++_uses;
    return id;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    const auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.stopped) return -1;
    const int channel = it->second.channel;
    if (channel < 0 || channel >= Channels || _channelOwner[static_cast<std::size_t>(channel)] != voice) return -1;
    return channel;
}

void SdlAudioBackend::Apply(const Voice& v, VoiceId id) {
    const float level = v.muted ? 0.0f : Clamp01(v.volume);
    if (!v.streamed.empty()) {
        _music.SetGain(id, level);
    } else {
        _gains[v.channel].target.store(level);
    }
}

void SdlAudioBackend::Release(const Voice& v) {
    if (!v.chunk.empty()) {
        if (const auto it = _chunks.find(v.chunk); it != _chunks.end()) {
            --it->second.voices;
            it->second.lastUse = ++_uses;
        }
    }
    if (!v.streamed.empty()) {
        // The streams hold the bytes they read; the shared copy goes once no voice is about to read it.
        if (--_streamUsers[v.streamed] <= 0) {
            _streamUsers.erase(v.streamed);
            _streamBytes.erase(v.streamed);
        }
    }
}

void SdlAudioBackend::Stop(VoiceId voice, VoiceEnd) {
    const auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.stopped) return;
    Voice& v = it->second;
    if (!v.streamed.empty()) {
        _music.Stop(voice);
        Release(v);
        _voices.erase(it);
        return;
    }
    // The channel fades out; Advance halts it and lets its chunk go.
    if (ChannelOf(voice) >= 0) {
        ChannelGain& gain = _gains[v.channel];
        gain.target.store(0.0f);
        gain.stopping.store(true);
    }
    v.stopped = true;
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    const auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.stopped || (it->second.channel >= 0 && ChannelOf(voice) < 0)) return;
    it->second.volume = volume;
    Apply(it->second, voice);
}

void SdlAudioBackend::SetMuted(VoiceId voice, bool muted) {
    const auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.stopped || (it->second.channel >= 0 && ChannelOf(voice) < 0)) return;
    it->second.muted = muted;
    Apply(it->second, voice);
}

void SdlAudioBackend::SetPitch(VoiceId, float) {}

void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) {
    const auto it = _voices.find(voice);
    if (it != _voices.end() && !it->second.streamed.empty()) _music.SetLoop(voice, loop);
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    const auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.stopped) return false;
    if (!it->second.streamed.empty()) return _music.IsPlaying(voice);
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::Advance(float) {
    _music.Collect();
    for (auto it = _voices.begin(); it != _voices.end();) {
        const VoiceId id = it->first;
        const Voice& v = it->second;
        bool over = false;
        if (!v.streamed.empty()) {
            over = !_music.IsPlaying(id);
        } else {
            const auto c = static_cast<std::size_t>(v.channel);
            const bool owns = _channelOwner[c] == id;
            if (owns && v.stopped && _gains[v.channel].silent.load()) Mix_HaltChannel(v.channel);
            over = !owns || Mix_Playing(v.channel) == 0;
            if (over && owns) _channelOwner[c] = kNoVoice;
        }
        if (over) {
            Release(v);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
    TrimChunks();
}

void SdlAudioBackend::TrimChunks() {
    std::size_t unused = 0;
    for (const auto& [path, chunk] : _chunks) {
        if (chunk.voices <= 0) unused += chunk.bytes;
    }
    while (unused > _keptChunkBytes) {
        auto oldest = _chunks.end();
        for (auto it = _chunks.begin(); it != _chunks.end(); ++it) {
            if (it->second.voices <= 0 && (oldest == _chunks.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        if (oldest == _chunks.end()) break;
        unused -= oldest->second.bytes;
        Mix_FreeChunk(oldest->second.chunk);
        _chunks.erase(oldest);
    }
}

std::size_t SdlAudioBackend::HeldBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, chunk] : _chunks) bytes += chunk.bytes;
    for (const auto& [path, data] : _streamBytes) bytes += data->size();
    return bytes;
}

}  // namespace tako
