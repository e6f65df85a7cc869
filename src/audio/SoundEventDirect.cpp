/*
 * Turns configured pairs of event kind and sound index into playable sounds. Start copies the
 * kinds and resolves the indices through the AudioManager into _sounds, which runs parallel to
 * _eventTypes; the play, stop and query calls then walk both lists with one index. Before Start
 * both lists are empty, so those calls find nothing.
 */
#include "audio/SoundEventDirect.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/SoundUser.h"
#include "platform/io/Log.h"

namespace tako {

namespace {

// A name's position must equal the numeric value of its EventType, because PlaySoundNamed casts
// the position back: "Sound1" stands at 5 and becomes EventType::Sound1.
const std::vector<std::string>& EventNames() {
    static const std::vector<std::string> names = {"NONE",   "FriendAppear", "FriendActivate", "FriendHide", "ObstacleInvalid",
                                                   "Sound1", "Sound2",       "Sound3",         "Sound4"};
    return names;
}

}  // namespace

void SoundEventDirect::Fields(FieldList<SoundEventDirect>& f) {
    f.Add("EditorSize", &SoundEventDirect::EditorSize)
        .Enum("EditorEventTypes", &SoundEventDirect::EditorEventTypes, EventNames())
        .Add("EditorSoundIndexes", &SoundEventDirect::EditorSoundIndexes)
        .Add("Comments", &SoundEventDirect::Comments);
}

void SoundEventDirect::Start() {
    AudioManager* manager = AudioManager::Instance();
    _audioManager = manager;
    _eventTypes = EditorEventTypes;
    // The loop below appends, so leftovers would shift the sounds against their kinds.
    _sounds.clear();
    if (manager == nullptr && !_eventTypes.empty()) {
        Log::Error("SoundEventDirect on \"" + SoundUser(*this) + "\": the scene has no AudioManager; it stays silent");
    }
    if (EditorSoundIndexes.size() != _eventTypes.size()) {
        Log::Error("SoundEventDirect on \"" + SoundUser(*this) + "\": " + std::to_string(_eventTypes.size()) +
                   " event kinds but " + std::to_string(EditorSoundIndexes.size()) + " sound indices; the kinds without one stay silent");
    }
    for (std::size_t i = 0; i < _eventTypes.size(); ++i) {
        // A missing manager or index still stores a null, which keeps both lists the same length.
        // With 3 kinds and 2 indices the third entry is null and is skipped when played.
        const bool known = manager != nullptr && i < EditorSoundIndexes.size();
        _sounds.push_back(known ? manager->SoundAt(EditorSoundIndexes[i], *this) : nullptr);
    }
    StartRoutine(QuietTime());
}

Routine SoundEventDirect::QuietTime() {
    co_await WaitSeconds{kQuietSeconds};
    _canPlay = true;
}

void SoundEventDirect::PlaySound(EventType eventType) {
    AudioManager* manager = _audioManager.Get();
    if (manager == nullptr) return;
    for (std::size_t i = 0; i < _eventTypes.size(); ++i) {
        if (_eventTypes[i] != eventType) continue;
        const std::shared_ptr<Sound>& sound = _sounds[i];
        if (sound == nullptr) continue;
        // Returns rather than continues, so an early effect also holds back the entries after it,
        // while music listed before it has already started.
        if (sound->type == Sound::Type::SFX && !_canPlay) return;
        manager->Play(sound);
    }
}

void SoundEventDirect::PlaySoundNamed(std::string_view eventName) {
    const auto& names = EventNames();
    const auto it = std::find(names.begin(), names.end(), eventName);
    if (it == names.end()) {
        // The flag belongs to the component, not to the name: after one unknown name a different
        // one is not logged either.
        if (!_reportedName) {
            _reportedName = true;
            Log::Error("SoundEventDirect on \"" + SoundUser(*this) + "\": no sound event kind \"" + std::string(eventName) + "\"");
        }
        return;
    }
    PlaySound(static_cast<EventType>(it - names.begin()));
}

void SoundEventDirect::StopSound(EventType eventType) {
    for (std::size_t i = 0; i < _eventTypes.size(); ++i) {
        if (_eventTypes[i] != eventType || _sounds[i] == nullptr) continue;
        if (AudioSource* source = _sounds[i]->source.Get()) source->Stop();
    }
}

int SoundEventDirect::IsPlayingSound(EventType eventType) const {
    for (std::size_t i = 0; i < _eventTypes.size(); ++i) {
        // The first entry of the kind decides, even when it has no sound and a later entry is
        // playing.
        if (_eventTypes[i] == eventType) return _sounds[i] != nullptr && _sounds[i]->IsPlaying() ? 1 : 0;
    }
    return -1;
}

}  // namespace tako
