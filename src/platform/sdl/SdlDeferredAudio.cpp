/*
 * Stands in for the sound device while a worker thread opens it. Callers get ids from this class,
 * and each id is either in _waiting, before the device is there, or in _onDevice, mapped to the
 * device's own id. Start and Advance call Settle, which takes over the result once the worker is
 * done and moves the waiting voices across. Only _opened and _workerDone are touched by the
 * worker; everything else belongs to the calling thread.
 */
#include "platform/sdl/SdlDeferredAudio.h"

#include <SDL2/SDL.h>

#include "platform/audio/AudioClip.h"
#include "platform/io/Log.h"
#include "platform/sdl/SdlAudioBackend.h"

namespace tako {

SdlDeferredAudio::SdlDeferredAudio() {
    _worker = SDL_CreateThread(&SdlDeferredAudio::OpenOnWorker, "tako-audio-open", this);
    if (_worker == nullptr) OpenOnWorker(this);  // no thread to be had: open it here
}

SdlDeferredAudio::~SdlDeferredAudio() {
    if (_worker != nullptr) SDL_WaitThread(_worker, nullptr);
}

int SdlDeferredAudio::OpenOnWorker(void* self) {
    auto* audio = static_cast<SdlDeferredAudio*>(self);
    audio->_opened.device = SdlAudioBackend::Open(audio->_opened.error);
    // This release store comes after _opened is filled and pairs with the acquire load in Settle,
    // so whoever sees true also sees the finished result.
    audio->_workerDone.store(true, std::memory_order_release);
    return 0;
}

bool SdlDeferredAudio::WaitUntilOpen() {
    Settle(true);
    return _device != nullptr;
}

void SdlDeferredAudio::Settle(bool wait) {
    // The result is taken over once only; later calls, including those from WaitUntilOpen, return
    // here.
    if (_settled) return;
    if (!wait && !_workerDone.load(std::memory_order_acquire)) return;
    if (_worker != nullptr) SDL_WaitThread(_worker, nullptr);
    // SDL_WaitThread frees the thread, so the pointer is cleared to keep the destructor from
    // waiting on it again.
    _worker = nullptr;
    Opened opened = std::move(_opened);
    _settled = true;
    _device = std::move(opened.device);
    if (_device == nullptr) {
        Log::PlatformInfo("Audio: no sound device (" + opened.error + "); the game plays silently");
        _waiting.clear();
        return;
    }
    for (const auto& [voice, waiting] : _waiting) {
        const VoiceId onDevice = _device->Start(waiting.start);
        // A voice the device refuses gets no mapping, so IsPlaying reports it as over and Stop
        // does nothing on the device.
        if (onDevice != kNoVoice) _onDevice[voice] = onDevice;
    }
    _waiting.clear();
}

VoiceId SdlDeferredAudio::DeviceVoice(VoiceId voice) const {
    const auto it = _onDevice.find(voice);
    return it == _onDevice.end() ? kNoVoice : it->second;
}

VoiceId SdlDeferredAudio::Start(const VoiceStart& start) {
    // Settling first lets voices that are already waiting reach the device before this new one.
    Settle(false);
    if (_settled && _device == nullptr) return kNoVoice;
    if (start.clip == nullptr || !start.clip->HasFile()) return kNoVoice;
    const VoiceId voice = _next++;
    if (_next == kNoVoice) _next = 1;
    if (_device == nullptr) {
        // A clip of 2 seconds started at 0.5 has 1.5 seconds left, which Advance counts down.
        _waiting[voice] = Waiting{start, start.clip->Length() - start.startTime};
        return voice;
    }
    const VoiceId onDevice = _device->Start(start);
    if (onDevice == kNoVoice) return kNoVoice;
    _onDevice[voice] = onDevice;
    return voice;
}

void SdlDeferredAudio::Stop(VoiceId voice, VoiceEnd reason) {
    _waiting.erase(voice);
    const VoiceId onDevice = DeviceVoice(voice);
    if (onDevice != kNoVoice) _device->Stop(onDevice, reason);
    _onDevice.erase(voice);
}

template <class Value>
void SdlDeferredAudio::Set(VoiceId voice, Value VoiceStart::*setting, void (IAudioBackend::*apply)(VoiceId, Value),
                           Value value) {
    // Changing the stored start request is enough for a waiting voice, because Settle passes that
    // request to the device. An id found in neither map is ignored.
    if (auto it = _waiting.find(voice); it != _waiting.end()) it->second.start.*setting = value;
    if (const VoiceId onDevice = DeviceVoice(voice); onDevice != kNoVoice) (_device.get()->*apply)(onDevice, value);
}

void SdlDeferredAudio::SetVolume(VoiceId voice, float volume) {
    Set(voice, &VoiceStart::volume, &IAudioBackend::SetVolume, volume);
}
void SdlDeferredAudio::SetMuted(VoiceId voice, bool muted) { Set(voice, &VoiceStart::muted, &IAudioBackend::SetMuted, muted); }
void SdlDeferredAudio::SetPitch(VoiceId voice, float pitch) { Set(voice, &VoiceStart::pitch, &IAudioBackend::SetPitch, pitch); }
void SdlDeferredAudio::SetLoop(VoiceId voice, bool loop) { Set(voice, &VoiceStart::loop, &IAudioBackend::SetLoop, loop); }

bool SdlDeferredAudio::IsPlaying(VoiceId voice) const {
    if (_waiting.contains(voice)) return true;
    const VoiceId onDevice = DeviceVoice(voice);
    return onDevice != kNoVoice && _device->IsPlaying(onDevice);
}

void SdlDeferredAudio::Advance(float seconds) {
    // A waiting one-shot runs out as it would have on the device.
    for (auto it = _waiting.begin(); it != _waiting.end();) {
        Waiting& w = it->second;
        w.left -= seconds;
        // With 0.02 seconds left, a step of 0.03 drops the voice. This runs before Settle, so a
        // one-shot that ends in this step is not started late. Looping voices stay however far the
        // count falls.
        if (!w.start.loop && w.left <= 0.0f) {
            it = _waiting.erase(it);
        } else {
            ++it;
        }
    }
    Settle(false);
    if (_device != nullptr) _device->Advance(seconds);
}

}  // namespace tako
