#include "world/NodeLinkGraph.h"

#include <algorithm>
#include <climits>
#include <cstring>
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
// Marks a node that has no distance yet. Adding a cost to it would overflow int, so it must be
// tested before a sum is formed.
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
    // What a relaxation reads and writes, in 16 bytes.
    struct Entry {
        std::uint32_t stamp = 0;  // Open() while queued, Open() + 1 once settled
        int distance = 0;
        int previous = -1;      // slot, -1 for none
        int previousLink = -1;  // the link of the step from previous
    };
    // The queue's order in one number: the priority's bits made to order as unsigned (every float but NaN),
    // then the place in the first-in order, which breaks ties as the queue does.
    static std::uint64_t Key(float priority, int sequence) {
        std::uint32_t bits;
        std::memcpy(&bits, &priority, sizeof bits);
        bits = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(sequence);
    }

    std::uint32_t search = 0;
    std::vector<Entry> slots;
    std::vector<int> sequences;  // by slot: the place in `order`
    std::vector<int> order;  // the queue's first-in order: the start, then the searched set
    std::vector<std::uint64_t> heap;
    std::vector<int> heapIndex;

    std::uint32_t Open() const { return 2 * search; }
    void Begin(int count, bool keepOrder = false) {
        if (++search >= 0x7fffffffu) {  // wrapped: no stamp may look current
            for (Entry& e : slots) {
                e.stamp = 0;
            }
            search = 1;
        }
        if (slots.size() < static_cast<std::size_t>(count)) {
            slots.resize(static_cast<std::size_t>(count));
            sequences.resize(static_cast<std::size_t>(count));
        }
        if (!keepOrder) {
            order.clear();
        }
    }
    Entry& operator[](int slot) { return slots[static_cast<std::size_t>(slot)]; }
    bool Has(int slot) const {
        return static_cast<std::size_t>(slot) < slots.size() &&
               (slots[static_cast<std::size_t>(slot)].stamp | 1u) == Open() + 1;
    }
    // The queue of the last search again: the same slots in the same order, values cleared.
    void Retake() {
        for (const int slot : order) {
            Entry& e = slots[static_cast<std::size_t>(slot)];
            e.stamp = Open();
            e.distance = kUnreached;
            e.previous = -1;
            e.previousLink = -1;
        }
    }
    void Take(int slot) {
        if (slots.size() <= static_cast<std::size_t>(slot)) {
            slots.resize(static_cast<std::size_t>(slot) + 1);
            sequences.resize(static_cast<std::size_t>(slot) + 1);
        }
        Entry& e = slots[static_cast<std::size_t>(slot)];
        e.stamp = Open();
        e.distance = kUnreached;
        e.previous = -1;
        e.previousLink = -1;
        sequences[static_cast<std::size_t>(slot)] = static_cast<int>(order.size());
        order.push_back(slot);
    }
};

// A four-way heap of the queued slots' keys, least on top, over the search's arrays as they stand (nothing is
// taken or resized while it runs; every slot is pushed at most once). A key's low half is the slot's place in
// the queue order, which names the slot.
class Frontier {
public:
    explicit Frontier(SearchArrays& a)
        : _slots(a.slots.data()), _sequences(a.sequences.data()), _count(a.slots.size()), _order(a.order.data()),
          _open(a.Open()) {
        if (a.heap.size() < a.order.size()) {
            a.heap.resize(a.order.size());
            a.heapIndex.resize(a.order.size());
        }
        _heap = a.heap.data();
        _heapIndex = a.heapIndex.data();
    }
    bool Empty() const { return _size == 0; }
    // Queued and not settled.
    bool IsOpen(int slot) const {
        return static_cast<std::size_t>(slot) < _count && _slots[static_cast<std::size_t>(slot)].stamp == _open;
    }
    SearchArrays::Entry& operator[](int slot) const { return _slots[static_cast<std::size_t>(slot)]; }
    void Settle(int slot) const { _slots[static_cast<std::size_t>(slot)].stamp = _open + 1; }

