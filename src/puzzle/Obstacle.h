#pragma once

#include "level/IObstacleEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "puzzle/IConductorFriendEffectee.h"

namespace tako {

class Camera;
class ObstacleManager;

// A node obstacle: a block standing on a node of one world that a scripted event hops one or more cube units
// into the other world. It exists as a pair of copies, one per world (`Other`); the copy whose world the block
// is in shows its "Mesh" (with the collider that blocks the node), the other shows its "Target" marker where
// the block will appear. Only the primary half of a move animates and reports to its obstacle manager; the
// counterpart half resets at once.
class Obstacle : public Component, public IConductorFriendEffectee {
    TAKO_COMPONENT(Obstacle, Component)

public:
    static void Fields(FieldList<Obstacle>& f);

    // Shows the mesh or the target and shifts the target to where the block appears.
    void Created() override;

    // Whether this copy may start a move for `activationType`: the pair is at rest with the block here (this
    // copy is the present one and its counterpart agrees), its world is seen at its place, and its type answers.
    bool CheckMoveValidity(const Camera& mainCamera, NodeObstacleTypes activationType) const;
    // One half of a move: the primary (isOther false) plays its move clip and completes when the clip ends;
    // the counterpart (isOther true), or a primary in no world, resets and completes at once.
    void Move(bool isOther);
    // The half has ended: the block changes world, both copies step along their up axis, and a primary half
    // reports to its obstacle manager.
    void OnCompleteMove();

    // --- IConductorFriendEffectee: the counterpart is lifted and dropped with it ---
    NodeSurface SurfaceType() const override { return _surfaceType; }
    Transform* OriginalParentTransform() const override { return _orignalParentTransform.Get(); }
    void SetOriginalParentTransform(Transform* parent) override { _orignalParentTransform = parent; }
    void OnLift(ConductorFriend& conductor, NodeSurface nodeSurface) override;
    void OnDrop(ConductorFriend& conductor, NodeSurface nodeSurface) override;

    int MoveUnits() const { return _moveUnits; }
    void SetMoveUnits(int units) { _moveUnits = units; }
    Obstacle* Other() const { return _other.Get(); }
    void SetOther(Obstacle* other) { _other = other; }
    PlayerSelection Position() const { return _position; }
    void SetPosition(PlayerSelection position) { _position = position; }
    PlayerSelection Location() const { return _location; }
    void SetLocation(PlayerSelection location) { _location = location; }
    NodeObstacleTypes Type() const { return _type; }
    void SetType(NodeObstacleTypes type) { _type = type; }
    bool IsOther() const { return _isOther; }
    bool IsPresent() const { return _position == _location; }
    SceneObject* Mesh() const { return _mesh.Get(); }
    SceneObject* Target() const { return _target.Get(); }

private:
    // Mesh and collider while present, target while absent.
    void ShowPresence();
    ObstacleManager* Manager() const;

    int _moveUnits = 1;
    Ref<Obstacle> _other;
    PlayerSelection _position = PlayerSelection::OUTSIDE_PLUM;
    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    NodeObstacleTypes _type = NodeObstacleTypes::ALL;
    NodeSurface _surfaceType = NodeSurface::GROUND;
    Ref<Transform> _orignalParentTransform;
    Ref<Transform> _otherOriginalParentTransform;
    Ref<SceneObject> _mesh;
    Ref<SceneObject> _target;
    bool _isOther = false;
};

}  // namespace tako
