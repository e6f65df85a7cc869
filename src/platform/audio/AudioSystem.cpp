/*
 * Keeps the list of sources that have something playing and ticks them against the current device.
 * Run() walks a copy of that list, so that Add() and Remove() may be called while the walk goes
 * on: Remove() takes a source out of the list and blanks it in the copy. The instance registers
 * itself with the engine when built and withdraws on destruction, and gExists tells code running
 * at exit whether it can still be reached.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace tako {

namespace {
bool gExists = false;  // trivially destructible: readable during any static destruction
}  // namespace

AudioSystem& AudioSystem::Instance() {
    static AudioSystem system;
    return system;
}

bool AudioSystem::Exists() { return gExists; }

AudioSystem::AudioSystem() : _backend(std::make_unique<SilentAudioBackend>()) {
    Engine::Instance().AddSystem(*this);
    gExists = true;
}

AudioSystem::~AudioSystem() {
    gExists = false;
    Engine::Instance().RemoveSystem(*this);
}

SilentAudioBackend* AudioSystem::Silent() { return dynamic_cast<SilentAudioBackend*>(_backend.get()); }

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    // Voices are moved while both devices exist, since the assignment below destroys the old one.
    for (AudioSource* source : _sources) source->MoveVoices(*_backend, *backend);
    _backend = std::move(backend);
}

void AudioSystem::Add(AudioSource& source) {
    // Kept in id order, so that one frame's device calls come in a fixed order.
    auto at = std::lower_bound(_sources.begin(), _sources.end(), &source,
                               [](const AudioSource* a, const AudioSource* b) { return a->Id() < b->Id(); });
    if (at == _sources.end() || *at != &source) _sources.insert(at, &source);
}

void AudioSystem::Remove(AudioSource& source) {
    auto it = std::find(_sources.begin(), _sources.end(), &source);
    if (it != _sources.end()) _sources.erase(it);
    // Blanked rather than erased, so that the loop in Run() keeps valid iterators.
    std::replace(_walk.begin(), _walk.end(), &source, static_cast<AudioSource*>(nullptr));
}

// Audio follows real time, so the unscaled frame time.
void AudioSystem::Audio() { Run(Time::UnscaledDelta()); }

void AudioSystem::Run(float seconds) {
    const int frame = Time::FrameCount();
    // A source added during the walk is not in the copy and gets its first tick in the next run.
    _walk.assign(_sources.begin(), _sources.end());
    for (AudioSource* source : _walk) {
        if (source == nullptr) continue;
        source->Tick(seconds, frame, *_backend);
        if (!source->HasPlayback()) {
            source->_listed = false;
            Remove(*source);
        }
    }
    _walk.clear();
    _backend->Advance(seconds);
}

void AudioSystem::Quit() {
    // Copied because a source that stops may leave _sources during the loop.
    const std::vector<AudioSource*> sources = _sources;
    for (AudioSource* source : sources) source->Stop();
}

}  // namespace tako
