/*
 * Builds the links between neighbouring nodes from raycasts. AwakeInitialize rebuilds the rays
 * from the marker children and subscribes OnRayHit to them; LinkNodes then casts them, and
 * OnRayHit appends a link for each hit whose surface pair CanLink accepts. The rays must therefore
 * be built and subscribed before LinkNodes runs, or the list stays empty. Changes to the links
 * invalidate the shared StepGraph, which the path search reads.
 */
#include "world/NodeLink.h"

#include "platform/core/LayerMask.h"
#include "platform/physics/Collider.h"
#include "world/Node.h"
#include "world/StepGraph.h"

namespace tako {

namespace {

// Whether a node on surface s links to a neighbour on surface t.
bool CanLink(NodeSurface s, NodeSurface t) {
    // Equal surfaces join, except that OVERLAP links to nothing, not even another OVERLAP.
    // Otherwise only a corner and a wall join, in either direction: CORNER with WALLX links, WALLX
    // with WALLZ does not.
    if (s != NodeSurface::OVERLAP && s == t) {
        return true;
    }
    const bool tIsWall = t == NodeSurface::WALLX || t == NodeSurface::WALLZ;
    const bool sIsWall = s == NodeSurface::WALLX || s == NodeSurface::WALLZ;
    return (s == NodeSurface::CORNER && tIsWall) || (sIsWall && t == NodeSurface::CORNER);
}

}  // namespace

NodeLink::NodeLink() {
    // A slot freed by an earlier object holds that object's values: start afresh.
    std::vector<NodeSearchValues>& table = NodeSearchValues::_table;
    // Grows only when needed: slot 7 with 5 entries resizes to 8. Growth can move the entries, so
    // no reference from NodeSearchValues::Of may be held while a link is created.
    if (table.size() <= HandleSlot()) {
        table.resize(static_cast<std::size_t>(HandleSlot()) + 1);
    }
    table[HandleSlot()] = NodeSearchValues{};
}

void NodeLink::AwakeInitialize() {
    StepGraph::Invalidate();
    _linkedNodes.clear();
    SetIsTravelled(false);
    // The path search tells links apart by this id, which is 0 until set here.
    _id = Id();
    InitializeNodeRayList();
    InitializeRays();
    AddRayHits();
}

void NodeLink::InitializeNodeRayList() {
    RemoveRayHits();
    _nodeRays.clear();
    const int nodeMask = LayerMask::GetMask("Node");
    SceneObject& self = Owner();
    for (SceneObject* child : self.Children()) {
        if (child->CompareTag("NodelinkRaycast") && child->ActiveSelf()) {
            _nodeRays.emplace_back(child->Name(), &self, child, nodeMask);
        }
    }
}

void NodeLink::InitializeRays() {
    for (CustomPhysicsRaycast3D& ray : _nodeRays) {
        ray.Initialize();
    }
}

void NodeLink::AddRayHits() {
    for (CustomPhysicsRaycast3D& ray : _nodeRays) {
        ray.RayHit.Add(this, &NodeLink::OnRayHit);
    }
}

void NodeLink::RemoveRayHits() {
    for (CustomPhysicsRaycast3D& ray : _nodeRays) {
        ray.RayHit.Remove(this, &NodeLink::OnRayHit);
    }
}

void NodeLink::LinkNodes() {
    StepGraph::Invalidate();
    _linkedNodes.clear();
    for (CustomPhysicsRaycast3D& ray : _nodeRays) {
        ray.Cast();
    }
}

Node* NodeLink::GetNode() const {
    Node* node = _node.Get();
    // A remembered node that is gone or sits on another object is looked up again, as is a null
    // result.
    if (node == nullptr || &node->Owner() != &Owner()) {
        node = GetComponent<Node>();
        _node = node;
    }
    return node;
}

void NodeLink::Destroyed() {
    StepGraph::Invalidate();
    RemoveRayHits();
}

void NodeLink::OnRayHit(CustomPhysicsRaycast3D& ray, CustomPhysicsRaycast3DArgs& args) {
    (void)ray;
    const Node* self = GetNode();
    if (self == nullptr) {
        return;
    }
    const SceneObject& own = Owner();
    for (const RaycastHit& hit : args.Hits) {
        Collider* collider = hit.collider.Get();
        // The node's own collider is skipped, since equal surfaces would otherwise link the node
        // to itself.
        if (collider == nullptr || &collider->Owner() == &own) {
            continue;
        }
        NodeLink* candidate = collider->GetComponent<NodeLink>();
        const Node* candidateNode = candidate != nullptr ? candidate->GetNode() : nullptr;
        if (candidateNode == nullptr) {
            continue;
        }
        if (CanLink(self->NodeSurface(), candidateNode->NodeSurface())) {
            NodeContainer container;
            container.NodeLink = candidate;
            _linkedNodes.push_back(std::move(container));
            StepGraph::Invalidate();
        }
    }
}

}  // namespace tako
