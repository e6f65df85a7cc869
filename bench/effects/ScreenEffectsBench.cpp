// A level frame at 1280x720 under Mesa's software rasteriser with the screen effects off, with the CRT pass, with
// the underwater pass and with both; "allocs" counts the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../OffscreenGl.h"
#include "app/PlatformRuntime.h"
#include "camera/CRTPixel.h"
#include "camera/UnderwaterEffectController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/io/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlWindow.h"
#include "support/AllocationCounter.h"

namespace {

// Bit flags, so one benchmark argument can carry both effects: Crt | Underwater is 3, and each bit
// is tested on its own below.
enum Effects { None = 0, Crt = 1, Underwater = 2 };

void BM_LevelFrameWithScreenEffects(benchmark::State& state) {
    tako::Log::SetConsoleEnabled(false);
    // A function-local static, so the runtime is installed once per process and the later effect
    // settings reuse the result, a failed one included.
    static const bool installed = [] {
        tako::RuntimeOptions options;
        options.contentDir = TAKO_SOURCE_CONTENT_DIR;
        options.dataDir = (std::filesystem::temp_directory_path() / "tako-effects-bench").string();
        return tako::InstallRuntime(options);
    }();
    if (!installed) {
        state.SkipWithError("content not installable");
        return;
    }
    // Opened before the level boots, so the backend is already installed when the level loads. Its
    // destructor removes the backend on every way out of this function, early returns included.
    tako::bench::OffscreenGl gl;
    if (!gl.Open(1280, 720)) {
        state.SkipWithError(("no offscreen GL: " + gl.error).c_str());
        return;
    }

    tako::Engine::Instance().Reset();
    if (!tako::Engine::Instance().Boot("Level003")) {
        state.SkipWithError("Level003 does not load");
        return;
    }
    tako::SceneObject* camera = tako::SceneObject::Find("Camera/Main");
    auto* crt = camera != nullptr ? camera->GetComponent<tako::CRTPixel>() : nullptr;
    auto* water = camera != nullptr ? camera->GetComponent<tako::UnderwaterEffectController>() : nullptr;
    if (crt == nullptr || water == nullptr) {
        state.SkipWithError("the level camera has no screen effects");
        return;
    }
    const auto effects = static_cast<int>(state.range(0));
    tako::Engine::Instance().Frame(1.0 / 60.0);
    // The CRT pass is set explicitly both ways, whatever the level starts with, while the
    // underwater pass is only ever entered, never left.
    crt->SetEnabled((effects & Crt) != 0);
    if ((effects & Underwater) != 0) water->EnterSwipe();
    // 60 frames of 1/60 s are one second of game time, all of it before the timed loop.
    for (int i = 0; i < 60; ++i) tako::Engine::Instance().Frame(1.0 / 60.0);  // past the fade-in

    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        // The count brackets the engine frame alone, so the buffer that ReadScreen returns does
        // not add to "allocs", although the readback is part of the measured time.
        const long before = tako::test::AllocationCount();
        tako::Engine::Instance().Frame(1.0 / 60.0);
        allocations += tako::test::AllocationCount() - before;
        ++frames;
        pixels = gl.backend->ReadScreen(width, height);  // waits for the drawing
        benchmark::DoNotOptimize(pixels.data());
    }
    // An average over the timed frames; the guard avoids a division by zero when the loop did not
    // run.
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
    // Read once after the loop and not averaged, unlike "allocs".
    state.counters["draws"] = gl.backend->DrawCalls();
    tako::Engine::Instance().Reset();
}
// Wall time, because the software rasteriser can draw on worker threads whose work the main
// thread's CPU time would miss.
BENCHMARK(BM_LevelFrameWithScreenEffects)
    ->ArgName("effects")
    ->Arg(None)
    ->Arg(Crt)
    ->Arg(Underwater)
    ->Arg(Crt | Underwater)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
