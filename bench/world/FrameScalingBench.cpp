// Whole headless frames of a level-shaped world of 10 to 10,000 cubes at rest: cubes with their nodes, wall
// pieces and link markers on one ground layer (built in code as the level compiler lays them out), the camera,
// the slider, the level and mechanic managers with both characters, every live node switched on for tapping,
// and a screen canvas. Nothing moves: the time a frame takes should not grow with what stands.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/ContactSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/world/WorldFixture.h"
#include "world/Node.h"
#include "world/NodeLink.h"

namespace tako {
namespace {

// The world tests' builder, run outside a test.
class ScalingWorld : public test::WorldFixture {
public:
    explicit ScalingWorld(int cubes) {
        InstallPlatformModules();
        InstallGameModules();
        SetUp();
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cubes))));
        std::vector<std::string> rows;
        for (int z = 0, left = cubes; z < side && left > 0; ++z) {
            const int row = left < side ? left : side;
            rows.push_back(std::string(static_cast<std::size_t>(row), '#'));
            left -= row;
        }
        test::BuiltWorld& world = BuildOutside(test::Grid({rows}));
        _live = static_cast<int>(SetUpLiveNodes(world).size());
        for (const Ref<Node>& node : world.nodes) {
            if (node && IsLive(*node)) {
                node->EnableNode(false, true, false);
            }
        }
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        for (int i = 0; i < 8; ++i) {
            SceneObject& image = SceneObject::Create("Image", &canvas);
            image.AddComponent<RectTransform>();
            image.AddComponent<Image>();
        }
        Frames(120, 1.0 / 60.0);  // settle: start passes, markers' first blends
    }
    ~ScalingWorld() override { TearDown(); }
    ScalingWorld(const ScalingWorld&) = delete;
    ScalingWorld& operator=(const ScalingWorld&) = delete;

    int LiveNodes() const { return _live; }

private:
    void TestBody() override {}

    int _live = 0;
};

void BM_FrameAtRest(benchmark::State& state) {
    ScalingWorld world(static_cast<int>(state.range(0)));
    Engine& engine = Engine::Instance();
    for (auto _ : state) {
        engine.Frame(1.0 / 60.0);
    }
    state.counters["cubes"] = static_cast<double>(state.range(0));
    state.counters["live_nodes"] = world.LiveNodes();
    state.counters["contacts"] = ContactSystem::Instance().PairCount();
}
BENCHMARK(BM_FrameAtRest)->Arg(10)->Arg(100)->Arg(1024)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tako
