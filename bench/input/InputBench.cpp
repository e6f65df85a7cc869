/*
 * Times Input::Snapshot, once with a full load of injected events and once with none. The input
 * state is static and shared by both, so each benchmark starts from Input::Reset.
 */
#include <benchmark/benchmark.h>

#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"

namespace tako {
namespace {

// One frame of heavy input: ten fingers dragging, the mouse moving, a key and the wheel.
void BM_SnapshotTenFingers(benchmark::State& state) {
    Input::Reset();
    for (int f = 0; f < 10; ++f) InputInjector::TouchDown(f, {0, 0});
    Input::Snapshot();
    float t = 0;
    for (auto _ : state) {
        t += 1;
        for (int f = 0; f < 10; ++f) {
            InputInjector::TouchMove(f, {t, static_cast<float>(f)});
            // A second move for the same finger gives the snapshot several events per touch to
            // merge.
            InputInjector::TouchMove(f, {t + 0.5f, static_cast<float>(f)});
        }
        InputInjector::MouseMove({t, t});
        InputInjector::Wheel(1);
        // Flips each frame: up on odd t, down on even.
        InputInjector::KeyEvent(Key::Space, static_cast<int>(t) % 2 == 0);
        Input::Snapshot();
        benchmark::DoNotOptimize(Input::Touches().data());
    }
    Input::Reset();
}
BENCHMARK(BM_SnapshotTenFingers);

void BM_SnapshotIdle(benchmark::State& state) {
    Input::Reset();
    for (auto _ : state) {
        Input::Snapshot();
        benchmark::DoNotOptimize(Input::TouchCount());
    }
}
BENCHMARK(BM_SnapshotIdle);

}  // namespace
}  // namespace tako
