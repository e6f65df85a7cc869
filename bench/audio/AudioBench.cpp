// A frame with a level's worth of sources: looping music, effects and one-shots starting and ending. The scene
// holds nothing else, so the time is the audio phase plus the empty frame around it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace tako {
namespace {

void BM_AudioPhase(benchmark::State& state) {
    RegisterCoreTypes();
    RegisterAudioTypes();
    Engine::Instance().Reset();
    AudioSystem& system = AudioSystem::Instance();
    system.SetBackend(nullptr);
    const std::unique_ptr<AudioClip> loop = AudioClip::Make("loop", 20.0);
    const std::unique_ptr<AudioClip> blip = AudioClip::Make("blip", 0.2);
    std::vector<AudioSource*> sources;
    SceneObject& manager = SceneObject::Create("AudioManager");
    for (int i = 0; i < state.range(0); ++i) {
        AudioSource& s = manager.AddComponent<AudioSource>();
        s.SetClip(loop.get());
        s.SetLoop(true);
        s.Play();
        sources.push_back(&s);
    }
    int frame = 0;
    for (auto _ : state) {
        // A fade on every source and a one-shot every few frames, as in a busy level.
        for (AudioSource* s : sources) s->SetVolume(0.5f + 0.25f * static_cast<float>(frame % 2));
        if (frame % 4 == 0) sources[static_cast<std::size_t>(frame) % sources.size()]->PlayOneShot(blip.get());
        Engine::Instance().Frame(1.0 / 60.0);  // the frame counter moves, so clips advance and end
        system.Silent()->ClearLog();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Instance().Reset();
}
BENCHMARK(BM_AudioPhase)->Arg(8)->Arg(64)->Arg(256);

}  // namespace
}  // namespace tako
