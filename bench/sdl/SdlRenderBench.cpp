// The GL renderer under Mesa's software rasteriser (offscreen, no display): frame time of the render demo at
// 1280x720, and the time from nothing to the first drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/io/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"

namespace {

bool Install() {
    static const bool ok = [] {
        tako::Log::SetConsoleEnabled(false);
        tako::RuntimeOptions options;
        options.contentDir = TAKO_SOURCE_CONTENT_DIR;
        options.dataDir = (std::filesystem::temp_directory_path() / "tako-sdl-bench").string();
        return tako::InstallRuntime(options);
    }();
    return ok;
}

struct Offscreen {
    std::unique_ptr<tako::SdlWindow> window;
    std::unique_ptr<tako::GlRenderBackend> backend;
    std::string error;

    bool Open(int width, int height) {
        tako::WindowOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        options.vsync = false;
        window = tako::SdlWindow::Open(options, error);
        if (window == nullptr) return false;
        backend = std::make_unique<tako::GlRenderBackend>();
        backend->SetOwnScreenTarget(true);
        tako::RenderSystem::Instance().SetBackend(backend.get());
        tako::Screen::SetSize(width, height);
        return backend->Ready();
    }
    ~Offscreen() {
        tako::RenderSystem::Instance().SetBackend(nullptr);
        backend.reset();
        window.reset();
    }
};

// Waits for the GPU (here: the software rasteriser) so that a frame's time includes its drawing.
void Finish(tako::GlRenderBackend& backend) {
    int w = 0, h = 0;
    benchmark::DoNotOptimize(backend.ReadScreen(w, h).size());
}

void BM_RenderDemoFrame1280x720(benchmark::State& state) {
    if (!Install()) {
        state.SkipWithError("content not installable");
        return;
    }
    Offscreen gl;
    if (!gl.Open(1280, 720)) {
        state.SkipWithError(("no offscreen GL: " + gl.error).c_str());
        return;
    }
    tako::Engine::Instance().Reset();
    if (!tako::Engine::Instance().Boot("RenderDemo")) {
        state.SkipWithError("RenderDemo does not load");
        return;
    }
    for (int i = 0; i < 5; ++i) tako::Engine::Instance().Frame(1.0 / 60.0);
    for (auto _ : state) {
        tako::Engine::Instance().Frame(1.0 / 60.0);
        Finish(*gl.backend);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = gl.backend->DrawCalls();
    tako::Engine::Instance().Reset();
}
BENCHMARK(BM_RenderDemoFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// Window (offscreen surface), GL context, shaders, scene load and the first frame, read back.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!Install()) {
        state.SkipWithError("content not installable");
        return;
    }
    for (auto _ : state) {
        Offscreen gl;
        if (!gl.Open(1280, 720)) {
            state.SkipWithError(("no offscreen GL: " + gl.error).c_str());
            return;
        }
        tako::Engine::Instance().Reset();
        if (!tako::Engine::Instance().Boot("RenderDemo")) {
            state.SkipWithError("RenderDemo does not load");
            return;
        }
        tako::Engine::Instance().Frame(1.0 / 60.0);
        Finish(*gl.backend);
        tako::Engine::Instance().Reset();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
