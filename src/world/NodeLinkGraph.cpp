#include "world/NodeLinkGraph.h"

#include <climits>
#include <cstddef>
#include <unordered_set>
#include <utility>

#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/math/PriorityQueue.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/Slider.h"
#include "world/Cube.h"
#include "world/Node.h"
#include "world/NodeEffectorSO.h"
#include "world/NodeLink.h"

namespace tako {

namespace {

constexpr float kStepLength = 10.0f;
constexpr float kObstacleRadius = 1.0f;
constexpr int kInvalidStepCost = 10;
constexpr int kUnreached = INT_MAX;

bool IsWallOrCorner(NodeSurface s) {
    return s == NodeSurface::CORNER || s == NodeSurface::WALLX || s == NodeSurface::WALLZ;
}

bool SurfacesJoin(const Node* current, const Node* next) {
    if (current == nullptr || next == nullptr) {
        return false;
    }
    const NodeSurface s = current->NodeSurface();
    const NodeSurface t = next->NodeSurface();
    if (t == NodeSurface::OVERLAP) {
        return false;
    }
    return s == t || (IsWallOrCorner(s) && IsWallOrCorner(t));
}

bool ShownSide(const Node* next) {
    if (next == nullptr) {
        return false;
    }
    const Cube* cube = next->ParentCube();
    return cube != nullptr && Slider::IsVisible(next->GetTransform(), cube->CubeLocationType());
}

bool ObstacleOnStep(SceneObject& current, SceneObject& next) {
    const int mask = LayerMask::GetMask("Obstacle");
    const Vec3 from = current.GetTransform().Position();
    const Vec3 direction = next.GetTransform().Position() - from;
    if (Physics::Raycast(from, direction, kStepLength, mask).has_value()) {
        return true;
    }
    return !Physics::OverlapSphere(from, kObstacleRadius, mask).empty();
}

bool ValidStep(SceneObject& current, SceneObject& next, const Node* currentNode, const Node* nextNode) {
    // Surface, shown side (IsVisible and IsNextNodeWithinCamera ask the same question) and obstacles. The tests
    // have no side effects, so stopping at the first failure gives the same answer.
    return SurfacesJoin(currentNode, nextNode) && ShownSide(nextNode) && !ObstacleOnStep(current, next);
}

int NodePriorityOf(const Node* node) {
    const NodeEffectorSO* effector = node != nullptr ? node->EffectorSO() : nullptr;
    return effector != nullptr ? effector->NodePriority() : 0;
}

}  // namespace

std::vector<Ref<NodeLink>>& NodeLinkGraph::DFS(NodeLink& nodeLink, std::vector<Ref<NodeLink>>& links,
                                               bool isIgnoreObstacles) {
    // The recursion of the definition, unrolled onto an explicit stack (worlds can be deep); a hash set
    // mirrors `links` for the membership test.
    std::unordered_set<const NodeLink*> members;
    members.reserve(links.size() * 2 + 16);
    for (const Ref<NodeLink>& link : links) {
        members.insert(link.Get());
    }
    const int nodeLayer = LayerMask::NameToLayer("Node");

    struct Frame {
        NodeLink* link;
        std::size_t next;
    };
    std::vector<Frame> stack;
    stack.push_back({&nodeLink, 0});
    while (!stack.empty()) {
        const std::size_t top = stack.size() - 1;
        NodeLink* u = stack[top].link;
        const std::vector<NodeContainer>& linked = u->LinkedNodes();
        if (stack[top].next >= linked.size()) {
            stack.pop_back();
            continue;
        }
        NodeLink* n = linked[stack[top].next++].NodeLink.Get();
        if (n == nullptr || members.count(n) != 0 || n->Owner().Layer() != nodeLayer) {
            continue;
        }
        if (!isIgnoreObstacles && !ValidStep(u->Owner(), n->Owner(), u->GetNode(), n->GetNode())) {
            continue;
        }
        links.emplace_back(n);
        members.insert(n);
        stack.push_back({n, 0});
    }
    return links;
}

NodePathStack NodeLinkGraph::Dijkstra(const std::vector<Ref<NodeLink>>& nodelinks, SceneObject& destination,
                                      SceneObject& current) {
    PriorityQueue<NodeLink*> queue;
    NodePathStack stack;
    NodeLink* start = current.GetComponent<NodeLink>();
    NodeLink* goal = destination.GetComponent<NodeLink>();
    if (start == nullptr || goal == nullptr) {
        return stack;
    }
    if (!IsTraversableSurface(current, destination)) {
        return stack;
    }

    start->SetNodeDistanceToSource(0);
    start->SetPreviousOptimalPathNodeLink(nullptr);
    queue.Enqueue(start, 0.0f);
    for (const Ref<NodeLink>& ref : nodelinks) {
        NodeLink* link = ref.Get();
        if (link == nullptr || link->ID() == start->ID() || queue.Contains(link)) {
            continue;  // the start is queued already; a repeated entry would only be a second copy
        }
        link->SetNodeDistanceToSource(kUnreached);
        link->SetPreviousOptimalPathNodeLink(nullptr);
        link->SetIsTravelled(false);
        queue.Enqueue(link, static_cast<float>(kUnreached));
    }

    while (queue.Count() > 0) {
        NodeLink* u = queue.Dequeue();
        if (u->ID() == goal->ID()) {
            break;
        }
        // A node no step has reached yet has no distance to build on.
        if (u->NodeDistanceToSource() != kUnreached) {
            const Node* uNode = u->GetNode();
            const int priority = NodePriorityOf(uNode);
            SceneObject& uObject = u->Owner();
            for (const NodeContainer& container : u->LinkedNodes()) {
                NodeLink* v = container.NodeLink.Get();
                // Only queued nodes are open: the others are settled or lie outside the searched set (a
                // neighbour the reachable search left out, whose values are left over from an earlier search).
                if (v == nullptr || v->IsTravelled() || !queue.Contains(v)) {
                    continue;
                }
                // The step test only adds to the cost: when even a valid step would not improve v, its answer
                // cannot matter (it has no side effects), so the casts are skipped.
                const int base = priority + u->NodeDistanceToSource();
                if (base >= v->NodeDistanceToSource()) {
                    continue;
                }
                SceneObject& vObject = v->Owner();
                const int stepCost = ValidStep(uObject, vObject, uNode, v->GetNode()) ? 0 : kInvalidStepCost;
                const int cost = base + stepCost;
                if (cost < v->NodeDistanceToSource()) {
                    v->SetNodeDistanceToSource(cost);
                    v->SetPreviousOptimalPathNodeLink(u);
                    queue.UpdatePriority(v, static_cast<float>(cost));
                }
            }
        }
        u->SetIsTravelled(true);
    }

    // Walk back over the predecessors; a failing or view-crossing step throws the whole path away.
    std::unordered_set<const NodeLink*> walked;
    for (NodeLink* w = goal; w != nullptr; w = w->PreviousOptimalPathNodeLink()) {
        if (!walked.insert(w).second) {
            return {};  // predecessors left over from an earlier search run in a circle
        }
        SceneObject& wObject = w->Owner();
        if (!stack.empty()) {
            SceneObject* top = stack.top().Get();
            if (top == nullptr || !IsValidPath(wObject, *top) || IsTransit(wObject, *top)) {
                return {};
            }
        }
        stack.emplace(&wObject);
    }
    // The chain must end at the start: a destination that no step reached has no path.
    if (stack.empty() || stack.top().Get() != &current) {
        return {};
    }
    return stack;
}

bool NodeLinkGraph::IsValidPath(SceneObject& current, SceneObject& next) {
    return ValidStep(current, next, current.GetComponent<Node>(), next.GetComponent<Node>());
}

bool NodeLinkGraph::IsTraversableSurface(SceneObject& current, SceneObject& next) {
    return SurfacesJoin(current.GetComponent<Node>(), next.GetComponent<Node>());
}

bool NodeLinkGraph::IsVisible(SceneObject& next) { return ShownSide(next.GetComponent<Node>()); }

bool NodeLinkGraph::IsNextNodeWithinCamera(SceneObject& next) { return ShownSide(next.GetComponent<Node>()); }

bool NodeLinkGraph::IsHitObstacle(SceneObject& current, SceneObject& next) { return ObstacleOnStep(current, next); }

bool NodeLinkGraph::IsTransit(SceneObject& current, SceneObject& next) {
    const Vec3 from = current.GetTransform().Position();
    const Vec3 direction = next.GetTransform().Position() - from;
    return Physics::Raycast(from, direction, kStepLength, LayerMask::GetMask("CameraSliderPlane")).has_value();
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
