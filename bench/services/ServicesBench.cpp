// Costs of the service calls made per frame or per scene change: draining the callback queue, updating
// camera shakes (twice per frame each), cloud variable writes and a cloud save to the local account store.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "platform/io/PlatformConfig.h"
#include "platform/services/CameraShakeInstance.h"
#include "platform/services/LocalCloudService.h"
#include "platform/services/ServiceCallbacks.h"

namespace {

using namespace tako;

struct BenchData {
    std::filesystem::path dir;
    BenchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tako-services-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        PlatformConfig config;
        config.PersistentDir = pattern;
        PlatformConfig::Set(config);
    }
    ~BenchData() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

BenchData& Data() {
    static BenchData data;
    return data;
}

// A frame's drain with a few callbacks waiting (an SDK answer or two).
void BM_DrainFrame(benchmark::State& state) {
    const int waiting = static_cast<int>(state.range(0));
    int sink = 0;
    for (auto _ : state) {
        for (int i = 0; i < waiting; ++i) ServiceCallbacks::Post([&sink] { ++sink; });
        ServiceCallbacks::Drain();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * waiting);
}
BENCHMARK(BM_DrainFrame)->Arg(0)->Arg(4)->Arg(64);

// The camera's per-frame shake step: every running instance updated twice.
void BM_ShakeFrame(benchmark::State& state) {
    std::vector<CameraShakeInstance> shakes;
    for (int i = 0; i < state.range(0); ++i) {
        shakes.emplace_back(1.0f, 4.0f);
        shakes.back().StartFadeIn(1.0f);
    }
    for (auto _ : state) {
        Vec3 position;
        Vec3 rotation;
        for (CameraShakeInstance& shake : shakes) {
            position += Scale(shake.Update(1.0f / 60), shake.PositionInfluence);
            rotation += Scale(shake.Update(1.0f / 60), shake.RotationInfluence);
        }
        benchmark::DoNotOptimize(position);
        benchmark::DoNotOptimize(rotation);
    }
}
BENCHMARK(BM_ShakeFrame)->Arg(1)->Arg(8);

// What a scene change does to the cloud: five variable writes and one save to the account store.
void BM_CloudSceneChangeSave(benchmark::State& state) {
    Data();
    LocalCloudService cloud;
    cloud.Initialise(true, true, false);
    ServiceCallbacks::Drain();
    int level = 0;
    for (auto _ : state) {
        cloud.SetInt("CompletedLevel", level);
        cloud.SetInt("CompletedChapter", 0);
        cloud.SetInt("CurrentLevel", ++level);
        cloud.SetInt("CurrentChapter", 0);
        cloud.SetString("Language", "en");
        cloud.SetString("PlayerSteps", "0-0.12-7.12Player-9");
        cloud.StorageSave();
    }
}
BENCHMARK(BM_CloudSceneChangeSave)->Unit(benchmark::kMicrosecond);

}  // namespace
