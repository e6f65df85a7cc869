// The audio phase of a level, per frame, with 64 and 256 sources: the audio manager's sounds (effects played
// through the list that keeps them from repeating, aged on physics steps), the level music cross-faded by a
// turning view, and the platform's sources handing their changes to the device.
#include <benchmark/benchmark.h>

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
#include "platform/core/SceneObject.h"
#include "platform/math/Quat.h"
#include "player/Slider.h"
#include "save/GameRecords.h"
#include "startup/InitializeGame.h"
#include "save/PersistentDataManager.h"

namespace tako {
namespace {

// Hands the level music its view, and nothing else of a level.
class ViewOnlyLevelManager : public GameLevelManager {
    TAKO_COMPONENT(ViewOnlyLevelManager, GameLevelManager)

public:
    void Created() override {}
    void Start() override {}
};

void BM_LevelAudioFrame(benchmark::State& state) {
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterSoundTypes();
    Engine::Instance().Reset();
    Ostrel::SceneManagement::PersistentDataManager::Instance().IsSaveToCloud = false;
    GameRecords::InitializeLocalRecords(InitializeGame::GetSystemLangugage(), 1);
    AudioSystem::Instance().SetBackend(nullptr);
    const std::unique_ptr<AudioClip> inside = AudioClip::Make("inside", 80.0);
    const std::unique_ptr<AudioClip> outside = AudioClip::Make("outside", 80.0);
    std::vector<std::unique_ptr<AudioClip>> effects;

    SceneObject& input = SceneObject::Create("InputManager");
    SceneObject& view = SceneObject::Create("Slider", &input);
    view.SetActive(false);
    Slider& slider = view.AddComponent<Slider>();
    SceneObject::Create("GameLevelManager").AddComponent<ViewOnlyLevelManager>().SetSlider(&slider);

    // The level music's two sources are among the count.
    const int sources = static_cast<int>(state.range(0));
    SceneObject& holder = SceneObject::Create("AudioManager");
    holder.SetActive(false);
    AudioManager& manager = holder.AddComponent<AudioManager>();
    for (AudioClip* clip : {inside.get(), outside.get()}) {
        Sound music;
        music.clip = clip;
        music.type = Sound::Type::BGM;
        music.loop = true;
        manager.EditorSounds.push_back(music);
    }
    for (int i = 0; i < sources - 4; ++i) {
        effects.push_back(AudioClip::Make("effect" + std::to_string(i), 0.3));
        Sound effect;
        effect.clip = effects.back().get();
        effect.loop = i % 2 == 0;  // half of them hum on (friends, lit cages), the others are one-offs
        manager.EditorSounds.push_back(effect);
    }
    SoundEvent& music = holder.AddComponent<SoundEvent>();
    music.actionType = SoundEvent::ActionType::PlaySliderBGM;
    music.soundListIndex = 0;
    music.soundListIndex2 = 1;
    holder.SetActive(true);
    const auto& sounds = manager.allSounds();
    for (const auto& s : sounds) {
        if (s->loop && !s->IsMusic()) manager.Play(s);
    }

    int frame = 0;
    for (auto _ : state) {
        // A busy level: the view turning all the time, an effect or two started every frame.
        slider.GetTransform().SetLocalRotation(Quat::Euler(0.0f, static_cast<float>(frame % 180) - 45.0f, 0.0f));
        manager.Play(sounds[2 + static_cast<std::size_t>(frame) % (sounds.size() - 2)]);
        manager.Play(sounds[2 + static_cast<std::size_t>(frame * 7) % (sounds.size() - 2)]);
        Engine::Instance().Frame(1.0 / 60.0);
        AudioSystem::Instance().Silent()->ClearLog();
        ++frame;
    }
    state.counters["voices"] = static_cast<double>(AudioSystem::Instance().PlayingSourceCount());
    Engine::Instance().Reset();
}
BENCHMARK(BM_LevelAudioFrame)->Arg(64)->Arg(256);

}  // namespace
}  // namespace tako