    // Queues the slot or lowers its priority.
    void Push(int slot, float priority, bool queued) {
        const int sequence = _sequences[static_cast<std::size_t>(slot)];
        SiftUp(queued ? static_cast<std::size_t>(_heapIndex[sequence]) : _size++, SearchArrays::Key(priority, sequence));
    }
    int Pop() {
        const int top = _order[static_cast<std::uint32_t>(_heap[0])];
        const std::uint64_t last = _heap[--_size];
        const std::size_t count = _size;
        if (count > 0) {
            std::size_t at = 0;
            while (true) {
                const std::size_t first = kWays * at + 1;
                if (first >= count) {
                    break;
                }
                const std::size_t end = first + kWays < count ? first + kWays : count;
                std::size_t least = first;
                for (std::size_t c = first + 1; c < end; ++c) {
                    if (_heap[c] < _heap[least]) {
                        least = c;
                    }
                }
                if (last <= _heap[least]) {
                    break;
                }
                Place(at, _heap[least]);
                at = least;
            }
            Place(at, last);
        }
        return top;
    }

private:
    static constexpr std::size_t kWays = 4;

    void Place(std::size_t at, std::uint64_t key) {
        _heap[at] = key;
        _heapIndex[static_cast<std::uint32_t>(key)] = static_cast<int>(at);
    }
    void SiftUp(std::size_t at, std::uint64_t key) {
        while (at > 0) {
            const std::size_t parent = (at - 1) / kWays;
            if (_heap[parent] <= key) {
                break;
            }
            Place(at, _heap[parent]);
            at = parent;
        }
        Place(at, key);
    }

    SearchArrays::Entry* _slots;
    const int* _sequences;
    std::size_t _count;
    const int* _order;
    std::uint32_t _open;
    std::uint64_t* _heap = nullptr;
    int* _heapIndex = nullptr;  // by place in the queue order
    std::size_t _size = 0;
};

// GetComponent<NodeLink>() by the registered type rather than dynamic_cast (the same first live link).
NodeLink* LinkOf(const SceneObject& object) {
    const TypeInfo& type = NodeLink::StaticTypeInfo();
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (c.GetTypeInfo().IsA(type) && c.IsAlive()) {
            return static_cast<NodeLink*>(&c);
        }
    }
    return nullptr;
}

// One for the reachable sets, one for the paths: a path search can reuse its queue order while the reachable
// searches in between leave it alone.
SearchArrays& DepthFirstArrays() {
    static SearchArrays arrays;
    return arrays;
}
SearchArrays& PathArrays() {
    static SearchArrays arrays;
    return arrays;
}

// What the last path search queued: asked again with the same set and start while the slots stand, it takes
// the same queue without looking at the links.
struct LastQueue {
    std::vector<Ref<NodeLink>> set;
    const NodeLink* start = nullptr;
    std::uint32_t epoch = 0;

