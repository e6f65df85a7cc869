#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vec3.h"
#include "player/PlayerSelection.h"

namespace tako {

class Node;

// The player character, as far as the world model uses it: its world, its current and previous node, its
// upward direction and its mesh pivot. Walking, the upward-direction rule and the mesh offsets belong to the
// player module and are not built here yet; the values are set by their owner (tests set them directly).
class Tako : public Component {
    TAKO_COMPONENT(Tako, Component)

public:
    PlayerSelection Location() const { return _location; }
    void SetLocation(PlayerSelection location) { _location = location; }

    Node* GetCurrentNode() const { return _currentNode.Get(); }
    void SetCurrentNode(Ref<Node> node) { _currentNode = node; }
    Node* GetPreviousNode() const { return _previousNode.Get(); }
    void SetPreviousNode(Ref<Node> node) { _previousNode = node; }

    Vec3 GetUpwardDirection() const { return _upwardDirection; }
    void SetUpwardDirection(Vec3 up) { _upwardDirection = up; }

    // The transform whose up axis shows how the body stands; the character's own transform when none is set.
    Transform& MeshPivot() const {
        SceneObject* pivot = _meshPivot.Get();
        return pivot != nullptr ? pivot->GetTransform() : GetTransform();
    }
    void SetMeshPivot(SceneObject* pivot) { _meshPivot = pivot; }

    static void Fields(FieldList<Tako>& f) { f.Enum("_location", &Tako::_location, PlayerSelectionNames()); }

private:
    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    Ref<Node> _currentNode;
    Ref<Node> _previousNode;
    Vec3 _upwardDirection{};
    Ref<SceneObject> _meshPivot;
};

}  // namespace tako
