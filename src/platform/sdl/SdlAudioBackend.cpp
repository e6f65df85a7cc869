/*
 * Plays voices on SDL2_mixer channels. Start loads or reuses the clip's chunk, lets the mixer pick
 * a channel and records the link twice: from voice to channel in _voices and from channel to voice
 * in _channelOwner. The other calls go through ChannelOf, which trusts a link only if both sides
 * agree, so an old id cannot touch a channel that has passed to another voice.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/sdl/SdlDeferredAudio.h"

namespace tako {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The error is copied before the mixer and the audio subsystem are shut down again, as
        // those calls could change it.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

void SdlAudioBackend::Install() { AudioSystem::Instance().SetBackend(std::make_unique<SdlDeferredAudio>()); }

SdlAudioBackend::~SdlAudioBackend() {
    // Playback stops before the chunks it reads are freed, and the chunks are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _chunks) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::string& path) {
    const auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    try {
        chunk = Mix_LoadWAV(Resources::ContentPath(path).string().c_str());
    } catch (const std::exception&) {
        chunk = nullptr;
    }
    if (chunk == nullptr && _failed.insert(path).second) {
        Log::PlatformWarning("Audio: \"" + path + "\" cannot be decoded: " + Mix_GetError());
    }
    // A failed load is cached as null too, so a broken file is neither read again nor reported on
    // each Start.
    _chunks[path] = chunk;
    return chunk;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) return -1;
    const int channel = it->second.channel;
    if (channel < 0 || channel >= Channels || _channelOwner[static_cast<std::size_t>(channel)] != voice) return -1;
    return channel;
}

void SdlAudioBackend::Apply(const Voice& v) {
    const float volume = v.muted ? 0.0f : std::clamp(v.volume, 0.0f, 1.0f);
    // The mixer takes whole steps up to MIX_MAX_VOLUME, which is 128, so a volume of 0.5 gives 64.
    // Muting sends 0 but leaves the stored volume alone, and unmuting brings it back.
    Mix_Volume(v.channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

VoiceId SdlAudioBackend::Start(const VoiceStart& start) {
    if (start.clip == nullptr || !start.clip->HasFile()) return kNoVoice;
    Mix_Chunk* chunk = ChunkFor(start.clip->Path());
    if (chunk == nullptr) return kNoVoice;
    // Drop voices whose channels finished, so the map does not grow.
    for (auto it = _voices.begin(); it != _voices.end();) {
        const int c = it->second.channel;
        // An entry goes when its channel belongs to another voice or has stopped. The owner slot
        // is cleared only if it still names this voice, otherwise the newer owner would be lost.
        if (_channelOwner[static_cast<std::size_t>(c)] != it->first || Mix_Playing(c) == 0) {
            if (_channelOwner[static_cast<std::size_t>(c)] == it->first) _channelOwner[static_cast<std::size_t>(c)] = kNoVoice;
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
    // Channel -1 asks for any free channel, and the call returns -1 when there is none. A loop
    // count of -1 repeats without end, 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, start.loop ? -1 : 0);
    if (channel < 0 || channel >= Channels) {
        if (channel >= 0) Mix_HaltChannel(channel);
        return kNoVoice;
    }
    const VoiceId id = _next++;
    // The counter skips kNoVoice, which callers read as a failed start.
    if (_next == kNoVoice) _next = 1;
    Voice v;
    v.channel = channel;
    v.volume = start.volume;
    v.muted = start.muted;
    // A channel keeps the volume of its previous voice, so it is set anew for each start.
    Apply(v);
    _voices[id] = v;
    _channelOwner[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SdlAudioBackend::Stop(VoiceId voice, VoiceEnd) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        _channelOwner[static_cast<std::size_t>(channel)] = kNoVoice;
    }
    _voices.erase(voice);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (ChannelOf(voice) < 0) return;
    Voice& v = _voices[voice];
    v.volume = volume;
    Apply(v);
}

void SdlAudioBackend::SetMuted(VoiceId voice, bool muted) {
    if (ChannelOf(voice) < 0) return;
    Voice& v = _voices[voice];
    v.muted = muted;
    Apply(v);
}

void SdlAudioBackend::SetPitch(VoiceId, float) {}

void SdlAudioBackend::SetLoop(VoiceId, bool) {}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    // ChannelOf still returns the channel of a voice that has ended but was not yet swept out by
    // Start, hence the question to the mixer.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace tako
