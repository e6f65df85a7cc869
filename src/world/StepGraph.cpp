/*
 * Keeps the answers of the step tests between searches, so each is worked out at most once until
 * the world changes. A caller runs Sync first, turns a node link into a slot with SlotOf, walks
 * its links from FirstLink to EndLink and asks about each step. Slots and link indices are plain
 * array positions, so they hold only until the next Forget, which empties the arrays and raises
 * the epoch.
 */
#include "world/StepGraph.h"

#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Slider.h"
#include "world/Node.h"
#include "world/NodeEffectorSO.h"
#include "world/NodeLink.h"
#include "world/StepTests.h"

namespace tako {

StepGraph& StepGraph::Instance() {
    static StepGraph graph;
    return graph;
}

void StepGraph::Sync() {
    const std::uint64_t layers = LayerMask::TableVersion();
    // The masks come from the layer table, so they are renewed before _lookMask is used below to
    // ask for the physics version.
    if (layers != _syncedLayerTable) {
        Forget();
        _syncedLayerTable = layers;
        _obstacleMask = LayerMask::GetMask("Obstacle");
        _lookMask = LayerMask::GetMask("SliderPlane", "Obstacle", "CameraSliderPlane");
        _seamMask = LayerMask::GetMask("CameraSliderPlane");
    }
    const std::uint64_t physics = PhysicsWorld::Instance().LayersVersion(_lookMask);
    const Vec3 view = Slider::ViewDirection;
    if (physics != _syncedPhysics || _modelVersion != _syncedModel || view.x != _syncedView.x ||
        view.y != _syncedView.y || view.z != _syncedView.z) {
        Forget();
        _syncedPhysics = physics;
        _syncedModel = _modelVersion;
        _syncedView = view;
    }
    // Something moved somewhere: look whether it was one of the nodes.
    const std::uint64_t transforms = Transform::LatestWorldVersion();
    // The latest version covers every transform, so a change need not concern a node. If it goes
    // from 7 to 8 because of some other object, NodesStayed finds all nodes in place, the answers
    // stay, and noting 8 spares the next Sync the walk.
    if (transforms != _syncedTransforms) {
        if (!NodesStayed()) {
            Forget();
        }
        _syncedTransforms = transforms;
    }
}

bool StepGraph::NodesStayed() const {
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        // The reference is tested first because the raw transform pointer must not be followed
        // once its node link is gone.
        if (_refs[i].Get() == nullptr || _nodes[i].transform->WorldVersion() != _nodes[i].transformVersion) {
            return false;
        }
    }
    return true;
}

void StepGraph::Forget() {
    _hot.clear();
    _refs.clear();
    _nodes.clear();
    _links.clear();
    // Raising the epoch makes the slot remembered by every node link stale at once, without
    // visiting the links; SlotOf then adds them afresh.
    ++_epoch;
}

int StepGraph::Add(NodeLink& link) {
    const int slot = static_cast<int>(_nodes.size());
    NodeState& n = _nodes.emplace_back();
    HotState& h = _hot.emplace_back();
    _refs.emplace_back(&link);
    n.node = link.GetNode();
    n.transform = &link.GetTransform();
    n.transformVersion = n.transform->WorldVersion();
    h.id = link.ID();
    const NodeEffectorSO* effector = n.node != nullptr ? n.node->EffectorSO() : nullptr;
    // A node link without a node, or a node without an effector, costs 0.
    h.priority = effector != nullptr ? effector->NodePriority() : 0;
    link._graphEpoch = _epoch;
    link._graphSlot = slot;
    return slot;
}

int StepGraph::BuildLinks(int slot) {
    const int first = static_cast<int>(_links.size());
    NodeLink& link = Link(slot);
    for (const NodeContainer& container : link.LinkedNodes()) {
        // An entry is added even for a neighbour that is gone, with target -1, so that positions
        // stay in step with LinkedNodes(). SlotOf may add nodes but never links, so this node's
        // links stay contiguous and l stays valid.
        LinkState& l = _links.emplace_back();
        if (NodeLink* next = container.NodeLink.Get()) {
            l.target = SlotOf(*next);
        }
    }
    // Targets are added after their links' slot (and Add may have moved _nodes): resolve the surfaces now.
    for (int i = first; i < static_cast<int>(_links.size()); ++i) {
        LinkState& l = _links[static_cast<std::size_t>(i)];
        if (l.target >= 0) {
            l.surfacesJoin = StepTests::SurfacesJoin(_nodes[static_cast<std::size_t>(slot)].node,
                                                     _nodes[static_cast<std::size_t>(l.target)].node);
        }
    }
    // Taken only now, since adding neighbours may have moved _hot. With 5 links already stored and
    // 3 neighbours, the range is 5 up to but not including 8.
    HotState& h = _hot[static_cast<std::size_t>(slot)];
    h.firstLink = first;
    h.endLink = static_cast<int>(_links.size());
    return first;
}

bool StepGraph::Shown(int slot) {
    NodeState& n = _nodes[static_cast<std::size_t>(slot)];
    if (n.shown < 0) {
        n.shown = StepTests::ShownSide(n.node) ? 1 : 0;
    }
    return n.shown != 0;
}

bool StepGraph::ObstacleAt(int slot) {
    NodeState& n = _nodes[static_cast<std::size_t>(slot)];
    // Kept per node, so all links leaving this node share one physics query.
    if (n.obstacleAt < 0) {
        n.obstacleAt = StepTests::ObstacleAt(n.transform->Position(), _obstacleMask) ? 1 : 0;
    }
    return n.obstacleAt != 0;
}

bool StepGraph::WorkOutStep(int slot, int link) {
    LinkState& l = _links[static_cast<std::size_t>(link)];
    // The target test must come first, as Shown indexes with it. The obstacle test is on the node
    // being left, not the one entered, and the query along the step runs only if all of these
    // pass.
    bool valid = l.target >= 0 && l.surfacesJoin && Shown(l.target) && !ObstacleAt(slot);
    if (valid) {
        const Vec3 from = _nodes[static_cast<std::size_t>(slot)].transform->Position();
        const Vec3 to = _nodes[static_cast<std::size_t>(l.target)].transform->Position();
        valid = !StepTests::HitAlongStep(from, to, _obstacleMask);
    }
    l.valid = valid ? 1 : 0;
    return valid;
}

bool StepGraph::IsTransit(int slot, int link) {
    LinkState& l = _links[static_cast<std::size_t>(link)];
    if (l.transit < 0) {
        const Vec3 from = _nodes[static_cast<std::size_t>(slot)].transform->Position();
        // With the neighbour gone, the step is tested from the node's position to itself.
        const Vec3 to = l.target >= 0 ? _nodes[static_cast<std::size_t>(l.target)].transform->Position() : from;
        l.transit = StepTests::HitAlongStep(from, to, _seamMask) ? 1 : 0;
    }
    return l.transit != 0;
}

}  // namespace tako
