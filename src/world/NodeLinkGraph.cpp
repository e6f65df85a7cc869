#include "world/NodeLinkGraph.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "world/Node.h"
#include "world/NodeLink.h"
#include "world/StepGraph.h"
#include "world/StepTests.h"

namespace tako {

namespace {

constexpr int kInvalidStepCost = 10;
constexpr int kUnreached = INT_MAX;

bool ObstacleOnStep(SceneObject& current, SceneObject& next) {
    const int mask = LayerMask::GetMask("Obstacle");
    const Vec3 from = current.GetTransform().Position();
    return StepTests::HitAlongStep(from, next.GetTransform().Position(), mask) || StepTests::ObstacleAt(from, mask);
}

bool ValidStep(SceneObject& current, SceneObject& next, const Node* currentNode, const Node* nextNode) {
    // Surface, shown side (IsVisible and IsNextNodeWithinCamera ask the same question) and obstacles. The tests
    // have no side effects, so stopping at the first failure gives the same answer.
    return StepTests::SurfacesJoin(currentNode, nextNode) && StepTests::ShownSide(nextNode) &&
           !ObstacleOnStep(current, next);
}

// Per-search values over the step graph's slots, kept between searches so that a steady search allocates
// nothing. A slot belongs to the running search when its stamp is the search's.
struct SearchArrays {
    std::uint32_t search = 0;
    std::vector<std::uint32_t> stamp;
    std::vector<int> distance;
    std::vector<int> previous;      // slot, -1 for none
    std::vector<int> previousLink;  // the link of the step from previous
    std::vector<int> sequence;  // place in `order`
    std::vector<int> heapIndex;
    std::vector<bool> settled;
    std::vector<int> order;  // the queue's first-in order: the start, then the searched set

    struct HeapEntry {
        float priority;
        int sequence;
        int slot;
    };
    std::vector<HeapEntry> heap;

    void Begin(int slots) {
        if (++search == 0) {  // wrapped: no stamp may look current
            std::fill(stamp.begin(), stamp.end(), 0u);
            search = 1;
        }
        Grow(slots);
        order.clear();
        heap.clear();
    }
    void Grow(int slots) {
        const auto n = static_cast<std::size_t>(slots);
        if (stamp.size() < n) {
            stamp.resize(n, 0u);
            distance.resize(n);
            previous.resize(n);
            previousLink.resize(n);
            sequence.resize(n);
            heapIndex.resize(n);
            settled.resize(n);
        }
    }
    bool Has(int slot) const {
        return static_cast<std::size_t>(slot) < stamp.size() && stamp[static_cast<std::size_t>(slot)] == search;
    }
    void Take(int slot) {
        Grow(slot + 1);
        const auto i = static_cast<std::size_t>(slot);
        stamp[i] = search;
        distance[i] = kUnreached;
        previous[i] = -1;
        previousLink[i] = -1;
        settled[i] = false;
        sequence[i] = static_cast<int>(order.size());
        order.push_back(slot);
    }

