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
#include <unordered_map>
#include <vector>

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

// A side x side grid of ground nodes 10 apart, each with its four link markers, on one cube of the outside
// world, seen through one outside slider face; links built by the nodes' own rays.
class GeneratedWorld {
public:
    // Builds the world in two passes: first all nodes with their colliders and markers, then the
    // face and the links. The type registration, engine reset and view direction come before any
    // object exists.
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
        // One effector shared by all nodes, which get it as a raw pointer; this object owns it and
        // must outlive them.
        _empty = std::make_unique<EmptyNodeEffector>("Empty");

        const int nodeLayer = LayerMask::NameToLayer("Node");
        // The offsets equal the grid spacing, so a marker sits where the neighbour stands: node
        // (2, 3) is at (20, 0, 30) and its first marker at (30, 0, 30), the place of node (3, 3).
        // Markers on the rim point at empty ground.
        const Vec3 offsets[] = {{10, 0, 0}, {-10, 0, 0}, {0, 0, 10}, {0, 0, -10}};
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                SceneObject& object = SceneObject::Create("Node", &cubeObject);
                object.SetLayer(nodeLayer);
                object.GetTransform().SetPosition({x * 10.0f, 0.0f, z * 10.0f});
                Node& node = object.AddComponent<Node>();
                NodeLink& link = object.AddComponent<NodeLink>();
                SphereCollider& sphere = object.AddComponent<SphereCollider>();
                // A radius of 1 against a spacing of 10 keeps the spheres of neighbours well
                // apart.
                sphere.SetRadius(1.0f);
                sphere.SetIsTrigger(true);
                for (const Vec3& offset : offsets) {
                    SceneObject& marker = SceneObject::Create("Ray", &object);
                    marker.SetTag("NodelinkRaycast");
                    marker.GetTransform().SetLocalPosition(offset);
                }
                node.SetParentCube(&cube);
                node.SetEffectorSO(_empty.get());
                // Called by hand once the node has its collider, markers, cube and effector, so
                // that initialisation finds them all in place.
                node.AwakeInitialize();
                link.AwakeInitialize();
                // Nodes are added row by row, so node (x, z) has index z * side + x. Start, Goal
                // and the vertex numbers in ToGraph depend on this order.
                _links.emplace_back(&link);
            }
        }
        // Level with the ground, 50 above it: every node's visibility ray (999 units toward the camera) meets it.
        const float extent = side * 10.0f;
        SceneObject& face = SceneObject::Create("Face");
        face.SetLayer(LayerMask::NameToLayer("SliderPlane"));
        face.GetTransform().SetPosition({extent * 0.5f, 50.0f, extent * 0.5f});
        // The face reaches 200 past the grid on each side, since the view is slanted. For side 10
        // it spans -200 to 300 in x and z, while a ray from the node at the origin, climbing 50
        // along the view diagonal, has moved only 50 sideways.
        face.AddComponent<BoxCollider>().SetSize({extent + 400.0f, 1.0f, extent + 400.0f});
        face.AddComponent<SliderPlane>().SetLocation(PlayerSelection::OUTSIDE_PLUM);
        // A separate pass, because a ray can only hit what already exists: linking inside the grid
        // loop would miss the later neighbours and the face.
        for (const Ref<NodeLink>& link : _links) {
            link->LinkNodes();
        }
    }
    // Runs before the members are destroyed, so the nodes are gone before the effector they point
    // to.
    ~GeneratedWorld() { Engine::Instance().Reset(); }
    // The scene lives in the engine singleton, so a copy going out of scope would reset it under
    // the original.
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

    // The same links as a weighted graph: a step costs the left node's priority (0 here) plus 10 when invalid.
    Graph ToGraph() const {
        std::unordered_map<const NodeLink*, int> index;
        for (std::size_t i = 0; i < _links.size(); ++i) {
            // The position in _links becomes the vertex number, so Start is vertex 0 and Goal the
            // last one.
            index[_links[i].Get()] = static_cast<int>(i);
        }
        Graph graph(_links.size());
        for (const Ref<NodeLink>& link : _links) {
            // Edges are directed, so two nodes that list each other give two edges, each with its
            // own cost. Costs are fixed at this moment and do not follow later changes to the
            // nodes.
            for (const NodeContainer& c : link->LinkedNodes()) {
                const int cost = NodeLinkGraph::ModifyPriorityCost(link->Owner(), c.NodeLink->Owner());
                boost::add_edge(index[link.Get()], index[c.NodeLink.Get()], cost, graph);
            }
        }
        return graph;
    }

