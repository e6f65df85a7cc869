#pragma once

#include "platform/core/Ref.h"
#include "world/Node.h"

namespace tako {

class Tako;

// A node that remembers which character stands on it and queues itself when tapped.
class FriendNode : public Node {
    TAKO_COMPONENT(FriendNode, Node)

public:
    // The character whose pivot is inside the node's trigger volume, or null.
    Tako* PlayerRef() const { return _playerRef.Get(); }

    void TriggerEnter(Collider& other) override;
    // What every node does, then forgets the character.
    void TriggerExit(Collider& other) override;
    // Queues the node in the mechanic manager's BufferedNodes and fires its marker's "isSelected", as long as
    // the node is tappable (shown and live): a hidden node is never walked to.
    void OnSelectEnd(PlayerInput& playerInput) override;

private:
    Ref<Tako> _playerRef;
};

}  // namespace tako