    // Least priority first; among equals the first queued (the queue's tie rule, kept across updates).
    static bool Before(const HeapEntry& a, const HeapEntry& b) {
        return a.priority < b.priority || (!(b.priority < a.priority) && a.sequence < b.sequence);
    }
    void Place(std::size_t at, const HeapEntry& e) {
        heap[at] = e;
        heapIndex[static_cast<std::size_t>(e.slot)] = static_cast<int>(at);
    }
    void SiftUp(std::size_t at) {
        const HeapEntry e = heap[at];
        while (at > 0) {
            const std::size_t parent = (at - 1) / 2;
            if (!Before(e, heap[parent])) {
                break;
            }
            Place(at, heap[parent]);
            at = parent;
        }
        Place(at, e);
    }
    // Queues the slot or lowers its priority.
    void Push(int slot, float priority, bool queued) {
        if (queued) {
            const auto at = static_cast<std::size_t>(heapIndex[static_cast<std::size_t>(slot)]);
            heap[at].priority = priority;
            SiftUp(at);
            return;
        }
        heap.push_back({priority, sequence[static_cast<std::size_t>(slot)], slot});
        SiftUp(heap.size() - 1);
    }
    int Pop() {
        const int top = heap.front().slot;
        const HeapEntry last = heap.back();
        heap.pop_back();
        const std::size_t count = heap.size();
        if (count > 0) {
            std::size_t at = 0;
            while (true) {
                std::size_t child = 2 * at + 1;
                if (child >= count) {
                    break;
                }
                if (child + 1 < count && Before(heap[child + 1], heap[child])) {
                    ++child;
                }
                if (!Before(heap[child], last)) {
                    break;
                }
                Place(at, heap[child]);
                at = child;
            }
            Place(at, last);
        }
        return top;
    }
};

SearchArrays& Arrays() {
    static SearchArrays arrays;
    return arrays;
}

// The depth-first search of DFS over the step graph; false when a node moved since the graph's answers were
// worked out (links is then left longer than it came).
bool DepthFirst(StepGraph& graph, NodeLink& nodeLink, std::vector<Ref<NodeLink>>& links, bool isIgnoreObstacles) {
    SearchArrays& marks = Arrays();
    marks.Begin(graph.Count());
    for (const Ref<NodeLink>& ref : links) {
        if (NodeLink* link = ref.Get()) {
            const int slot = graph.SlotOf(*link);
            if (slot < 0) {
                return false;
            }
            marks.Take(slot);
        }
    }
    const int first = graph.SlotOf(nodeLink);
    if (first < 0) {
        return false;
    }
    const int nodeLayer = LayerMask::NameToLayer("Node");

    // The recursion of the definition, unrolled onto an explicit stack (worlds can be deep).
    struct Frame {
        int slot;
        std::size_t next;
    };
    static std::vector<Frame> stack;
    stack.clear();
    stack.push_back({first, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        const int u = top.slot;
        const std::vector<NodeContainer>& linked = graph.Link(u).LinkedNodes();
        if (top.next >= linked.size()) {
            stack.pop_back();
            continue;
        }
        const std::size_t index = top.next++;
        NodeLink* n = linked[index].NodeLink.Get();
        if (n == nullptr) {
            continue;
        }
        const int link = graph.FirstLink(u) + static_cast<int>(index);
        const int v = graph.Target(link);
        if (v < 0) {
            return false;  // a live neighbour without a slot: it moved
        }
        if (marks.Has(v) || n->Owner().Layer() != nodeLayer) {
            continue;
        }
        if (!isIgnoreObstacles && !graph.IsValidStep(u, link)) {
            continue;
        }
        links.emplace_back(n);
        marks.Take(v);
        stack.push_back({v, 0});
    }
    return true;
}

// Queues the start and the searched set in the queue's order; false when one of them moved since the graph's
// answers were worked out. goalSlot is -1 when the goal is not queued.
bool Enqueue(StepGraph& graph, NodeLink& start, const NodeLink& goal, const std::vector<Ref<NodeLink>>& nodelinks,
             int& goalSlot) {
    SearchArrays& a = Arrays();
    a.Begin(graph.Count());
    const int startSlot = graph.SlotOf(start);
    if (startSlot < 0) {
        return false;
    }
    a.Take(startSlot);
    goalSlot = &goal == &start ? startSlot : -1;
    const int startId = start.ID();
    for (const Ref<NodeLink>& ref : nodelinks) {
        NodeLink* link = ref.Get();
        if (link == nullptr || link->ID() == startId) {
            continue;
        }
        const int slot = graph.SlotOf(*link);
        if (slot < 0) {
            return false;
        }
        if (a.Has(slot)) {
            continue;  // a repeated entry would only be a second copy
        }
        a.Take(slot);
        if (link == &goal) {
            goalSlot = slot;
        }
    }
    return true;
}

}  // namespace

std::vector<Ref<NodeLink>>& NodeLinkGraph::DFS(NodeLink& nodeLink, std::vector<Ref<NodeLink>>& links,
                                               bool isIgnoreObstacles) {
    StepGraph& graph = StepGraph::Instance();
    const std::size_t given = links.size();
    graph.Sync();
    while (!DepthFirst(graph, nodeLink, links, isIgnoreObstacles)) {
        links.resize(given);
        graph.Forget();  // fresh answers are taken at the current positions: the second run completes
    }
    return links;
}

NodePathStack NodeLinkGraph::Dijkstra(const std::vector<Ref<NodeLink>>& nodelinks, SceneObject& destination,
                                      SceneObject& current) {
    NodePathStack stack;
    NodeLink* start = current.GetComponent<NodeLink>();
    NodeLink* goal = destination.GetComponent<NodeLink>();
    if (start == nullptr || goal == nullptr) {
        return stack;
    }
    if (!IsTraversableSurface(current, destination)) {
        return stack;
    }

    StepGraph& graph = StepGraph::Instance();
    SearchArrays& a = Arrays();
    int goalSlot = -1;
    graph.Sync();
    while (!Enqueue(graph, *start, *goal, nodelinks, goalSlot)) {
        graph.Forget();
    }

    // Only the reached nodes are in the heap: the others would come after every reached one (their priority
    // is the largest int), in queue order, and are settled below without a step. Costs stay far below 2^31,
    // so a reached node never ties with them.
    const int goalId = goal->ID();
    const int startSlot = a.order.front();
    a.distance[static_cast<std::size_t>(startSlot)] = 0;
    a.Push(startSlot, 0.0f, false);
    bool stopped = false;
    while (!a.heap.empty()) {
        const int u = a.Pop();
        if (graph.Id(u) == goalId) {
            stopped = true;
            break;
        }
        const int base = graph.Priority(u) + a.distance[static_cast<std::size_t>(u)];
        const int end = graph.EndLink(u);
        for (int link = graph.FirstLink(u); link < end; ++link) {
            const int v = graph.Target(link);
            // Only queued nodes are open: the others are settled or lie outside the searched set.
            if (v < 0 || !a.Has(v) || a.settled[static_cast<std::size_t>(v)]) {
                continue;
            }
            const int known = a.distance[static_cast<std::size_t>(v)];
            // The step test only adds to the cost: when even a valid step would not improve v, it is not asked.
            if (base >= known) {
                continue;
            }
            const int cost = base + (graph.IsValidStep(u, link) ? 0 : kInvalidStepCost);
            if (cost < known) {
                a.distance[static_cast<std::size_t>(v)] = cost;
                a.previous[static_cast<std::size_t>(v)] = u;
                a.previousLink[static_cast<std::size_t>(v)] = link;
                a.Push(v, static_cast<float>(cost), known != kUnreached);
            }
        }
        a.settled[static_cast<std::size_t>(u)] = true;
    }
    if (!stopped) {
        for (const int slot : a.order) {
            const auto i = static_cast<std::size_t>(slot);
            if (!a.settled[i] && a.distance[i] == kUnreached) {
                if (graph.Id(slot) == goalId) {
                    break;
                }
                a.settled[i] = true;
            }
        }
    }

    // The search values live in the node links.
    for (const int slot : a.order) {
        const auto i = static_cast<std::size_t>(slot);
        NodeLink& link = graph.Link(slot);
        link.SetNodeDistanceToSource(a.distance[i]);
        link.SetPreviousOptimalPathNodeLink(a.previous[i] >= 0 ? &graph.Link(a.previous[i]) : nullptr);
        if (a.settled[i] || slot != startSlot) {
            link.SetIsTravelled(a.settled[i]);
        }
    }

    // A destination outside the searched set has no path.
    if (goalSlot < 0) {
        return stack;
    }
    // Walk back over the predecessors; a failing or view-crossing step throws the whole path away.
    int w = goalSlot;
    stack.emplace(&graph.Link(w).Owner());
    while (a.previous[static_cast<std::size_t>(w)] >= 0) {
        const int u = a.previous[static_cast<std::size_t>(w)];
        const int link = a.previousLink[static_cast<std::size_t>(w)];
        if (!graph.IsValidStep(u, link) || graph.IsTransit(u, link)) {
            return {};
        }
        stack.emplace(&graph.Link(u).Owner());
        w = u;
    }
    // The chain must end at the start: a destination that no step reached has no path.
    if (stack.top().Get() != &current) {
        return {};
    }
    return stack;
}

bool NodeLinkGraph::IsValidPath(SceneObject& current, SceneObject& next) {
    return ValidStep(current, next, current.GetComponent<Node>(), next.GetComponent<Node>());
}

bool NodeLinkGraph::IsTraversableSurface(SceneObject& current, SceneObject& next) {
    return StepTests::SurfacesJoin(current.GetComponent<Node>(), next.GetComponent<Node>());
}

bool NodeLinkGraph::IsVisible(SceneObject& next) { return StepTests::ShownSide(next.GetComponent<Node>()); }

bool NodeLinkGraph::IsNextNodeWithinCamera(SceneObject& next) {
    return StepTests::ShownSide(next.GetComponent<Node>());
}

bool NodeLinkGraph::IsHitObstacle(SceneObject& current, SceneObject& next) { return ObstacleOnStep(current, next); }

bool NodeLinkGraph::IsTransit(SceneObject& current, SceneObject& next) {
    return StepTests::HitAlongStep(current.GetTransform().Position(), next.GetTransform().Position(),
                                   LayerMask::GetMask("CameraSliderPlane"));
}

int NodeLinkGraph::ModifyPriorityCost(SceneObject& current, SceneObject& next) {
    return IsValidPath(current, next) ? 0 : kInvalidStepCost;
}

void NodeLinkGraph::ResetTravelledNodes(const std::vector<Ref<NodeLink>>& list) {
    for (const Ref<NodeLink>& ref : list) {
        if (NodeLink* link = ref.Get()) {
            link->SetIsTravelled(false);
        }
    }
}

}  // namespace tako
