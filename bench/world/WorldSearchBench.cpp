// Reachable set (DFS) and path search (Dijkstra) over node links on square worlds of 100, 1,000 and 10,000 ground
// nodes, and the same shortest-path question answered by Boost.Graph on the same graph in the same run.

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "../PeerComparison.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"
#include "player/Slider.h"
#include "player/SliderPlane.h"
#include "world/Cube.h"
#include "world/EmptyNodeEffector.h"
#include "world/Node.h"
#include "world/NodeLink.h"
#include "world/NodeLinkGraph.h"
#include "world/WorldTypes.h"

namespace tako {
namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;

// A level-shaped world: a side x side grid of ground cells 10 apart on one cube of the outside world, seen
// through one outside slider face, with the mix of a level: about one cell in twelve without a node, node
// priorities 0 to 3 from four effectors, and obstacles on about one step in forty, which make the step dear
// (invalid) without cutting the grid. Links are built by the nodes' own rays. Fixed seed.
class GeneratedWorld {
public:
    explicit GeneratedWorld(int side) {
        Log::SetConsoleEnabled(false);
        RegisterPhysicsTypes();
        RegisterWorldTypes();
        Engine::Instance().Reset();
        LayerMask::ResetToDefaults();
        Slider::ViewDirection = Vec3{1.0f, -1.0f, 1.0f}.Normalized();

        SceneObject& cubeObject = SceneObject::Create("Cube");
        cubeObject.SetTag("Cube");
        Cube& cube = cubeObject.AddComponent<Cube>();
        cube.SetCubeLocationType(PlayerSelection::OUTSIDE_PLUM);
        for (int priority = 0; priority < 4; ++priority) {
            _effectors.push_back(std::make_unique<EmptyNodeEffector>("Priority" + std::to_string(priority), priority));
        }

        std::mt19937 rng(20u);
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<int> priority(0, 3);
        const int nodeLayer = LayerMask::NameToLayer("Node");
        const int obstacleLayer = LayerMask::NameToLayer("Obstacle");
        const Vec3 offsets[] = {{10, 0, 0}, {-10, 0, 0}, {0, 0, 10}, {0, 0, -10}};
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                const bool corner = (x == 0 && z == 0) || (x == side - 1 && z == side - 1);
                if (!corner && percent(rng) < 8) {
                    continue;
                }
                SceneObject& object = SceneObject::Create("Node", &cubeObject);
                object.SetLayer(nodeLayer);
                object.GetTransform().SetPosition({x * 10.0f, 0.0f, z * 10.0f});
                Node& node = object.AddComponent<Node>();
                NodeLink& link = object.AddComponent<NodeLink>();
                SphereCollider& sphere = object.AddComponent<SphereCollider>();
                sphere.SetRadius(1.0f);
                sphere.SetIsTrigger(true);
                for (const Vec3& offset : offsets) {
                    SceneObject& marker = SceneObject::Create("Ray", &object);
                    marker.SetTag("NodelinkRaycast");
                    marker.GetTransform().SetLocalPosition(offset);
                }
                node.SetParentCube(&cube);
                node.SetEffectorSO(_effectors[static_cast<std::size_t>(priority(rng))].get());
                node.AwakeInitialize();
                link.AwakeInitialize();
                _links.emplace_back(&link);
                // Halfway to the next cell in x or z: both steps across it are dear.
                if (percent(rng) < 5) {
                    SceneObject& obstacle = SceneObject::Create("Obstacle");
                    obstacle.SetLayer(obstacleLayer);
                    const bool alongX = percent(rng) < 50;
                    obstacle.GetTransform().SetPosition({x * 10.0f + (alongX ? 5.0f : 0.0f), 0.0f,
                                                         z * 10.0f + (alongX ? 0.0f : 5.0f)});
                    obstacle.AddComponent<SphereCollider>().SetRadius(0.5f);
                }
            }
        }
        // Level with the ground, 50 above it: every node's visibility ray (999 units toward the camera) meets it.
        const float extent = side * 10.0f;
        SceneObject& face = SceneObject::Create("Face");
        face.SetLayer(LayerMask::NameToLayer("SliderPlane"));
        face.GetTransform().SetPosition({extent * 0.5f, 50.0f, extent * 0.5f});
        face.AddComponent<BoxCollider>().SetSize({extent + 400.0f, 1.0f, extent + 400.0f});
        face.AddComponent<SliderPlane>().SetLocation(PlayerSelection::OUTSIDE_PLUM);
        for (const Ref<NodeLink>& link : _links) {
            link->LinkNodes();
        }
    }
    ~GeneratedWorld() { Engine::Instance().Reset(); }
    GeneratedWorld(const GeneratedWorld&) = delete;
    GeneratedWorld& operator=(const GeneratedWorld&) = delete;

    // Start and Goal are opposite corners of the grid, which makes the path between them a long
    // one.
    NodeLink& Start() const { return *_links.front(); }
    NodeLink& Goal() const { return *_links.back(); }
    int Count() const { return static_cast<int>(_links.size()); }

    std::vector<Ref<NodeLink>> Reachable() const {
        std::vector<Ref<NodeLink>> set{&Start()};
        NodeLinkGraph::DFS(Start(), set, false);
        // The search leaves its travelled marks on the nodes themselves; without clearing them the
        // next search would not begin from the same state.
        NodeLinkGraph::ResetTravelledNodes(set);
        return set;
    }

    // The searched set as a weighted graph for Boost, vertex i the set's entry i: a step costs the left node's
    // priority plus 10 when the live step test (not the kept answers) fails it.
    static Graph ToGraph(const std::vector<Ref<NodeLink>>& set) {
        std::unordered_map<const NodeLink*, int> index;
        for (std::size_t i = 0; i < set.size(); ++i) {
            index[set[i].Get()] = static_cast<int>(i);
        }
        Graph graph(set.size());
        for (const Ref<NodeLink>& link : set) {
            const int priority = link->GetNode()->EffectorSO()->NodePriority();
            for (const NodeContainer& c : link->LinkedNodes()) {
                const auto to = index.find(c.NodeLink.Get());
                if (to == index.end()) {
                    continue;
                }
                const int cost = priority + NodeLinkGraph::ModifyPriorityCost(link->Owner(), c.NodeLink->Owner());
                boost::add_edge(index[link.Get()], to->second, cost, graph);
            }
        }
        return graph;
    }