    bool Matches(const std::vector<Ref<NodeLink>>& nodelinks, const NodeLink& from, std::uint32_t graphEpoch) const {
        if (start != &from || epoch != graphEpoch || set.size() != nodelinks.size()) {
            return false;
        }
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (!set[i].SameHandle(nodelinks[i])) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

std::vector<Ref<NodeLink>>& NodeLinkGraph::DFS(NodeLink& nodeLink, std::vector<Ref<NodeLink>>& links,
                                               bool isIgnoreObstacles) {
    StepGraph& graph = StepGraph::Instance();
    graph.Sync();
    SearchArrays& marks = DepthFirstArrays();
    marks.Begin(graph.Count());
    for (const Ref<NodeLink>& ref : links) {
        if (NodeLink* link = ref.Get()) {
            marks.Take(graph.SlotOf(*link));
        }
    }
    const int nodeLayer = LayerMask::NameToLayer("Node");

    // The recursion of the definition, unrolled onto an explicit stack (worlds can be deep).
    struct Frame {
        int slot;
        std::size_t next;
    };
    static std::vector<Frame> stack;
    stack.clear();
    stack.push_back({graph.SlotOf(nodeLink), 0});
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
    return links;
}

NodePathStack NodeLinkGraph::Dijkstra(const std::vector<Ref<NodeLink>>& nodelinks, SceneObject& destination,
                                      SceneObject& current) {
    NodePathStack stack;
    NodeLink* start = LinkOf(current);
    NodeLink* goal = LinkOf(destination);
    if (start == nullptr || goal == nullptr) {
        return stack;
    }
    if (!StepTests::SurfacesJoin(start->GetNode(), goal->GetNode())) {
        return stack;
    }

    // The start, then every other node of the set in list order (compared by id), each once.
    StepGraph& graph = StepGraph::Instance();
    graph.Sync();
    SearchArrays& a = PathArrays();
    static LastQueue last;
    const int startSlot = graph.SlotOf(*start);
    if (last.Matches(nodelinks, *start, graph.Epoch())) {
        // Same links, none gone (a link that goes tells the graph, which then gives up its slots).
        a.Begin(graph.Count(), true);
        a.Retake();
    } else {
        a.Begin(graph.Count());
        a.Take(startSlot);
        const int startId = start->ID();
        for (const Ref<NodeLink>& ref : nodelinks) {
            NodeLink* link = ref.Get();
            if (link == nullptr || link->ID() == startId) {
                continue;
            }
            const int slot = graph.SlotOf(*link);
            if (a.Has(slot)) {
                continue;  // a repeated entry would only be a second copy
            }
            a.Take(slot);
        }
        last.set.assign(nodelinks.begin(), nodelinks.end());
        last.start = start;
        last.epoch = graph.Epoch();
    }
    int goalSlot = goal == start ? startSlot : graph.SlotOf(*goal);
    if (!a.Has(goalSlot)) {
        goalSlot = -1;
    }

    // Only the reached nodes are in the heap: the others would come after every reached one (their priority
    // is the largest int), in queue order, and are settled below without a step. Costs stay far below 2^31,
    // so a reached node never ties with them.
    const int goalId = goal->ID();
    Frontier frontier(a);
    frontier[startSlot].distance = 0;
    frontier.Push(startSlot, 0.0f, false);
    bool stopped = false;
    while (!frontier.Empty()) {
        const int u = frontier.Pop();
        if (graph.Id(u) == goalId) {
            stopped = true;
            break;
        }
        const int base = graph.Priority(u) + frontier[u].distance;
        const int end = graph.EndLink(u);
        for (int link = graph.FirstLink(u); link < end; ++link) {
            const int v = graph.Target(link);
            // Only queued nodes are open: the others are settled or lie outside the searched set.
            if (!frontier.IsOpen(v)) {
                continue;
            }
            SearchArrays::Entry& e = frontier[v];
            const int known = e.distance;
            // The step test only adds to the cost: when even a valid step would not improve v, it is not asked.
            if (base >= known) {
                continue;
            }
            const int cost = base + (graph.IsValidStep(u, link) ? 0 : kInvalidStepCost);
            if (cost < known) {
                e.distance = cost;
                e.previous = u;
                e.previousLink = link;
                frontier.Push(v, static_cast<float>(cost), known != kUnreached);
            }
        }
        frontier.Settle(u);
    }
    const std::uint32_t settled = a.Open() + 1;
    if (!stopped) {
        for (const int slot : a.order) {
            std::uint32_t& stamp = a[slot].stamp;
            if (stamp != settled && a[slot].distance == kUnreached) {
                if (graph.Id(slot) == goalId) {
                    break;
                }
                stamp = settled;
            }
        }
    }

    // The search values live in the node links.
    static const Ref<NodeLink> none;
    for (const int slot : a.order) {
        const SearchArrays::Entry& e = a[slot];
        NodeSearchValues& values = NodeSearchValues::Of(graph.LinkRef(slot).HandleSlot());
        values.distance = e.distance;
        values.previous = e.previous >= 0 ? graph.LinkRef(e.previous) : none;
        const bool isSettled = e.stamp == settled;
        if (isSettled || slot != startSlot) {
            values.travelled = isSettled;
        }
    }

    // A destination outside the searched set has no path.
    if (goalSlot < 0) {
        return stack;
    }
    // Walk back over the predecessors; a failing or view-crossing step throws the whole path away.
    std::size_t length = 1;
    for (int w = goalSlot; a[w].previous >= 0; w = a[w].previous) {
        const int u = a[w].previous;
        const int link = a[w].previousLink;
        if (!graph.IsValidStep(u, link) || graph.IsTransit(u, link)) {
            return stack;
        }
        ++length;
    }
    std::vector<Ref<SceneObject>> path;
    path.reserve(length);
    for (int w = goalSlot; w >= 0; w = a[w].previous) {
        path.emplace_back(&graph.Link(w).Owner());
    }
    // The chain must end at the start: a destination that no step reached has no path.
    if (path.back().Get() != &current) {
        return stack;
    }
    return NodePathStack(std::move(path));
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
    // The same charge that Dijkstra works out for itself: 0 for a valid step, 10 for a failing
    // one.
    return IsValidPath(current, next) ? 0 : kInvalidStepCost;
}

void NodeLinkGraph::ResetTravelledNodes(const std::vector<Ref<NodeLink>>& list) {
    for (const Ref<NodeLink>& ref : list) {
        if (ref.Get() != nullptr) {
            NodeSearchValues::Of(ref.HandleSlot()).travelled = false;  // the link's own values, without a visit
        }
    }
}

}  // namespace tako
