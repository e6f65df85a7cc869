#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "world/CustomPhysicsRaycast3D.h"
#include "world/NodeContainer.h"

namespace tako {

class Node;

// The path search's values of one node link. They are kept in one table by the link's object slot rather than
// in the link itself, so that a search writes them, and the caller clears the marks, without touching every
// link object.
struct NodeSearchValues {
    int distance = 0;
    bool travelled = false;
    Ref<NodeLink> previous;

    // The values of the link whose object slot this is.
    static NodeSearchValues& Of(std::uint32_t objectSlot) { return _table[objectSlot]; }

private:
    friend class NodeLink;
    static inline std::vector<NodeSearchValues> _table;
};

// A node's links to its neighbours, found by casting a ray toward each marker child (tagged
// "NodelinkRaycast") against layer "Node". Also holds the path search's per-search values, so one search runs
// at a time per world.
class NodeLink : public Component {
    TAKO_COMPONENT(NodeLink, Component)

public:
    NodeLink();

    // New empty link list, marks cleared, id taken, rays rebuilt, initialised and subscribed.
    void AwakeInitialize();
    // Unsubscribes the old rays, then one ray per direct, active marker child, in child order.
    void InitializeNodeRayList();
    void InitializeRays();
    void AddRayHits();
    void RemoveRayHits();
    // Empties the links and casts every ray; the hit handler refills the list.
    void LinkNodes();

    std::vector<CustomPhysicsRaycast3D>& NodeRays() { return _nodeRays; }
    const std::vector<NodeContainer>& LinkedNodes() const { return _linkedNodes; }

    bool IsTravelled() const { return Search().travelled; }
    void SetIsTravelled(bool travelled) { Search().travelled = travelled; }
    int ID() const { return _id; }
    int NodeDistanceToSource() const { return Search().distance; }
    void SetNodeDistanceToSource(int distance) { Search().distance = distance; }
    NodeLink* PreviousOptimalPathNodeLink() const { return Search().previous.Get(); }
    void SetPreviousOptimalPathNodeLink(NodeLink* previous) { Search().previous = previous; }

    // The Node on the same object (null when it has none); remembered after the first look-up.
    Node* GetNode() const;

    void Destroyed() override;

private:
    friend class StepGraph;

    void OnRayHit(CustomPhysicsRaycast3D& ray, CustomPhysicsRaycast3DArgs& args);
    NodeSearchValues& Search() const { return NodeSearchValues::Of(HandleSlot()); }

    std::vector<CustomPhysicsRaycast3D> _nodeRays;
    std::vector<NodeContainer> _linkedNodes;
    int _id = 0;
    mutable Ref<Node> _node;
    // This link's slot in the step graph, valid while the graph's epoch is the one remembered.
    std::uint32_t _graphEpoch = 0;
    int _graphSlot = -1;
};

}  // namespace tako
