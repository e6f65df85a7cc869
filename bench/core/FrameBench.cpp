// Cost of one engine frame (headless delta 1/60 s) over scenes of idle and updating components.

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"

namespace tako {
namespace {

// Overrides nothing, so its run gives the baseline that the other component types are compared
// with.
class Idle : public Component {
    TAKO_COMPONENT(Idle, Component)
};

class Spinner : public Component {
    TAKO_COMPONENT(Spinner, Component)
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

// Writes a different position in each update, so the transform really changes every frame.
class Mover : public Component {
    TAKO_COMPONENT(Mover, Component)
public:
    void Update() override {
        Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Vec3(0.001f, 0.0f, 0.0f));
    }
};

class Waiter : public Component {
    TAKO_COMPONENT(Waiter, Component)
public:
    int ticks = 0;
    void Start() override { StartRoutine(Loop()); }
    // Never finishes by itself. The co_await hands control back in each round; without it the loop
    // would spin forever inside one frame.
    Routine Loop() {
        while (true) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};

// Shared body of the frame benchmarks: count items, each with one T, side by side below a single
// root. T needs to be a component that AddComponent can create without arguments.
template <class T>
void RunFrames(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine& engine = Engine::Instance();
    engine.Reset();
    const int count = static_cast<int>(state.range(0));
    SceneObject& root = SceneObject::Create("Root");
    for (int i = 0; i < count; ++i) {
        SceneObject& o = SceneObject::Create("Item", &root);
        o.AddComponent<T>();
    }
    // For Waiter this untimed frame also gets the routines started, so the loop measures resuming
    // them.
    engine.Frame(1.0 / 60.0);  // start pass
    for (auto _ : state) {
        engine.Frame(1.0 / 60.0);
    }
    // Reported as a plain number; dividing the frame time by it gives the cost per component.
    state.counters["components"] = static_cast<double>(count);
    engine.Reset();
}

void BM_FrameIdleComponents(benchmark::State& state) { RunFrames<Idle>(state); }
void BM_FrameUpdateComponents(benchmark::State& state) { RunFrames<Spinner>(state); }
void BM_FrameMovingTransforms(benchmark::State& state) { RunFrames<Mover>(state); }
void BM_FrameWaitingRoutines(benchmark::State& state) { RunFrames<Waiter>(state); }

BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUpdateComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMovingTransforms)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CloneTree(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine& engine = Engine::Instance();
    engine.Reset();
    SceneObject& prefab = SceneObject::CreateTemplate("Prefab");
    // With the root this makes a tree of 11 objects, ten of them carrying a Spinner.
    for (int i = 0; i < 10; ++i) {
        SceneObject::Create("Part", &prefab).AddComponent<Spinner>();
    }
    for (auto _ : state) {
        Destroy(CloneObject(prefab));
        // The frame is timed too, so a result covers cloning, destroying and one engine frame.
        // Running it in each round keeps destroyed clones from gathering up.
        engine.Frame(1.0 / 60.0);
    }
    engine.Reset();
}
BENCHMARK(BM_CloneTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tako
