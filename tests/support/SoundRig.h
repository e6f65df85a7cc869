#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundEventDirect.h"
#include "audio/SoundEvent_PlaySound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/SceneObject.h"

namespace tako::testing {

// A scene's "AudioManager" with one sound per name (clips made in code, named so, 0.1 s; effects unless
// listed as music), and what a fresh silent device heard of them.
class SoundRig {
public:
    explicit SoundRig(const std::vector<std::string>& effects, const std::vector<std::string>& music = {}) {
        AudioSystem::Instance().SetBackend(nullptr);
        SceneObject& holder = SceneObject::Create("AudioManager");
        holder.SetActive(false);
        _manager = &holder.AddComponent<AudioManager>();
        auto add = [&](const std::string& name, Sound::Type type) {
            _clips.push_back(AudioClip::Make(name, type == Sound::Type::BGM ? 10.0 : 0.1));
            Sound s;
            s.name = name;
            s.clip = _clips.back().get();
            s.type = type;
            s.loop = type == Sound::Type::BGM;
            _manager->EditorSounds.push_back(s);
        };
        for (const std::string& name : effects) add(name, Sound::Type::SFX);
        for (const std::string& name : music) add(name, Sound::Type::BGM);
        holder.SetActive(true);
    }

    AudioManager& Manager() const { return *_manager; }
    int IndexOf(const std::string& name) const {
        for (std::size_t i = 0; i < _manager->EditorSounds.size(); ++i) {
            if (_manager->EditorSounds[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    // A player of the named sound for that event on `object`.
    SoundEvent_PlaySound& AddPlayer(SceneObject& object, SoundEvent::EventType event, const std::string& sound) const {
        SoundEvent_PlaySound& player = object.AddComponent<SoundEvent_PlaySound>();
        player.SetUp(*_manager, event, _manager->allSounds().at(static_cast<std::size_t>(IndexOf(sound))));
        return player;
    }
    // A direct sound component on `object` with (kind, sound name) entries; it starts at the next start pass.
    SoundEventDirect& AddDirect(SceneObject& object,
                                const std::vector<std::pair<SoundEventDirect::EventType, std::string>>& entries) const {
        SoundEventDirect& direct = object.AddComponent<SoundEventDirect>();
        for (const auto& [kind, name] : entries) {
            direct.EditorEventTypes.push_back(kind);
            direct.EditorSoundIndexes.push_back(IndexOf(name));
        }
        direct.EditorSize = static_cast<int>(entries.size());
        return direct;
    }

    // How often the device started that clip (a play or a one-shot).
    static int Starts(const std::string& clip) {
        int starts = 0;
        for (const AudioLogEntry& e : AudioSystem::Instance().Silent()->Log()) {
            if ((e.event == AudioEvent::Play || e.event == AudioEvent::OneShot) && e.clip == clip) ++starts;
        }
        return starts;
    }

private:
    AudioManager* _manager = nullptr;
    std::vector<std::unique_ptr<AudioClip>> _clips;
};

}  // namespace tako::testing
