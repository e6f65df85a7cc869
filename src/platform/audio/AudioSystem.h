#pragma once

#include <memory>
#include <vector>

#include "platform/audio/IAudioBackend.h"
#include "platform/core/EngineSystem.h"

namespace tako {

class AudioSource;
class SilentAudioBackend;

// The audio phase: every source with something playing, in id order, advances by the frame time, ends its
// finished clips and hands changed volume, mute, pitch and loop settings to the device; then the device's own
// clock moves on. It owns the device, a SilentAudioBackend until SetBackend() gives it another.
class AudioSystem final : public EngineSystem {
public:
    // The single instance, registered with the engine on first use.
    static AudioSystem& Instance();
    // False before the first Instance() and once it has been destroyed at exit.
    static bool Exists();

    IAudioBackend& Backend() { return *_backend; }
    // The device when it is the silent one (headless runs, tests), else null.
    SilentAudioBackend* Silent();
    // Replaces the device; null installs a fresh silent one. Playing voices move to the new device at their
    // current times.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);

    void Audio() override;
    // Silences every source when the application quits.
    void Quit() override;
    // The phase with an explicit frame time (tests).
    void Run(float seconds);

    // Sources enter while they play something and leave when they stop or die.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    int PlayingSourceCount() const { return static_cast<int>(_sources.size()); }

private:
    AudioSystem();
    ~AudioSystem() override;

    std::unique_ptr<IAudioBackend> _backend;
    std::vector<AudioSource*> _sources;  // ascending id
    std::vector<AudioSource*> _walk;     // the running phase's copy (capacity kept)
};

}  // namespace tako
