/*
 * Keeps the playback state of one source, the own clip in _main and overlapping one-shots in
 * _oneShots, and mirrors it to the device as voices. Play() and PlayOneShot() pass CanPlay() and
 * then StartVoice(), which also lists the source with the audio system. Setters change the fields
 * at once but mark them dirty, and the next Tick() hands them to the voices. Ends are decided from
 * the times kept here, so a device that answers kNoVoice does not alter them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/PlaybackClock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"

namespace tako {

namespace {

float Clamp01OrZero(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

}  // namespace

// Exists() is asked first because at exit the system can be gone before the last source is.
AudioSource::~AudioSource() {
    // Objects freed without hooks (engine reset, exit) must not leave voices or a listing behind.
    if (AudioSystem::Exists() && (_listed || HasPlayback())) StopAll(VoiceEnd::Destroyed);
}

void AudioSource::Fields(FieldList<AudioSource>& f) {
    // Properties go through their setters, so a loaded volume is clamped and a new clip stops the
    // old one; playOnAwake and group are written straight to their fields.
    f.Property("clip", [](const AudioSource& s) { return s._clip; },
               [](AudioSource& s, AssetRef<AudioClip> clip) { s.SetClip(clip.Get()); })
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Property("mute", &AudioSource::Mute, &AudioSource::SetMute)
        .Add("playOnAwake", &AudioSource::_playOnAwake)
        .Enum("group", &AudioSource::_group, {"Effects", "Music"});
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip.Get()) return;
    if (IsPlaying()) StopMain(VoiceEnd::Stopped);
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    const float clamped = Clamp01OrZero(volume);
    if (clamped == _volume) return;
    _volume = clamped;
    Changed();
}

void AudioSource::SetPitch(float pitch) {
    if (pitch == _pitch) return;
    _pitch = pitch;
    Changed();
}

void AudioSource::SetLoop(bool loop) {
    if (loop == _loop) return;
    _loop = loop;
    Changed();
}

void AudioSource::SetMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    Changed();
}

// Without a playback there is nothing to update, since the next start reads the current fields in
// MakeStart(). Several changes before a Tick() reach the device as one batch.
void AudioSource::Changed() { _dirty = HasPlayback(); }

std::string AudioSource::Path() const {
    std::string path = Owner().Name();
    for (const SceneObject* o = Owner().Parent(); o != nullptr; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsDestroyed()) return false;
    if (!IsEnabled() || !Owner().ActiveInHierarchy()) {
        Log::PlatformWarning(std::string("AudioSource.") + what + ": \"" + Path() + "\" is disabled or inactive");
        return false;
    }
    return true;
}

// The product is clamped, not the scale: volume 0.4 at scale 2 gives 0.8, while 0.8 at scale 2
// gives 1.
float AudioSource::VoiceVolume(const Playback& p) const { return Clamp01OrZero(_volume * p.scale); }

VoiceStart AudioSource::MakeStart(const Playback& p, bool oneShot) const {
    VoiceStart start;
    start.clip = p.clip;
    start.volume = VoiceVolume(p);
    start.pitch = _pitch;
    start.loop = !oneShot && _loop;
    start.muted = _mute;
    start.oneShot = oneShot;
    start.group = _group;
    start.startTime = p.time;
    start.source = Path();
    return start;
}

AudioSource::Playback AudioSource::StartVoice(const AudioClip& clip, bool oneShot, float scale) {
    AudioSystem& system = AudioSystem::Instance();
    Playback p;
    p.clip = &clip;
    p.scale = scale;
    // A sound started in frame 10 is first advanced in frame 11, so it stays at time 0 through the
    // audio phase of its own frame.
    p.firstFrame = Time::FrameCount() + 1;
    // MakeStart() reads clip, scale and time from `p`, so they must be set before this. A kNoVoice
    // result is kept, and the playback still runs its time and ends.
    p.voice = system.Backend().Start(MakeStart(p, oneShot));
    if (!_listed) {
        system.Add(*this);
        _listed = true;
    }
    return p;
}

void AudioSource::Play() {
    if (_clip == nullptr) {
        if (!IsDestroyed()) Log::PlatformWarning("AudioSource.Play: \"" + Path() + "\" has no clip");
        return;
    }
    if (!CanPlay("Play")) return;
    if (IsPlaying()) StopMain(VoiceEnd::Stopped);
    _main = StartVoice(*_clip, false, 1.0f);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (clip == nullptr) {
        if (!IsDestroyed()) Log::PlatformWarning("AudioSource.PlayOneShot: no clip given on \"" + Path() + "\"");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    _oneShots.push_back(StartVoice(*clip, true, volumeScale > 0.0f ? volumeScale : 0.0f));
}

void AudioSource::Stop() { StopAll(VoiceEnd::Stopped); }

void AudioSource::StopMain(VoiceEnd reason) {
    if (_main.voice != kNoVoice && AudioSystem::Exists()) AudioSystem::Instance().Backend().Stop(_main.voice, reason);
    _main = Playback{};
}

void AudioSource::StopAll(VoiceEnd reason) {
    if (IsPlaying()) StopMain(reason);
    // The one-shots are taken out before the device is called, so HasPlayback() is already false
    // while their voices stop. The clear() gives the moved-from vector a defined, empty state.
    const std::vector<Playback> oneShots = std::move(_oneShots);
    _oneShots.clear();
    if (AudioSystem::Exists()) {
        AudioSystem& system = AudioSystem::Instance();
        for (const Playback& p : oneShots) {
            if (p.voice != kNoVoice) system.Backend().Stop(p.voice, reason);
        }
        if (_listed) system.Remove(*this);
    }
    _listed = false;
    _dirty = false;
}

void AudioSource::Enabled() {
    // The clip is tested here so that a source without one enables quietly instead of drawing the
    // warning in Play().
    if (_playOnAwake && _clip != nullptr) Play();
}

// Destroy disables first; the device hears which of the two it is.
void AudioSource::Disabled() { StopAll(IsDestroyed() ? VoiceEnd::Destroyed : VoiceEnd::Stopped); }

void AudioSource::Destroyed() { StopAll(VoiceEnd::Destroyed); }

void AudioSource::Tick(float seconds, int frame, IAudioBackend& backend) {
    // Settings go out before the times advance, so a voice that ends in this phase still receives
    // them first. One-shots are passed loop = false whatever _loop says.
    if (_dirty) {
        _dirty = false;
        auto apply = [&](const Playback& p, bool loop) {
            if (p.voice == kNoVoice) return;
            backend.SetVolume(p.voice, VoiceVolume(p));
            backend.SetMuted(p.voice, _mute);
            backend.SetPitch(p.voice, _pitch);
            backend.SetLoop(p.voice, loop);
        };
        if (IsPlaying()) apply(_main, _loop);
        for (const Playback& p : _oneShots) apply(p, false);
    }
    auto advance = [&](Playback& p, bool loop) {
        if (frame < p.firstFrame) return false;
        return AdvancePlayback(p.time, seconds, _pitch, p.clip->Length(), loop);
    };
    if (IsPlaying() && advance(_main, _loop)) StopMain(VoiceEnd::Ended);
    // Erasing shifts the next one-shot into slot i, so the index moves on only when nothing was
    // removed.
    for (std::size_t i = 0; i < _oneShots.size();) {
        if (advance(_oneShots[i], false)) {
            if (_oneShots[i].voice != kNoVoice) backend.Stop(_oneShots[i].voice, VoiceEnd::Ended);
            _oneShots.erase(_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void AudioSource::MoveVoices(IAudioBackend& from, IAudioBackend& to) {
    auto move = [&](Playback& p, bool oneShot) {
        if (p.voice != kNoVoice) from.Stop(p.voice, VoiceEnd::Stopped);
        p.voice = to.Start(MakeStart(p, oneShot));
    };
    if (IsPlaying()) move(_main, false);
    for (Playback& p : _oneShots) move(p, true);
}

}  // namespace tako
