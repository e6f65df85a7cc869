/*
 * A device without output that keeps voices in a table, runs their clocks and logs what happens to
 * them, so that playback can be observed without sound hardware. Start(), Stop() and the volume
 * and mute setters pass through Record(), which appends to the log and then tells the listeners.
 * Advance() only marks a voice as finished; the entry stays until Stop() removes it.
 */
#include "platform/audio/SilentAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/PlaybackClock.h"
#include "platform/core/Time.h"

namespace tako {

const char* AudioEventName(AudioEvent event) {
    switch (event) {
        case AudioEvent::Play: return "Play";
        case AudioEvent::OneShot: return "OneShot";
        case AudioEvent::Stop: return "Stop";
        case AudioEvent::End: return "End";
        case AudioEvent::Destroyed: return "Destroyed";
        case AudioEvent::Mute: return "Mute";
        case AudioEvent::Unmute: return "Unmute";
        case AudioEvent::Volume: return "Volume";
    }
    return "?";
}

namespace {

struct Listeners {
    std::map<int, SilentAudioBackend::Listener> byToken;
    int next = 1;
};

// One set of listeners serves all instances of the backend, so a listener stays registered when
// the device is replaced. The map calls them in ascending token order, which is the order they
// were added.
Listeners& TheListeners() {
    static Listeners listeners;
    return listeners;
}

}  // namespace

int SilentAudioBackend::AddListener(Listener listener) {
    Listeners& all = TheListeners();
    const int token = all.next++;
    all.byToken.emplace(token, std::move(listener));
    return token;
}

void SilentAudioBackend::RemoveListener(int token) { TheListeners().byToken.erase(token); }

void SilentAudioBackend::Record(const Voice& voice, AudioEvent event) {
    _log.push_back(AudioLogEntry{Time::FrameCount(), voice.source, voice.clip, event, voice.group, voice.volume,
                                 voice.muted});
    for (const auto& [token, listener] : TheListeners().byToken) listener(_log.back());
}

VoiceId SilentAudioBackend::Start(const VoiceStart& start) {
    if (start.clip == nullptr) return kNoVoice;
    Voice v;
    v.source = start.source;
    v.clip = start.clip->Name();
    v.length = start.clip->Length();
    v.position = start.startTime;
    v.volume = start.volume;
    v.pitch = start.pitch;
    v.loop = start.loop;
    v.muted = start.muted;
    v.oneShot = start.oneShot;
    v.group = start.group;
    v.startFrame = Time::FrameCount();
    const VoiceId id = _next++;
    // Recorded before the move into the table, which would leave `v` without its strings.
    Record(v, start.oneShot ? AudioEvent::OneShot : AudioEvent::Play);
    _voices.emplace(id, std::move(v));
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice, VoiceEnd reason) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    // Recorded before the erase because the entry supplies the log's fields. A second Stop() for
    // the same id finds nothing and logs nothing.
    Record(it->second, reason == VoiceEnd::Ended       ? AudioEvent::End
                       : reason == VoiceEnd::Destroyed ? AudioEvent::Destroyed
                                                       : AudioEvent::Stop);
    _voices.erase(it);
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = _voices.find(voice);
    // A source hands over all its settings when one changes, so equal values are dropped here to
    // keep the log to real changes. The new value is stored first, and the entry shows it.
    if (it == _voices.end() || it->second.volume == volume) return;
    it->second.volume = volume;
    Record(it->second, AudioEvent::Volume);
}

void SilentAudioBackend::SetMuted(VoiceId voice, bool muted) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.muted == muted) return;
    it->second.muted = muted;
    Record(it->second, muted ? AudioEvent::Mute : AudioEvent::Unmute);
}

// Pitch and loop changes have no event of their own and leave no trace in the log.
void SilentAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.pitch = pitch;
}

void SilentAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.loop = loop;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && !v->finished;
}

void SilentAudioBackend::Advance(float seconds) {
    const int frame = Time::FrameCount();
    for (auto& [id, v] : _voices) {
        // A voice started in this frame is left at its start time, matching the firstFrame rule in
        // AudioSource, so both clocks stay in step.
        if (v.finished || v.startFrame == frame) continue;
        // A non-looping voice at 0.9 of a 1 second clip, moved on by 0.2 at pitch 1, is set to 1.0
        // and finished. No End event is logged here; that comes with the source's Stop().
        if (AdvancePlayback(v.position, seconds, v.pitch, v.length, v.loop)) v.finished = true;
    }
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

// The pointers lead into the table itself, so one is valid only until its voice is stopped.
// Finished voices are left out, as in IsPlaying().
std::vector<const SilentAudioBackend::Voice*> SilentAudioBackend::Voices() const {
    std::vector<const Voice*> out;
    for (const auto& [id, v] : _voices) {
        if (!v.finished) out.push_back(&v);
    }
    return out;
}

}  // namespace tako
