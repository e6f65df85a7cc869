// Level load time: generated levels of 100, 1,024 and 10,000 cubes (both worlds), compiled once, then
//   BM_LevelSceneBuild: the scene file parsed, its prefabs expanded and every object built (no hooks run);
//   BM_LevelBoot: the level booted as the running scene, as the game loads it, with its first frame (every
//   object's hooks run).

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "GameContent.h"
#include "GridLevel.h"
#include "LevelCompiler.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace {

using namespace tako;
using namespace tako::levelc;

// The compiled scene text of a generated level of about `cubes` cubes, made once per size.
const std::string& LevelScene(int cubes) {
    static std::map<int, std::string> scenes;
    auto it = scenes.find(cubes);
    if (it != scenes.end()) return it->second;
    Log::SetConsoleEnabled(false);
    RegisterGameTypesForChecks();
    Resources::SetContentRoot(TAKO_SOURCE_CONTENT_DIR);
    JsonSceneSource::Install();
    const ComponentTable table = ComponentTable::Parse(
        Files::ReadAllText(Resources::ContentPath("levels/components.json")), "levels/components.json");
    const Catalog catalog = RegisteredCatalog();
    const CompiledLevel level = CompileLevelText(MakeGridLevel(cubes).text, "grid.level", table, catalog);
    return scenes.emplace(cubes, SceneText(level.scene)).first->second;
}

void Report(benchmark::State& state, const std::string& text) {
    state.counters["cubes"] = static_cast<double>(state.range(0));
    state.counters["sceneKB"] = static_cast<double>(text.size()) / 1024.0;
}

void BM_LevelSceneBuild(benchmark::State& state) {
    const std::string& text = LevelScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SceneObject& holder = SceneObject::CreateTemplate("bench");
        const SceneLoadResult result = SceneLoader::Build(text, "scenes/Level001.json", &holder);
        if (!result.Ok) state.SkipWithError(result.Problem.Text().c_str());
        state.PauseTiming();
        Destroy(holder);
        Engine::Instance().Reset();
        state.ResumeTiming();
    }
    Report(state, text);
}
BENCHMARK(BM_LevelSceneBuild)->Arg(100)->Arg(1024)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelBoot(benchmark::State& state) {
    const std::string& text = LevelScene(static_cast<int>(state.range(0)));
    Scenes::Register("BenchLevel", [&text] { SceneLoader::Build(text, "scenes/Level001.json"); });
    for (auto _ : state) {
        if (!Engine::Instance().Boot("BenchLevel")) state.SkipWithError("the level does not boot");
        Engine::Instance().Frame(1.0 / 60.0);
        state.PauseTiming();
        Engine::Instance().Reset();
        state.ResumeTiming();
    }
    Scenes::Unregister("BenchLevel");
    Report(state, text);
}
BENCHMARK(BM_LevelBoot)->Arg(100)->Arg(1024)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