private:
    std::vector<std::unique_ptr<EmptyNodeEffector>> _effectors;
    std::vector<Ref<NodeLink>> _links;
};

// The goal's place in the set (the far corner is in it: the grid stays connected).
int IndexOf(const std::vector<Ref<NodeLink>>& set, const NodeLink& link) {
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (set[i].Get() == &link) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Rounds to the nearest square: 1000 has a root of 31.6, so the side is 32 and the world holds
// 1024 nodes. The "nodes" counter therefore reports the real count instead of the argument.
int SideFor(std::int64_t nodes) { return static_cast<int>(std::lround(std::sqrt(static_cast<double>(nodes)))); }

void BM_ReachableSet(benchmark::State& state) {
    GeneratedWorld world(SideFor(state.range(0)));
    for (auto _ : state) {
        // The timing covers building the vector and clearing the marks as well as the search.
        std::vector<Ref<NodeLink>> set = world.Reachable();
        benchmark::DoNotOptimize(set.data());
    }
    state.counters["nodes"] = world.Count();
}

// Our search over the set, and Boost's on the same set with weights from the live step tests: both must find
// the same cost to the goal.
struct SearchCase {
    explicit SearchCase(std::int64_t nodes)
        : world(SideFor(nodes)), set(world.Reachable()), graph(GeneratedWorld::ToGraph(set)),
          goal(IndexOf(set, world.Goal())), distance(set.size()), predecessor(set.size()) {}

    NodePathStack Ours() {
        NodePathStack path = NodeLinkGraph::Dijkstra(set, world.Goal().Owner(), world.Start().Owner());
        NodeLinkGraph::ResetTravelledNodes(set);
        return path;
    }
    int Boost() {
        boost::dijkstra_shortest_paths(graph, 0,
                                       boost::predecessor_map(predecessor.data()).distance_map(distance.data()));
        return distance[static_cast<std::size_t>(goal)];
    }
    // Empty when both agree, else what differs.
    std::string Check() {
        if (goal < 0) {
            return "the goal is not reachable";
        }
        Ours();
        const int ours = world.Goal().NodeDistanceToSource();
        const int theirs = Boost();
        if (ours != theirs) {
            return "costs differ: ours " + std::to_string(ours) + ", boost " + std::to_string(theirs);
        }
        return {};
    }

    GeneratedWorld world;
    std::vector<Ref<NodeLink>> set;
    Graph graph;
    int goal;
    std::vector<int> distance;
    std::vector<Graph::vertex_descriptor> predecessor;
};

void BM_PathSearch(benchmark::State& state) {
    SearchCase c(state.range(0));
    if (const std::string error = c.Check(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        NodePathStack path = c.Ours();
        benchmark::DoNotOptimize(path.size());
    }
    state.counters["nodes"] = static_cast<double>(c.set.size());
    state.counters["cost"] = c.world.Goal().NodeDistanceToSource();
}

void BM_BoostDijkstra(benchmark::State& state) {
    SearchCase c(state.range(0));
    if (const std::string error = c.Check(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.Boost());
    }
    state.counters["nodes"] = static_cast<double>(c.set.size());
    state.counters["cost"] = c.distance[static_cast<std::size_t>(c.goal)];
}

BENCHMARK(BM_ReachableSet)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathSearch)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostDijkstra)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Both searches on the same graph, interleaved run by run so that both see the same machine load.
void PrintComparison() {
    std::printf("\nPath search against boost::dijkstra_shortest_paths on the same graph (median of runs):\n");
    for (int nodes : {100, 1000, 10000}) {
        SearchCase c(nodes);
        const std::string error = c.Check();
        const int repeats = nodes >= 10000 ? 201 : 2001;
        std::vector<double> ours;
        std::vector<double> theirs;
        std::size_t pathLength = 0;
        for (int i = 0; i < repeats; ++i) {
            ours.push_back(RoundMicroseconds([&] { pathLength = c.Ours().size(); }));
            theirs.push_back(RoundMicroseconds([&] { benchmark::DoNotOptimize(c.Boost()); }));
        }
        const double a = Median(ours);
        const double b = Median(theirs);
        std::printf("  %5zu nodes: ours %9.2f us, boost %9.2f us, ratio %5.2f; path %zu nodes, cost ours %d boost %d%s%s\n",
                    c.set.size(), a, b, a / b, pathLength, c.world.Goal().NodeDistanceToSource(),
                    c.distance[static_cast<std::size_t>(c.goal)], error.empty() ? "" : "; ", error.c_str());
    }
}

}  // namespace
}  // namespace tako

int main(int argc, char** argv) { return RunBenchmarksThenCompare(argc, argv, tako::PrintComparison); }
