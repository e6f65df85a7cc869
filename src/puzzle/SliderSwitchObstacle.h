#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "puzzle/IConductorFriendEffectee.h"
#include "puzzle/IPuzzleElement.h"

namespace tako {

class BoxCollider;
class GameLevelManager;
class Node;

// A block raised by its slider switch: it spans two nodes (its `_left` and `_right` ends) and blocks them while
// raised (its collider is on). A conductor turns it with its turntable; it tells the conductor the surface it
// stands on and the corner kind of its ends.
class SliderSwitchObstacle : public Component, public IConductorFriendEffectee, public IPuzzleElement {
    TAKO_COMPONENT(SliderSwitchObstacle, Component)

public:
    static void Fields(FieldList<SliderSwitchObstacle>& f);

    void Created() override;
    // Reads its surface once its nodes are set up.
    void Start() override { FindSurface(); }

    void StartInit(GameLevelManager& levelManager) { (void)levelManager; }
    // "MoveUp" and the collider on; "MoveDown" and the collider off.
    void ShowObstacle();
    void HideObstacle();
    bool IsRaised() const;

    // The surface of the nodes at its ends (the right one when it is ground or a wall, else the left one);
    // unchanged when neither end finds a node. Read again after a drop and whenever the conductor asks.
    void FindSurface();
    Node* GetLeftNode() const;
    Node* GetRightNode() const;
    // The ends' corner kind when both agree, else NONE.
    NodeCornerType GetCornerNodeType() const;
    NodeCornerType GetLeftCornerNodeType() const;
    NodeCornerType GetRightCornerNodeType() const;
    // Whether any direct child of the double wall is active.
    static bool IsDoubleWallActive(const Transform& doubleWall);

    // --- IConductorFriendEffectee ---
    NodeSurface SurfaceType() const override { return _surfaceType; }
    Transform* OriginalParentTransform() const override { return _orignalParentTransform.Get(); }
    void SetOriginalParentTransform(Transform* parent) override { _orignalParentTransform = parent; }
    void OnLift(ConductorFriend& conductor, NodeSurface nodeSurface) override;
    // Back under its parent; its surface is read again where it landed.
    void OnDrop(ConductorFriend& conductor, NodeSurface nodeSurface) override;
    // The block lies across its two nodes, so it turns with the turntable.
    bool TurnsWithTurntable() const override { return true; }
    // Its surface and corner kind where it stands now (the surface is read again first).
    NodeSurface ReadTurnSurface() override;
    NodeCornerType ReadTurnCorner() override;

    // --- IPuzzleElement ---
    PlayerSelection Location() const override { return _location; }
    void SetLocation(PlayerSelection location) override { _location = location; }

    void SetEnds(Transform* left, Transform* right) {
        _left = left;
        _right = right;
    }

private:
    Node* NodeAt(const Transform* end) const;
    NodeCornerType CornerAt(const Node* node, bool requireWallLink) const;

    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    NodeSurface _surfaceType = NodeSurface::GROUND;
    Ref<Transform> _left;
    Ref<Transform> _right;
    float _radius = 1.0f;
    Ref<Transform> _orignalParentTransform;
    Ref<BoxCollider> _boxCollider;
    Ref<SceneObject> _mesh;
};

}  // namespace tako
