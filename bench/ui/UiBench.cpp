/*
 * Times the UI system on a generated scene: a touch press and release carried through input and UI
 * events, and a layout pass followed by building the draw list. Both benchmarks take the number of
 * plain world objects and the number of panels, so {100, 60} against {2000, 60} shows what
 * unrelated objects cost, and {2000, 300} what more panels cost. The UI system and the engine are
 * singletons, so each benchmark resets both after its loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace tako {
namespace {

// A menu-sized scene: `world` plain objects beside one canvas of `panels` panels, each an image with a
// button and a two-line label, three levels deep.
void BuildScene(int world, int panels) {
    Engine::Instance().Reset();
    RegisterCoreTypes();
    RegisterUiTypes();
    Screen::SetSize(1280, 720);
    for (int i = 0; i < world; ++i) {
        SceneObject::Create("World " + std::to_string(i));
    }
    SceneObject& canvas = SceneObject::CreateWithTransform<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<GraphicRaycaster>();
    for (int i = 0; i < panels; ++i) {
        SceneObject& panel = SceneObject::CreateWithTransform<RectTransform>("Panel", &canvas);
        // The cast holds because the panel was created with a RectTransform as its transform.
        auto& rect = static_cast<RectTransform&>(panel.GetTransform());
        // Ten panels to a row: panel 23 gets x = 3 * 100 - 500 = -200 and y = 2 * 60 - 300 = -180.
        rect.SetAnchoredPosition({static_cast<float>(i % 10) * 100.0f - 500.0f, static_cast<float>(i / 10) * 60.0f - 300.0f});
        rect.SetSizeDelta({90, 50});
        panel.AddComponent<Image>();
        panel.AddComponent<Button>();
        SceneObject& label = SceneObject::CreateWithTransform<RectTransform>("Label", &panel);
        label.AddComponent<Text>().SetText("Level " + std::to_string(i) + "\nBest 12");
    }
}

void BM_UiPhaseWithPress(benchmark::State& state) {
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Input::Reset();
    int finger = 0;
    for (auto _ : state) {
        // The centre of the 1280x720 screen. Press and release each get their own Snapshot and
        // UiEvents, so they reach the UI as two successive frames.
        InputInjector::TouchDown(finger, {640, 360});
        Input::Snapshot();
        UiSystem::Instance().UiEvents();
        InputInjector::TouchUp(finger);
        Input::Snapshot();
        UiSystem::Instance().UiEvents();
        // A new finger id each time, so no press continues an earlier touch.
        ++finger;
    }
    UiSystem::Instance().Reset();
    Engine::Instance().Reset();
}
BENCHMARK(BM_UiPhaseWithPress)->Args({100, 60})->Args({2000, 60})->Args({2000, 300});

void BM_DrawList(benchmark::State& state) {
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        UiSystem::Instance().UpdateLayout();
        benchmark::DoNotOptimize(UiSystem::Instance().BuildDrawList().data());
    }
    UiSystem::Instance().Reset();
    Engine::Instance().Reset();
}
BENCHMARK(BM_DrawList)->Args({100, 60})->Args({2000, 60})->Args({2000, 300});

}  // namespace
}  // namespace tako
