#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class Node;

// The sensor on a character's foot point ("PivotPoint"): which node the character stands on, and the last one it
// stood on before leaving all nodes.
class PlayerPivotPoint : public Component {
    TAKO_COMPONENT(PlayerPivotPoint, Component)

public:
    // Radius of the search around the pivot, on layer "Node".
    static constexpr float SearchRadius = 0.1f;

    // Looks for the node under the pivot first (see FindNode).
    Node* CurrentCollidedNode();
    void SetCurrentCollidedNode(Ref<Node> node) { _currentCollidedNode = node; }
    Node* PreviousCollidedNode() const { return _previousCollidedNode.Get(); }
    void SetPreviousCollidedNode(Ref<Node> node) { _previousCollidedNode = node; }

    // The first node collider within SearchRadius becomes the current node (the previous one is kept); with
    // none, a current node set before becomes the previous one and the current node is cleared.
    void FindNode();

private:
    Ref<Node> _currentCollidedNode;
    Ref<Node> _previousCollidedNode;
};

}  // namespace tako
