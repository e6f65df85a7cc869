// Scene load time: a level-sized scene (a grid of cubes, each with colliders, children and cross references,
// half of them from a prefab) parsed, expanded and built below a template holder.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

#include "platform/content/SceneLoader.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/physics/PhysicsTypes.h"

namespace {

// Builds the scene text by hand: one MapManager object whose children are the cubes. Even indices
// become prefab references and odd ones are written out in full, so 100 cubes give 50 of each and
// both ways of describing a cube are loaded in one run.
std::string CubeScene(int cubes) {
    std::string text = R"({"objects": [{"name": "MapManager", "children": [)";
    for (int i = 0; i < cubes; ++i) {
        // The comma goes before every cube but the first, so the list has no trailing comma, and
        // zero cubes leave a valid empty array.
        if (i > 0) text += ",";
        std::string pos = "[";
        // Ten cubes to a row, 10 units apart in both directions: cube 37 gets 37 % 10 * 10 = 70
        // and 37 / 10 * 10 = 30, so "[70, 0, 30]".
        pos.append(std::to_string(i % 10 * 10)).append(", 0, ").append(std::to_string(i / 10 * 10)).append("]");
        if (i % 2 == 0) {
            text += R"({"prefab": "Cube", "name": "Cube_)" + std::to_string(i) + R"(", "transform": {"position": )" + pos + "}}";
        } else {
            text += R"({"name": "Cube_)" + std::to_string(i) + R"(", "tag": "Cube", "layer": "Wall", "transform": {"position": )" +
                    pos + R"(}, "components": [{"type": "BoxCollider", "fields": {"m_Size": [10, 10, 10]}}], "children": [
                      {"name": "Node", "layer": "Node", "components": [{"type": "SphereCollider", "fields": {"m_IsTrigger": true, "m_Radius": 1}}]},
                      {"name": "SideWall", "layer": "WallLink", "components": [{"type": "BoxCollider", "fields": {"m_Center": [0, 0, 2.5], "m_Size": [10, 0.1, 5]}}]}]})";
        }
    }
    // Closes, in order, the children list, MapManager, the objects list and the root.
    text += "]}]}";
    return text;
}

// Keyed by the name that a "prefab" entry gives, so the key must match the one CubeScene writes.
const std::map<std::string, std::string> Prefabs = {
    {"Cube", R"({"name": "Cube", "tag": "Cube", "layer": "Wall", "components": [{"type": "BoxCollider", "fields": {"m_Size": [10, 10, 10]}}],
       "children": [{"name": "Node", "layer": "Node", "components": [{"type": "SphereCollider", "fields": {"m_IsTrigger": true, "m_Radius": 1}}]},
                    {"name": "SideWall", "layer": "WallLink", "components": [{"type": "BoxCollider", "fields": {"m_Center": [0, 0, 2.5]}}]}]})"},
};

void BM_SceneLoad(benchmark::State& state) {
    tako::Log::SetConsoleEnabled(false);
    tako::RegisterCoreTypes();
    tako::RegisterPhysicsTypes();
    const std::string text = CubeScene(static_cast<int>(state.range(0)));
    // Prefab text comes from memory, which keeps file reads for prefabs out of the timing. An
    // unknown name gives nullopt rather than an empty text.
    const tako::SceneLoader::PrefabReader reader = [](const std::string& name) -> std::optional<std::string> {
        auto it = Prefabs.find(name);
        if (it == Prefabs.end()) return std::nullopt;
        return it->second;
    };
    for (auto _ : state) {
        tako::SceneObject& holder = tako::SceneObject::CreateTemplate("bench");
        const tako::SceneLoadResult result = tako::SceneLoader::Build(text, "scenes/Bench.json", &holder, reader);
        if (!result.Ok) state.SkipWithError(result.Problem.Text().c_str());
        // Teardown runs with the clock stopped, so only the parse, expansion and build are
        // counted.
        state.PauseTiming();
        tako::Destroy(holder);
        tako::Engine::Instance().Reset();
        state.ResumeTiming();
    }
    // Three objects per cube: the cube itself, its Node and its SideWall. 100 cubes count as 300
    // items an iteration; the one MapManager is left out.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SceneLoad)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