private:
    std::unique_ptr<EmptyNodeEffector> _empty;
    std::vector<Ref<NodeLink>> _links;
};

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

void BM_PathSearch(benchmark::State& state) {
    GeneratedWorld world(SideFor(state.range(0)));
    // Computed once, outside the timing: the path search takes the reachable set as input.
    const std::vector<Ref<NodeLink>> set = world.Reachable();
    for (auto _ : state) {
        NodePathStack path = NodeLinkGraph::Dijkstra(set, world.Goal().Owner(), world.Start().Owner());
        // Has to follow every search, because the next iteration works on the same nodes, so its
        // cost is part of the result.
        NodeLinkGraph::ResetTravelledNodes(set);
        benchmark::DoNotOptimize(path.size());
    }
    state.counters["nodes"] = world.Count();
}

void BM_BoostDijkstra(benchmark::State& state) {
    GeneratedWorld world(SideFor(state.range(0)));
    const Graph graph = world.ToGraph();
    // Boost writes through the raw pointers passed below, so both arrays need one entry per
    // vertex.
    std::vector<int> distance(boost::num_vertices(graph));
    std::vector<Graph::vertex_descriptor> predecessor(boost::num_vertices(graph));
    for (auto _ : state) {
        boost::dijkstra_shortest_paths(graph, 0,
                                       boost::predecessor_map(predecessor.data()).distance_map(distance.data()));
        benchmark::DoNotOptimize(distance.back());
    }
    state.counters["nodes"] = world.Count();
}

BENCHMARK(BM_ReachableSet)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathSearch)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostDijkstra)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Runs f the given number of times and returns the middle time, which one slow run cannot shift.
// Repeats must be at least 1, or there is no element to return; with 21 runs the result is the
// eleventh smallest.
template <class F>
double MedianMicroseconds(F&& f, int repeats) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The same question both ways on the same graph: the game's search (step tests evaluated live at every
// relaxation and on the walk back) against Boost's on precomputed weights; both must find the same cost.
void PrintComparison() {
    std::printf("\nPath search against boost::dijkstra_shortest_paths on the same graph (median of runs):\n");
    for (int nodes : {100, 1000, 10000}) {
        GeneratedWorld world(SideFor(nodes));
        const std::vector<Ref<NodeLink>> set = world.Reachable();
        const Graph graph = world.ToGraph();
        std::vector<int> distance(boost::num_vertices(graph));
        // Fewer runs on the largest world to limit the total time; both counts are odd, so the
        // median is a single measured run.
        const int repeats = nodes >= 10000 ? 5 : 21;
        std::size_t pathLength = 0;
        const double ours = MedianMicroseconds(
            [&] {
                NodePathStack path = NodeLinkGraph::Dijkstra(set, world.Goal().Owner(), world.Start().Owner());
                NodeLinkGraph::ResetTravelledNodes(set);
                // Each run overwrites the length, and the last one is printed.
                pathLength = path.size();
            },
            repeats);
        const double theirs = MedianMicroseconds(
            [&] { boost::dijkstra_shortest_paths(graph, 0, boost::distance_map(distance.data())); }, repeats);
        // The goal's distance is read after the marks of the last search were reset, so that reset
        // must leave distances alone. On Boost's side the goal is the last vertex, hence
        // distance.back().
        std::printf("  %5d nodes: ours %10.1f us, boost %9.1f us, ratio %6.1f; path %zu nodes, cost ours %d boost %d\n",
                    world.Count(), ours, theirs, ours / theirs, pathLength, world.Goal().NodeDistanceToSource(),
                    distance.back());
    }
}

}  // namespace
}  // namespace tako

// Written out instead of using the library's macro so that the comparison prints after the
// benchmarks. It does so even when a filter selects none of them, but not when an argument is
// unknown.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tako::PrintComparison();
    return 0;
}
