// The animator and timeline phases at level scale: a level has a few hundred node markers, each with an
// animator, most of them idle in a looping state; a handful play clips with curves and events.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/Curve.h"
#include "platform/anim/TimelinePlayback.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace tako {
namespace {

// One controller for both animator benchmarks. Two transitions flip between Hidden and Idle on
// isNodeVisible, one leads from "*" to Select on the isSelected trigger, and Select falls back to
// Idle at exit time 1.0 with no condition. Idle is the clip that costs work, with three curves to
// sample, two of them hermite. Select has a length but no curves.
const char* const kMarker = R"({
  "parameters": [
    {"name": "isNodeActive", "kind": "bool"}, {"name": "isNodeVisible", "kind": "bool"},
    {"name": "isNodeStatic", "kind": "bool"}, {"name": "isSelected", "kind": "trigger"}
  ],
  "clips": [
    {"name": "Idle", "length": 1.0, "curves": [
      {"property": "localScale.x", "interpolation": "hermite", "keys": [[0, 1], [0.5, 1.1], [1, 1]]},
      {"property": "localScale.z", "interpolation": "hermite", "keys": [[0, 1], [0.5, 1.1], [1, 1]]},
      {"property": "localPosition.y", "keys": [[0, 0], [0.5, 0.2], [1, 0]]}]},
    {"name": "Select", "length": 0.3}
  ],
  "states": [
    {"name": "Hidden"}, {"name": "Idle", "clip": "Idle", "loop": true}, {"name": "Select", "clip": "Select"}
  ],
  "transitions": [
    {"from": "*", "to": "Select", "conditions": [{"parameter": "isSelected"}]},
    {"from": "Hidden", "to": "Idle", "conditions": [{"parameter": "isNodeVisible", "mode": "true"}]},
    {"from": "Idle", "to": "Hidden", "conditions": [{"parameter": "isNodeVisible", "mode": "false"}]},
    {"from": "Select", "to": "Idle", "exitTime": 1.0}
  ]
})";

void BM_AnimatorPhase(benchmark::State& state) {
    // Types are registered before the scene objects below get their components.
    RegisterCoreTypes();
    RegisterAnimTypes();
    Engine::Instance().Reset();
    // Parsed once outside the timed loop and shared by all the animators, so the JSON cost stays
    // out of the result.
    auto controller = AnimatorController::Parse(kMarker, "bench/Marker");
    const int count = static_cast<int>(state.range(0));
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = SceneObject::Create("Marker" + std::to_string(i));
        Animator& a = o.AddComponent<Animator>();
        a.SetController(controller);
        a.SetBool("isNodeVisible", i % 4 != 0);  // a quarter stay hidden
        animators.push_back(&a);
    }
    AnimatorSystem& system = AnimatorSystem::Instance();
    // An untimed first pass lets the animators act on the flag just set, so the loop below
    // measures the settled state.
    system.Run(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        // One selection per frame, as a tap would cause.
        animators[static_cast<std::size_t>(frame++ % count)]->SetTrigger("isSelected");
        // The trigger goes round the markers. Select lasts 0.3 s, or 18 steps of 1/60 s, so about
        // 18 markers are in it at a time, with 100 markers as with 500.
        system.Run(1.0f / 60.0f);
    }
    // Counts one item per animator and pass, which makes the rates of the two sizes comparable.
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Instance().Reset();
}
BENCHMARK(BM_AnimatorPhase)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The state machine alone, with no scene object or animator around it. No trigger is set, so the
// steps stay in the looping Idle state once Hidden is left.
void BM_StateMachineStep(benchmark::State& state) {
    AnimatorStateMachine machine(AnimatorController::Parse(kMarker, "bench/Marker"));
    machine.SetBool("isNodeVisible", true);
    std::vector<const AnimationEvent*> events;
    for (auto _ : state) {
        // Clearing keeps the capacity, so the steps reuse one buffer.
        events.clear();
        machine.Step(1.0f / 60.0f, events);
        benchmark::DoNotOptimize(events.data());
    }
}
BENCHMARK(BM_StateMachineStep);

void BM_CurveEvaluate(benchmark::State& state) {
    std::vector<Keyframe> keys;
    // Keys sit at times 0 to 15 with values cycling 0, 1, 2; key 4 has value 1.
    for (int i = 0; i < 16; ++i) keys.push_back({static_cast<float>(i), static_cast<float>(i % 3), 0.5f, -0.5f});
    const Curve curve(keys);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t += 0.013f;
        // Wraps before the next call, so samples stay within the keys' range. A sweep takes about
        // 1,154 calls, some 77 between two neighbouring keys.
        if (t > 15.0f) t = 0.0f;
    }
}
BENCHMARK(BM_CurveEvaluate);

struct FlagBehaviour : ClipBehaviourOf<FlagBehaviour> {
    bool IsExecuted = false;
};
struct FlagAsset : ClipAssetOf<FlagBehaviour> {};
struct FlagMixer : MixerBehaviour {
    void ProcessFrame(const TrackBinding&, std::span<const MixerInput> inputs) override {
        for (const MixerInput& in : inputs) {
            // Inputs with no weight are skipped. The cast relies on FlagTrack pairing this mixer
            // with FlagAsset clips, whose behaviour is FlagBehaviour.
            if (in.Weight > 0.0f) in.As<FlagBehaviour>().IsExecuted = true;
        }
    }
};
struct FlagTrack : TrackOf<FlagAsset, FlagMixer> {};

// A cutscene-sized timeline: 8 tracks of 30 one-second clips, looping.
void BM_TimelineEvaluate(benchmark::State& state) {
    auto asset = std::make_shared<TimelineAsset>("bench");
    for (int t = 0; t < 8; ++t) {
        auto& track = asset->AddTrack<FlagTrack>();
        // Clips lie end to end, clip c covering c to c + 1 s, so a track is 30 s long and moves to
        // its next clip every 60 evaluations.
        for (int c = 0; c < 30; ++c) track.AddClip(c, 1.0, std::make_unique<FlagAsset>());
    }
    TimelinePlayback playback;
    playback.SetAsset(asset);
    // A pass takes 1,800 evaluations, far fewer than a benchmark may run, so playback has to loop
    // to keep having clips to process.
    playback.SetEndMode(TimelineEndMode::Loop);
    playback.Play();
    for (auto _ : state) {
        playback.Evaluate(1.0 / 60.0);
        benchmark::DoNotOptimize(playback.Time());
    }
}
BENCHMARK(BM_TimelineEvaluate);

}  // namespace
}  // namespace tako
