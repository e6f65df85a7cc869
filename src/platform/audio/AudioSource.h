#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/core/Component.h"

namespace tako {

// Plays its own clip and any number of overlapping one-shots through the audio device.
//
// State rules, the same with every device: playback time starts at 0 and advances in the audio phase of each
// later frame by the frame time times Pitch(); a non-looping clip ends when its time reaches its length, a
// looping one wraps. IsPlaying() is about the own clip only. Mute silences the output and nothing else. A
// source that is disabled, deactivated or destroyed stops at once; sources on objects that survive a scene
// load keep playing.
class AudioSource final : public Component {
    TAKO_COMPONENT(AudioSource, Component)
public:
    AudioSource() = default;
    ~AudioSource() override;

    AudioClip* Clip() const { return _clip.Get(); }
    // A new clip stops the own clip if it was playing (one-shots go on).
    void SetClip(AudioClip* clip);
    float Volume() const { return _volume; }
    // Clamped to [0, 1] (NaN reads as 0).
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    // The playback rate; at 0 or below the time stands still.
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    // Also applies to the own clip while it plays.
    void SetLoop(bool loop);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    // Music or effects: the device may stream music; logs and the runner's trace name the group. A change
    // applies to the next start.
    AudioGroup Group() const { return _group; }
    void SetGroup(AudioGroup group) { _group = group; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    // Starts the own clip from its beginning, restarting it if it plays. Without a clip, or on a source that
    // is disabled or not active in hierarchy, nothing plays (platform warning).
    void Play();
    // A non-looping play of `clip` at Volume() × volumeScale, alongside everything else on the source.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Stops the own clip and every one-shot.
    void Stop();
    // True while the own clip plays; one-shots do not count.
    bool IsPlaying() const { return _main.clip != nullptr; }
    // Seconds into the own clip (0 when it does not play).
    float Time() const { return IsPlaying() ? _main.time : 0.0f; }
    // One-shots still playing.
    int OneShotCount() const { return static_cast<int>(_oneShots.size()); }
    // The object's path from its root ("AudioManager", "Level/Friend/Sound"), as the device log shows it.
    std::string Path() const;

    static void Fields(FieldList<AudioSource>& f);

    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;

private:
    friend class AudioSystem;

    struct Playback {
        const AudioClip* clip = nullptr;
        float scale = 1.0f;
        float time = 0.0f;
        VoiceId voice = kNoVoice;
        int firstFrame = 0;  // the first frame whose audio phase advances it
    };

    bool CanPlay(const char* what) const;
    Playback StartVoice(const AudioClip& clip, bool oneShot, float scale);
    VoiceStart MakeStart(const Playback& p, bool oneShot) const;
    float VoiceVolume(const Playback& p) const;
    bool HasPlayback() const { return IsPlaying() || !_oneShots.empty(); }
    // Ends every playback with `reason`.
    void StopAll(VoiceEnd reason);
    void StopMain(VoiceEnd reason);
    void Changed();
    // The audio phase: advance, end finished clips, hand changed settings to the device.
    void Tick(float seconds, int frame, IAudioBackend& backend);
    // Restarts the voices on another device at their current times.
    void MoveVoices(IAudioBackend& from, IAudioBackend& to);

    AssetRef<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    AudioGroup _group = AudioGroup::Effects;

    Playback _main;  // clip is null when the own clip does not play
    std::vector<Playback> _oneShots;
    bool _dirty = false;   // settings changed since the last audio phase
    bool _listed = false;  // in the audio system's list
};

}  // namespace tako
