// Start-up speed: from nothing to the interactive main menu (the start scene, the saved records, the cloud
// reconciliation and the main menu's enter transition; the intro video left out, as the editor runs it), as a
// ratio against nothing to the first frame of the first level. Headless and, where an offscreen GL context can be
// made, drawn by the GL renderer under the software rasteriser. Each start is a first start: the data directory
// is emptied and the cloud service is made anew.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../OffscreenGl.h"
#include "app/PlatformRuntime.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/services/CloudServices.h"
#include "platform/services/System.h"
#include "startup/ScreenFader.h"
#if TAKO_BENCH_OFFSCREEN
#include "platform/gl/GlRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlWindow.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FrameTime = 1.0 / 60.0;
constexpr int FrameLimit = 60 * 30;

bool Install() {
    static const bool ok = [] {
        tako::Log::SetConsoleEnabled(false);
        tako::RuntimeOptions options;
        options.contentDir = TAKO_SOURCE_CONTENT_DIR;
        options.dataDir = (std::filesystem::temp_directory_path() / "tako-startup-bench").string();
        options.platformKind = "Editor";
        return tako::InstallRuntime(options);
    }();
    return ok;
}

// A first start: no records, no cloud variables, no working copy of the texts; a fresh cloud backend.
void ForgetEverything() {
    tako::Engine::Instance().Reset();
    tako::CloudServices::Set(nullptr);
    const std::filesystem::path data = tako::Files::PersistentDir();
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().filename() != "tako.lock") std::filesystem::remove_all(entry.path());
    }
}

// The main menu is in and its enter transition has played: the player sees its title page and can press Play.
bool MenuInteractive() {
    if (tako::Scenes::Active().Name != "MainMenu") return false;
    tako::SceneObject* fader = tako::SceneObject::Find("UI/ScreenFader");
    tako::Animator* animator = fader != nullptr ? fader->GetComponent<tako::Animator>() : nullptr;
    const tako::ScreenFader* screen = fader != nullptr ? fader->GetComponent<tako::ScreenFader>() : nullptr;
    return animator != nullptr && screen != nullptr && animator->IsInState(screen->EnterClip()) &&
           animator->NormalizedTime() >= 1.0f;
}

// Seconds of wall time from nothing to the interactive menu; the frames it took in `frames`.
double StartToMenu(int& frames) {
    ForgetEverything();
    const auto start = Clock::now();
    if (!tako::Engine::Instance().Boot("InitScene")) return -1.0;
    for (frames = 0; frames < FrameLimit && !MenuInteractive(); ++frames) tako::Engine::Instance().Frame(FrameTime);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return MenuInteractive() ? seconds : -1.0;
}

// Seconds of wall time from nothing to the first frame of the first level.
double StartToLevel() {
    ForgetEverything();
    const auto start = Clock::now();
    if (!tako::Engine::Instance().Boot("Level001")) return -1.0;
    tako::Engine::Instance().Frame(FrameTime);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void MeasureStart(benchmark::State& state) {
    std::vector<double> menu;
    int frames = 0;
    for (auto _ : state) {
        const double seconds = StartToMenu(frames);
        if (seconds < 0.0) {
            state.SkipWithError("the main menu did not become interactive");
            return;
        }
        menu.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::vector<double> level;
    for (int i = 0; i < 5; ++i) level.push_back(StartToLevel());
    state.counters["frames"] = frames;
    state.counters["game_s"] = frames * FrameTime;
    state.counters["level001_ms"] = Median(level) * 1000.0;
    state.counters["ratio"] = Median(menu) / Median(level);
    tako::Engine::Instance().Reset();
}

void BM_StartToInteractiveMenuHeadless(benchmark::State& state) {
    if (!Install()) {
        state.SkipWithError("content not installable");
        return;
    }
    MeasureStart(state);
}
BENCHMARK(BM_StartToInteractiveMenuHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

#if TAKO_BENCH_OFFSCREEN
void BM_StartToInteractiveMenuOffscreen(benchmark::State& state) {
    if (!Install()) {
        state.SkipWithError("content not installable");
        return;
    }
    tako::bench::OffscreenGl gl;
    if (!gl.Open(1280, 720)) {
        state.SkipWithError(("no offscreen GL: " + gl.error).c_str());
        return;
    }
    MeasureStart(state);
}
BENCHMARK(BM_StartToInteractiveMenuOffscreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
#endif

}  // namespace
