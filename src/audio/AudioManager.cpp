/*
 * Makes an AudioSource and a shared Sound for each entry of EditorSounds, then plays, mutes and
 * fades them. Created claims the instance, builds the sounds and only then applies the saved
 * switches, because muting reaches only sounds that already exist. Play notes one-shot effects in
 * two parallel lists, which FixedStep ages and trims. Muting music is passed on to the level
 * music, while fades and volume restores work on one joint list of the manager's music and the
 * level music's sounds.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "audio/SoundEvent_PlaySliderBGM.h"
#include "audio/SoundUser.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "save/PersistentDataManager.h"
#include "startup/LevelManager.h"

namespace tako {

using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::SavedData;

Ref<AudioManager> AudioManager::_instance;

namespace {

// The progress record of an existing store; asking the store's Instance() would make a store.
const SavedData* ProgressRecord() {
    const PersistentDataManager* store = FindFirstOfType<PersistentDataManager>(true);
    if (store == nullptr) return nullptr;
    const auto found = store->Data().find(LevelManager::PersistentGameDataId);
    return found != store->Data().end() ? found->second.get() : nullptr;
}

bool IsSoundType(Sound::Type type) { return type == Sound::Type::BGM || type == Sound::Type::SFX; }

}  // namespace

bool SavedSoundSwitch(Sound::Type type) {
    const SavedData* progress = ProgressRecord();
    // Any type other than BGM reads the effects switch.
    const char* key = type == Sound::Type::BGM ? "BgmOn" : "SfxOn";
    if (progress == nullptr || !progress->BooleanDictionary.ContainsKey(key)) return true;
    return progress->BooleanDictionary.Get(key);
}

void AudioManager::Fields(FieldList<AudioManager>& f) {
    f.Add("EditorSounds", &AudioManager::EditorSounds)
        .Add("AudioTags", &AudioManager::AudioTags)
        .Add("maxLife", &AudioManager::maxLife);
}

void AudioManager::Created() {
    // Tested before anything is built, so a surplus manager adds no sources and leaves the static
    // with the live one.
    if (AudioManager* live = Instance(); live != nullptr && live != this) {
        Log::Warning("AudioManager: \"" + SoundUser(*this) + "\" is a second audio manager and removes itself; \"" +
                     SoundUser(*live) + "\" plays the scene's sounds");
        Destroy(*this);
        return;
    }
    _instance = this;
    for (const Sound& s : EditorSounds) CreateSound(s);
    // Before anything can play (sound events play while the scene is being created), so that a switched-off
    // group is never heard.
    ApplySavedSwitches();
}

void AudioManager::Destroyed() {
    // The test keeps a surplus manager that removes itself from clearing the live one's entry.
    if (_instance.Get() == this) _instance = nullptr;
}

void AudioManager::ApplySavedSwitches() {
    if (ProgressRecord() == nullptr) {
        Log::Warning(LevelManager::MissingPersistentGameDataWarning);
        return;
    }
    // Only a switch that is off needs a call, as both groups start unmuted.
    if (!SavedSoundSwitch(Sound::Type::BGM)) Mute(Sound::Type::BGM);
    if (!SavedSoundSwitch(Sound::Type::SFX)) Mute(Sound::Type::SFX);
}

AudioManager::SoundPtr AudioManager::CreateSound(const Sound& s) {
    AudioSource& source = Owner().AddComponent<AudioSource>();
    // Sources are started by Play and must not sound merely because they were added.
    source.SetPlayOnAwake(false);
    source.SetGroup(s.IsMusic() ? AudioGroup::Music : AudioGroup::Effects);
    source.SetClip(s.clip.Get());
    source.SetVolume(s.volume);
    source.SetPitch(s.pitch);
    source.SetLoop(s.loop);
    // A copy, so run-time state stays out of EditorSounds. The source and mute state are set anew,
    // and originalVolume keeps the level that TurnOnBGM goes back to.
    auto sound = std::make_shared<Sound>(s);
    sound->source = &source;
    sound->isMuted = false;
    sound->originalVolume = s.volume;
    _allSounds.push_back(sound);
    return sound;
}

AudioManager::SoundPtr AudioManager::SoundAt(int index, const Component& user) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index >= 0 && static_cast<std::size_t>(index) < _allSounds.size()) return _allSounds[static_cast<std::size_t>(index)];
    // Each bad index is logged once, whichever component asks again. With three sounds, index 3 is
    // answered with "0 to 2".
    if (std::find(_reportedIndices.begin(), _reportedIndices.end(), index) == _reportedIndices.end()) {
        _reportedIndices.push_back(index);
        const std::string count = _allSounds.empty() ? std::string("none") : "0 to " + std::to_string(_allSounds.size() - 1);
        Log::Error(std::string(user.GetTypeInfo().Name()) + " on \"" + SoundUser(user) + "\" asks for sound " +
                   std::to_string(index) + " of the audio manager, which has " + count + "; it stays silent");
    }
    return nullptr;
}

void AudioManager::Play(const SoundPtr& s) {
    if (s == nullptr || !s->HasClip()) return;
    AudioSource* source = s->source.Get();
    if (source == nullptr) return;
    // Music and loops play as the source's own clip, which Stop can end and IsPlaying reports.
    // They skip the repeat check below.
    if (s->type != Sound::Type::SFX || s->loop) {
        source->Play();
        return;
    }
    // Compares the shared pointers, not the clips, so two configured sounds with the same clip do
    // not hold each other back.
    if (std::find(_recentlyPlayed.begin(), _recentlyPlayed.end(), s) != _recentlyPlayed.end()) return;
    source->PlayOneShot(s->clip.Get());
    // Both lists grow at the front together: index i means the same effect in each, and ages never
    // fall from front to back.
    _recentlyPlayed.insert(_recentlyPlayed.begin(), s);
    _recentlyPlayedLife.insert(_recentlyPlayedLife.begin(), 0.0f);
}

void AudioManager::FixedStep() {
    for (std::size_t i = 0; i < _recentlyPlayedLife.size(); ++i) {
        // With maxLife 0.2 and ages of 0.02, 0.1 and 0.22 after this step, the loop stops at index
        // 2 and both lists keep their first two entries.
        _recentlyPlayedLife[i] += Time::FixedDelta();
        if (_recentlyPlayedLife[i] <= maxLife) continue;
        // Newest first: this one and every older one have expired.
        _recentlyPlayed.resize(i);
        _recentlyPlayedLife.resize(i);
        break;
    }
}

void AudioManager::SetMuted(Sound::Type type, bool muted) {
    // Must come first, since the choice of flag below would take any unknown value for effects.
    if (!IsSoundType(type)) {
        Log::Error("WRONG SOUND TYPE");
        return;
    }
    (type == Sound::Type::BGM ? _musicMuted : _effectsMuted) = muted;
    for (const SoundPtr& s : _allSounds) {
        if (s->type != type) continue;
        s->isMuted = muted;
        if (AudioSource* source = s->source.Get()) source->SetMute(muted);
    }
    if (type != Sound::Type::BGM) return;
    // There may be no level music; the manager's own flag is set by then in either case.
    if (SoundEvent_PlaySliderBGM* music = SoundEvent_PlaySliderBGM::Instance()) {
        muted ? music->MuteBGM() : music->UnmuteBGM();
    }
}

void AudioManager::Mute(Sound::Type type) { SetMuted(type, true); }
void AudioManager::Unmute(Sound::Type type) { SetMuted(type, false); }

namespace {

// The manager's music and the level music's two tracks.
std::vector<AudioManager::SoundPtr> MusicSounds(const std::vector<AudioManager::SoundPtr>& all) {
    std::vector<AudioManager::SoundPtr> music;
    for (const AudioManager::SoundPtr& s : all) {
        if (s->IsMusic()) music.push_back(s);
    }
    if (const SoundEvent_PlaySliderBGM* level = SoundEvent_PlaySliderBGM::Instance()) {
        for (const AudioManager::SoundPtr& s : level->BgmSounds()) music.push_back(s);
    }
    return music;
}

}  // namespace

void AudioManager::TurnOnBGM() {
    for (const SoundPtr& s : MusicSounds(_allSounds)) {
        AudioSource* source = s->source.Get();
        // A muted source is left as it is. Only the volume changes here, so a source that was
        // stopped stays stopped.
        if (source != nullptr && !source->Mute()) source->SetVolume(s->originalVolume);
    }
}

void AudioManager::FadeOutBGM(float duration) { StartRoutine(FadeOutRoutine(duration)); }

Routine AudioManager::FadeOutRoutine(float duration) {
    // Collected once, for the whole fade. The shared pointers keep the sounds alive between
    // frames, but a source can go away meanwhile, hence the test at each use.
    const std::vector<SoundPtr> music = MusicSounds(_allSounds);
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, which also avoids dividing by zero. The saved
    // switch is read again every frame, so turning music off during a fade ends it at once.
    while (elapsed < duration && SavedSoundSwitch(Sound::Type::BGM)) {
        co_await EndOfFrame{};
        elapsed += Time::Delta();
        // With a duration of 2 and 0.5 seconds elapsed, left is 0.75 and a sound of volume 0.8 is
        // set to 0.6. The min keeps a last long frame from giving a negative volume.
        const float left = 1.0f - std::min(elapsed / duration, 1.0f);
        for (const SoundPtr& s : music) {
            if (AudioSource* source = s->source.Get()) source->SetVolume(s->volume * left);
        }
    }
    for (const SoundPtr& s : music) {
        if (AudioSource* source = s->source.Get()) {
            // The source stays at zero after the stop: Play does not raise it again, TurnOnBGM
            // does.
            source->SetVolume(0.0f);
            source->Stop();
        }
    }
}

AudioManager::SoundPtr AudioManager::FindSound(std::string_view clipName) const {
    for (const SoundPtr& s : _allSounds) {
        // HasClip is asked first because the clip is dereferenced for its name.
        if (s->HasClip() && s->clip->Name() == clipName) return s;
    }
    return nullptr;
}

}  // namespace tako
