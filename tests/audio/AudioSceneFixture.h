#pragma once

// Scenes with the game's sound components on the silent device: the audio manager and the sound events as a
// level scene has them, the saved switches, scene changes, and what the device heard.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundEvent.h"
#include "audio/SoundEvent_PlaySliderBGM.h"
#include "audio/SoundTypes.h"
#include "level/GameLevelManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "player/Slider.h"
#include "save/GameRecords.h"
#include "startup/InitializeGame.h"
#include "save/PersistentDataManager.h"

namespace tako::test {

// A level manager that only hands out its slider: the level music finds the view through it.
class SliderOnlyLevelManager : public GameLevelManager {
    TAKO_COMPONENT(SliderOnlyLevelManager, GameLevelManager)

public:
    void Created() override {}
    void Start() override {}
};

class AudioSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        ExecutionOrder::Clear();
        RegisterCoreTypes();
        RegisterAudioTypes();
        RegisterSoundTypes();
        Ostrel::SceneManagement::RegisterSaveTypes();
        AudioSystem::Instance().SetBackend(nullptr);
        for (const char* name : {"inside", "outside", "menu"}) _clips.push_back(AudioClip::Make(name, 10.0));
        for (const char* name : {"swap", "tap", "pipe"}) _clips.push_back(AudioClip::Make(name, 0.1));
    }
    void TearDown() override {
        Engine::Instance().Reset();
        for (const std::string& name : _scenes) Scenes::Unregister(name);
        Scenes::SetBuildList({});
        Log::SetConsoleEnabled(true);
    }

    AudioClip* Clip(const std::string& name) const {
        for (const auto& c : _clips) {
            if (c->Name() == name) return c.get();
        }
        throw std::logic_error("no clip " + name);
    }
    static Sound Music(AudioClip* clip) {
        Sound s;
        s.name = clip->Name();
        s.clip = clip;
        s.type = Sound::Type::BGM;
        s.volume = 0.8f;
        s.loop = true;
        return s;
    }
    static Sound Effect(AudioClip* clip) {
        Sound s;
        s.name = clip->Name();
        s.clip = clip;
        s.type = Sound::Type::SFX;
        return s;
    }
    // The sounds of a level: 0 inside, 1 outside, 2 swap, 3 tap, 4 pipe.
    std::vector<Sound> LevelSounds() const {
        return {Music(Clip("inside")), Music(Clip("outside")), Effect(Clip("swap")), Effect(Clip("tap")), Effect(Clip("pipe"))};
    }

    // The saved progress of a fresh game, with the two switches.
    static void SaveSwitches(bool bgmOn, bool sfxOn) {
        Ostrel::SceneManagement::PersistentDataManager::Instance().IsSaveToCloud = false;
        GameRecords::InitializeLocalRecords(InitializeGame::GetSystemLangugage(), 1);
        auto& progress = *GameRecords::PersistentGameData();
        progress.BooleanDictionary.Set("BgmOn", bgmOn);
        progress.BooleanDictionary.Set("SfxOn", sfxOn);
    }

    // An "AudioManager" object with these sounds; `more` adds components before it is created.
    static AudioManager& MakeManager(std::vector<Sound> sounds, const std::function<void(SceneObject&)>& more = {}) {
        SceneObject& holder = SceneObject::Create("AudioManager");
        holder.SetActive(false);
        AudioManager& manager = holder.AddComponent<AudioManager>();
        manager.EditorSounds = std::move(sounds);
        if (more) more(holder);
        holder.SetActive(true);
        return manager;
    }
    // A sound event configured before it is created (as a scene file has it).
    static SoundEvent& AddEvent(SceneObject& object, const std::function<void(SoundEvent&)>& configure) {
        const bool active = object.ActiveSelf();
        object.SetActive(false);
        SoundEvent& event = object.AddComponent<SoundEvent>();
        configure(event);
        object.SetActive(active);
        return event;
    }
    // The level's view: a slider at `angle` reached through "GameLevelManager".
    static Slider& MakeView(float angle) {
        SceneObject& input = SceneObject::Create("InputManager");
        SceneObject& holder = SceneObject::Create("Slider", &input);
        holder.SetActive(false);  // its own hooks need a whole level; the music only reads its turn
        Slider& slider = holder.AddComponent<Slider>();
        Turn(slider, angle);
        SceneObject::Create("GameLevelManager").AddComponent<SliderOnlyLevelManager>().SetSlider(&slider);
        return slider;
    }
    static void Turn(Slider& slider, float angle) { slider.GetTransform().SetLocalRotation(Quat::Euler(0.0f, angle, 0.0f)); }
    // The level music as a level scene sets it up: inside 0, outside 1, surviving the scene.
    static void AddLevelMusic(SceneObject& manager, bool continues = true) {
        AddEvent(manager, [continues](SoundEvent& e) {
            e.actionType = SoundEvent::ActionType::PlaySliderBGM;
            e.soundListIndex = 0;
            e.soundListIndex2 = 1;
            e.BGMcontinue = continues;
        });
    }

    // Scenes built in code, the first one booted.
    void AddScene(const std::string& name, Scenes::Builder builder) {
        _scenes.push_back(name);
        Scenes::Register(name, std::move(builder));
    }
    static void Boot(const std::vector<std::string>& scenes) {
        Scenes::SetBuildList(scenes);
        ASSERT_TRUE(Engine::Instance().Boot(scenes.front()));
    }
    static void Load(const std::string& name) {
        Scenes::Load(name);
        for (int i = 0; i < 10 && Scenes::Active().Name != name; ++i) Frames(1);
        ASSERT_EQ(Scenes::Active().Name, name);
    }

    static void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) Engine::Instance().Frame(dt);
    }
    static SilentAudioBackend& Device() { return *AudioSystem::Instance().Silent(); }
    // How often the device started that clip.
    static int Starts(const std::string& clip) {
        int n = 0;
        for (const AudioLogEntry& e : Device().Log()) {
            n += (e.event == AudioEvent::Play || e.event == AudioEvent::OneShot) && e.clip == clip ? 1 : 0;
        }
        return n;
    }
    // The device's voice of that clip (the first still playing), or null.
    static const SilentAudioBackend::Voice* VoiceOf(const std::string& clip) {
        for (const SilentAudioBackend::Voice* v : Device().Voices()) {
            if (v->clip == clip) return v;
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<AudioClip>> _clips;
    std::vector<std::string> _scenes;
};

}  // namespace tako::test
