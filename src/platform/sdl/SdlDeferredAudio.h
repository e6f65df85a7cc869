#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/IAudioBackend.h"

struct SDL_Thread;

namespace tako {

class SdlAudioBackend;

// The sound device, opened on a worker thread so that the first frame does not wait for it: SDL's audio start
// probes drivers and devices (over 100 ms where there is no sound card). Voices started before the device is
// open are kept, with their volume, mute and loop, and start on it once it is; a one-shot that would have ended
// by then is dropped. Without a device the game plays silently and the log says so once.
class SdlDeferredAudio final : public IAudioBackend {
public:
    SdlDeferredAudio();
    ~SdlDeferredAudio() override;  // waits for the opening
    SdlDeferredAudio(const SdlDeferredAudio&) = delete;
    SdlDeferredAudio& operator=(const SdlDeferredAudio&) = delete;

    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice, VoiceEnd reason) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(VoiceId voice, bool muted) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(float seconds) override;

    // Waits until the device is open or known to be missing; true when it plays.
    bool WaitUntilOpen();

private:
    struct Opened {
        std::unique_ptr<SdlAudioBackend> device;
        std::string error;
    };
    struct Waiting {
        VoiceStart start;
        float left = 0.0f;  // seconds of a one-shot still to play
    };

    // Takes the device once the worker is done (without waiting, unless asked) and starts the waiting voices.
    void Settle(bool wait);
    // The device's voice for one of ours, or kNoVoice.
    VoiceId DeviceVoice(VoiceId voice) const;
    // A setting of a voice: kept for a waiting voice, handed to the device for a playing one.
    template <class Value>
    void Set(VoiceId voice, Value VoiceStart::*setting, void (IAudioBackend::*apply)(VoiceId, Value), Value value);

    // Runs on an SDL thread (SDL frees its per-thread state only on threads of its own).
    static int OpenOnWorker(void* self);

    Opened _opened;                    // written by the worker
    std::atomic<bool> _workerDone{false};
    SDL_Thread* _worker = nullptr;
    bool _settled = false;
    std::unique_ptr<SdlAudioBackend> _device;
    std::map<VoiceId, Waiting> _waiting;    // started before the device was open
    std::map<VoiceId, VoiceId> _onDevice;   // ours -> the device's
    VoiceId _next = 1;
};

}  // namespace tako
