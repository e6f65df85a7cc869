#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "world/NodeLink.h"

namespace tako {

class Node;
class SceneObject;
class Transform;

// The step tests of the path search kept as world state. Every answer (is a node on the shown side of its
// world, is there an obstacle on it, does a step hit an obstacle or cross the seam between the views) is
// worked out on first use and kept until something that decides it changes: a collider on layer "SliderPlane",
// "Obstacle" or "CameraSliderPlane" moving, joining or leaving, any object changing layer, the view direction,
// a node moving, or the world model telling Invalidate() (a node's surface, effector or cube, a cube's world,
// a node's links, a node or link coming or going). Then everything is forgotten at once.
//
// Nodes live in dense slots, links in one array per node in link order, so that the searches run over plain
// arrays. A node link remembers its own slot. One search at a time (the game never nests them).
class StepGraph {
public:
    static StepGraph& Instance();

    // Something the step tests read changed in the world model.
    static void Invalidate() { ++_modelVersion; }

    // Forgets the kept answers when the physics world, the view, a node's position or the world model changed
    // since they were worked out. Call before working with slots.
    void Sync();
    // The node link's slot, taken on first use.
    int SlotOf(NodeLink& link) { return link._graphEpoch == _epoch ? link._graphSlot : Add(link); }
    void Forget();

    int Count() const { return static_cast<int>(_hot.size()); }
    // Changes whenever the slots are given up (Forget()).
    std::uint32_t Epoch() const { return _epoch; }
    NodeLink& Link(int slot) const { return *_refs[static_cast<std::size_t>(slot)].Get(); }
    const Ref<NodeLink>& LinkRef(int slot) const { return _refs[static_cast<std::size_t>(slot)]; }
    int Id(int slot) const { return _hot[static_cast<std::size_t>(slot)].id; }
    int Priority(int slot) const { return _hot[static_cast<std::size_t>(slot)].priority; }
    // The first of the node's links in the link array and one past the last, in the order of its LinkedNodes().
    // Worked out on first use.
    int FirstLink(int slot) {
        const int first = _hot[static_cast<std::size_t>(slot)].firstLink;
        return first >= 0 ? first : BuildLinks(slot);
    }
    int EndLink(int slot) const { return _hot[static_cast<std::size_t>(slot)].endLink; }
    // The slot a link leads to; -1 for a neighbour that is gone.
    int Target(int link) const { return _links[static_cast<std::size_t>(link)].target; }
    // The step test of the link from `slot`: the surfaces join, the neighbour is on the shown side and no
    // obstacle is on the step.
    bool IsValidStep(int slot, int link) {
        const std::int8_t valid = _links[static_cast<std::size_t>(link)].valid;
        return valid >= 0 ? valid != 0 : WorkOutStep(slot, link);
    }
    // The step crosses the seam between the views.
    bool IsTransit(int slot, int link);

private:
    StepGraph() = default;

    // What the searches read of every node, kept dense.
    struct HotState {
        int id = 0;
        int priority = 0;
        int firstLink = -1;  // -1 until the links are built
        int endLink = -1;
    };
    struct NodeState {
        const Node* node = nullptr;
        const Transform* transform = nullptr;
        std::uint64_t transformVersion = 0;
        std::int8_t shown = -1;  // -1 unknown, 0 false, 1 true
        std::int8_t obstacleAt = -1;
    };
    struct LinkState {
        int target = -1;
        bool surfacesJoin = false;
        std::int8_t valid = -1;
        std::int8_t transit = -1;
    };

    int Add(NodeLink& link);
    int BuildLinks(int slot);
    bool WorkOutStep(int slot, int link);
    // True when every kept node is alive and where its answers were worked out.
    bool NodesStayed() const;
    bool Shown(int slot);
    bool ObstacleAt(int slot);

    static inline std::uint64_t _modelVersion = 1;

    std::vector<HotState> _hot;
    std::vector<Ref<NodeLink>> _refs;  // the node links, dense: the searches write through them
    std::vector<NodeState> _nodes;
    std::vector<LinkState> _links;
    std::uint32_t _epoch = 1;  // slots a node link remembers are valid for this epoch only
    std::uint64_t _syncedModel = 0;
    std::uint64_t _syncedPhysics = 0;
    Vec3 _syncedView{};
    std::uint64_t _syncedLayerTable = 0;
    std::uint64_t _syncedTransforms = 0;  // Transform::LatestWorldVersion() when the nodes were last seen in place
    int _lookMask = 0;  // every layer a step test looks at
    int _obstacleMask = 0;
    int _seamMask = 0;
};

}  // namespace tako
