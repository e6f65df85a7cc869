#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/Sound.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace tako {

// The scene's sounds (scene object "AudioManager"): one audio source per configured sound, music and effects
// muted as groups by the saved switches BgmOn and SfxOn, and a short list of effects played in the last
// maxLife seconds that keeps one effect from stacking on itself.
//
// One manager per scene. Instance() is the live one: a second manager while it lives removes itself, and the
// static is cleared when its manager goes, so after a scene change it is the new scene's.
class AudioManager : public Component {
    TAKO_COMPONENT(AudioManager, Component)

public:
    using SoundPtr = std::shared_ptr<Sound>;

    // Configured.
    std::vector<Sound> EditorSounds;
    std::vector<std::string> AudioTags;  // not read
    float maxLife = 0.2f;

    static AudioManager* Instance() { return _instance.Get(); }

    // The sounds with their sources, in the order of EditorSounds; other components address them by index.
    const std::vector<SoundPtr>& allSounds() const { return _allSounds; }
    // The sound at that index, or null when there is none: then one error (per manager and index) names the
    // component that asked.
    SoundPtr SoundAt(int index, const Component& user);
    const std::vector<SoundPtr>& recentlyPlayed() const { return _recentlyPlayed; }
    const std::vector<float>& recentlyPlayedLife() const { return _recentlyPlayedLife; }

    // A new audio source on the manager's object with the clip, volume, pitch and loop of `s`, and a new sound
    // on it, appended to allSounds.
    SoundPtr CreateSound(const Sound& s);
    // An effect that does not loop plays as a one-shot unless it was played within maxLife; music, and
    // looping effects, start their source. A sound without a clip stays silent.
    void Play(const SoundPtr& s);
    // Mutes or unmutes every sound of that type; for music also the level music. Another value logs
    // "WRONG SOUND TYPE".
    void Mute(Sound::Type type);
    void Unmute(Sound::Type type);
    bool IsMuted(Sound::Type type) const { return type == Sound::Type::BGM ? _musicMuted : _effectsMuted; }
    // Music sources that are not muted get their original volume back (the manager's and the level music's).
    void TurnOnBGM();
    // Fades the manager's music and the level music to silence over `duration` seconds and stops them; at
    // once when the saved BgmOn is off.
    void FadeOutBGM(float duration);
    // The first sound whose clip has that name, or null.
    SoundPtr FindSound(std::string_view clipName) const;

    static void Fields(FieldList<AudioManager>& f);

    void Created() override;
    void FixedStep() override;
    void Destroyed() override;

private:
    void ApplySavedSwitches();
    void SetMuted(Sound::Type type, bool muted);
    Routine FadeOutRoutine(float duration);

    static Ref<AudioManager> _instance;

    std::vector<SoundPtr> _allSounds;
    std::vector<SoundPtr> _recentlyPlayed;  // newest first
    std::vector<float> _recentlyPlayedLife;
    std::vector<int> _reportedIndices;
    bool _musicMuted = false;
    bool _effectsMuted = false;
};

// The saved switch of a group ("BgmOn", "SfxOn" of the progress record); true when the record or key is
// missing.
bool SavedSoundSwitch(Sound::Type type);

}  // namespace tako
