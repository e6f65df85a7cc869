// The GL renderer under Mesa's software rasteriser (offscreen, no display): frame time of the render demo at
// 1280x720, a screen of shaped UI text, and the time from nothing to the first drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../OffscreenGl.h"
#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/io/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// The static initialiser installs the runtime once per process and keeps the result, so both
// benchmarks share one installation and a failure is not retried.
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

using Offscreen = tako::bench::OffscreenGl;

// The runtime installed and the offscreen context open at 1280x720, or the benchmark skipped with the reason.
bool Open(benchmark::State& state, Offscreen& gl) {
    if (!Install()) {
        state.SkipWithError("content not installable");
        return false;
    }
    if (!gl.Open(1280, 720)) {
        state.SkipWithError(("no offscreen GL: " + gl.error).c_str());
        return false;
    }
    return true;
}

// Waits for the GPU (here: the software rasteriser) so that a frame's time includes its drawing.
void Finish(tako::GlRenderBackend& backend) {
    int w = 0, h = 0;
    // The readback is itself part of every measured frame.
    benchmark::DoNotOptimize(backend.ReadScreen(w, h).size());
}

void BM_RenderDemoFrame1280x720(benchmark::State& state) {
    Offscreen gl;
    if (!Open(state, gl)) return;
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

// A screen of UI labels in six scripts, wrapped in boxes: state.range(0) labels, of which state.range(1) get a
// new text every frame (layout and shaping again), the rest stay as they are.
void BM_ShapedTextFrame1280x720(benchmark::State& state) {
    Offscreen gl;
    if (!Open(state, gl)) return;
    static const char* const sentences[] = {
        "ฉันกินข้าวที่บ้านปู่ทุกวัน", "Tiếng Việt có dấu chồng", "日本語の文章は折り返します。",
        "한국어 문장은 줄이 바뀝니다.", "Η ελληνική γλώσσα έχει τόνους.", "Русский текст переносится.",
    };
    tako::Engine::Instance().Reset();
    tako::SceneObject& canvas = tako::SceneObject::CreateWithTransform<tako::RectTransform>("Canvas");
    canvas.AddComponent<tako::Canvas>();
    std::vector<tako::Text*> texts;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        tako::SceneObject& o = tako::SceneObject::CreateWithTransform<tako::RectTransform>("Label", &canvas);
        auto& rect = static_cast<tako::RectTransform&>(o.GetTransform());
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({static_cast<float>(i % 6) * 210.0f, static_cast<float>(i / 6) * 70.0f});
        rect.SetSizeDelta({200, 64});
        tako::Text& text = o.AddComponent<tako::Text>();
        text.SetFontSize(18);
        text.SetText(sentences[i % 6]);
        texts.push_back(&text);
    }
    for (int i = 0; i < 3; ++i) tako::Engine::Instance().Frame(1.0 / 60.0);
    const int changing = static_cast<int>(state.range(1));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < changing && i < count; ++i) {
            const char* sentence = sentences[(i + frame) % 6];
            texts[static_cast<std::size_t>(i)]->SetText(std::string(sentence) + " " + std::to_string(frame));
        }
        tako::Engine::Instance().Frame(1.0 / 60.0);
        Finish(*gl.backend);
    }
    state.counters["draws"] = gl.backend->DrawCalls();
    tako::Engine::Instance().Reset();
}
BENCHMARK(BM_ShapedTextFrame1280x720)->Args({60, 0})->Args({60, 10})->Unit(benchmark::kMillisecond)->UseRealTime();

// Window (offscreen surface), GL context, shaders, scene load and the first frame, read back.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!Install()) {
        state.SkipWithError("content not installable");
        return;
    }
    for (auto _ : state) {
        // Declared inside the loop, so closing the window and backend is timed along with opening
        // them. The installation above is not.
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
// A fixed count, as each iteration opens a window and loads a whole scene.
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
