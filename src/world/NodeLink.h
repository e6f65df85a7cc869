#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "world/CustomPhysicsRaycast3D.h"
#include "world/NodeContainer.h"

namespace tako {

class Node;

// A node's links to its neighbours, found by casting a ray toward each marker child (tagged
// "NodelinkRaycast") against layer "Node". Also holds the path search's per-search values, so one search runs
// at a time per world.
class NodeLink : public Component {
    TAKO_COMPONENT(NodeLink, Component)

public:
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

    bool IsTravelled() const { return _isTravelled; }
    void SetIsTravelled(bool travelled) { _isTravelled = travelled; }
    int ID() const { return _id; }
    int NodeDistanceToSource() const { return _nodeDistanceToSource; }
    void SetNodeDistanceToSource(int distance) { _nodeDistanceToSource = distance; }
    NodeLink* PreviousOptimalPathNodeLink() const { return _previousOptimalPathNodelink.Get(); }
    void SetPreviousOptimalPathNodeLink(NodeLink* previous) { _previousOptimalPathNodelink = previous; }
    void SetSearchValues(int distance, const Ref<NodeLink>& previous) {
        _nodeDistanceToSource = distance;
        _previousOptimalPathNodelink = previous;
    }

    // The Node on the same object (null when it has none); remembered after the first look-up.
    Node* GetNode() const;

    void Destroyed() override;

private:
    friend class StepGraph;

    void OnRayHit(CustomPhysicsRaycast3D& ray, CustomPhysicsRaycast3DArgs& args);

    std::vector<CustomPhysicsRaycast3D> _nodeRays;
    std::vector<NodeContainer> _linkedNodes;
    bool _isTravelled = false;
    int _id = 0;
    int _nodeDistanceToSource = 0;
    Ref<NodeLink> _previousOptimalPathNodelink;
    mutable Ref<Node> _node;
    // This link's slot in the step graph, valid while the graph's epoch is the one remembered.
    std::uint32_t _graphEpoch = 0;
    int _graphSlot = -1;
};

}  // namespace tako
