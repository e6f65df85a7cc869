/*
 * Raises and lowers a block by switching its animation and collider together, and uses physics
 * overlaps to work out which nodes and wall pieces lie at its two ends. Those end nodes feed both
 * answers a conductor asks for: the surface, which FindSurface caches in `_surfaceType`, and the
 * corner kind, which is computed afresh on each call. The collider's enabled flag doubles as the
 * raised state, so there is no second flag to keep in step. Being carried is a matter of parents:
 * a lift stores the old one and a drop restores it.
 */
#include "puzzle/SliderSwitchObstacle.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "puzzle/CornerQuery.h"
#include "puzzle/ConductorFriend.h"
#include "world/Node.h"
#include "world/QuadShadow.h"
#include "world/WallLink.h"

namespace tako {

namespace {

// Half extents, so the box reaches 1 unit either way from the node's centre and is 2 units along
// each side.
const Vec3 kUnitHalfExtents{1.0f, 1.0f, 1.0f};

// The surfaces with which the right end wins over the left one in FindSurface.
bool IsWallOrGround(NodeSurface surface) {
    return surface == NodeSurface::GROUND || surface == NodeSurface::WALLX || surface == NodeSurface::WALLZ;
}

}  // namespace

void SliderSwitchObstacle::Fields(FieldList<SliderSwitchObstacle>& f) {
    f.Enum("_location", &SliderSwitchObstacle::_location, PlayerSelectionNames())
        .Enum("_surfaceType", &SliderSwitchObstacle::_surfaceType, NodeSurfaceNames())
        .Add("_left", &SliderSwitchObstacle::_left)
        .Add("_right", &SliderSwitchObstacle::_right)
        .Add("_radius", &SliderSwitchObstacle::_radius);
}

// The mesh is found by name among the direct children, and the first match wins. Without one
// `_mesh` stays empty, and showing or hiding the block then switches just the collider.
void SliderSwitchObstacle::Created() {
    _boxCollider = GetComponent<BoxCollider>();
    for (SceneObject* child : Owner().Children()) {
        if (child->Name() == "Mesh") {
            _mesh = child;
            break;
        }
    }
}

// The collider goes on in the same call that starts the animation, so IsRaised is already true
// while the mesh is still moving up.
void SliderSwitchObstacle::ShowObstacle() {
    if (SceneObject* mesh = _mesh.Get()) {
        if (Animator* animator = mesh->GetComponent<Animator>()) animator->Play("MoveUp");
    }
    if (BoxCollider* box = _boxCollider.Get()) box->SetEnabled(true);
}

void SliderSwitchObstacle::HideObstacle() {
    if (SceneObject* mesh = _mesh.Get()) {
        if (Animator* animator = mesh->GetComponent<Animator>()) animator->Play("MoveDown");
    }
    if (BoxCollider* box = _boxCollider.Get()) box->SetEnabled(false);
}

bool SliderSwitchObstacle::IsRaised() const {
    const BoxCollider* box = _boxCollider.Get();
    return box != nullptr && box->IsEnabled();
}

// The first collider in the overlap's order that carries a Node wins, not the nearest one, so
// `_radius` decides how clearly an end picks its node.
Node* SliderSwitchObstacle::NodeAt(const Transform* end) const {
    if (end == nullptr) {
        return nullptr;
    }
    for (Collider* collider : Physics::OverlapSphere(end->Position(), _radius, LayerMask::GetMask("Node"))) {
        if (Node* node = collider->GetComponent<Node>()) return node;
    }
    return nullptr;
}

Node* SliderSwitchObstacle::GetLeftNode() const { return NodeAt(_left.Get()); }
Node* SliderSwitchObstacle::GetRightNode() const { return NodeAt(_right.Get()); }

void SliderSwitchObstacle::FindSurface() {
    const Node* left = GetLeftNode();
    const Node* right = GetRightNode();
    if (left == nullptr && right == nullptr) {
        return;
    }
    if (left == nullptr || right == nullptr) {
        _surfaceType = (left != nullptr ? left : right)->NodeSurface();
    } else {
        // With GROUND on the left and WALLX on the right this gives WALLX; if the right surface is
        // neither ground nor wall, the left one is taken whatever it is.
        _surfaceType = IsWallOrGround(right->NodeSurface()) ? right->NodeSurface() : left->NodeSurface();
    }
    // Reached when at least one end found a node; the early return above leaves the shadow flag as
    // it was.
    if (SceneObject* mesh = _mesh.Get()) {
        if (QuadShadow* shadow = mesh->GetComponentInChildren<QuadShadow>(true)) shadow->IsManualOffShadow = false;
    }
}

bool SliderSwitchObstacle::IsDoubleWallActive(const Transform& doubleWall) {
    for (const SceneObject* child : doubleWall.Owner().Children()) {
        if (child->ActiveSelf()) return true;
    }
    return false;
}

// Gathers the wall pieces around the node and asks for their corner when exactly two count; with
// one or three the result is NONE. With `requireWallLink`, as at the right end, a piece must also
// carry a WallLink component, while the left end accepts any collider on that layer.
NodeCornerType SliderSwitchObstacle::CornerAt(const Node* node, bool requireWallLink) const {
    if (node == nullptr) {
        return NodeCornerType::NONE;
    }
    std::vector<const Transform*> pieces;
    for (Collider* collider : Physics::OverlapBox(node->GetTransform().Position(), kUnitHalfExtents,
                                                  Quat::Identity(), LayerMask::GetMask("WallLink"))) {
        const SceneObject& piece = collider->Owner();
        if (requireWallLink && piece.GetComponent<WallLink>() == nullptr) {
            continue;
        }
        // A piece counts through its own active plane or through a "P_DoubleWall" child that has
        // an active child of its own. Once it counts, the remaining children are not tested.
        bool counts = HasActivePlane(piece);
        for (const SceneObject* child : piece.Children()) {
            if (!counts && child->Name() == "P_DoubleWall" && IsDoubleWallActive(child->GetTransform())) counts = true;
        }
        if (counts) pieces.push_back(&piece.GetTransform());
    }
    return pieces.size() == 2 ? CornerOfWallPieces(*pieces[0], *pieces[1]) : NodeCornerType::NONE;
}

NodeCornerType SliderSwitchObstacle::GetLeftCornerNodeType() const { return CornerAt(GetLeftNode(), false); }
NodeCornerType SliderSwitchObstacle::GetRightCornerNodeType() const { return CornerAt(GetRightNode(), true); }

NodeCornerType SliderSwitchObstacle::GetCornerNodeType() const {
    const NodeCornerType left = GetLeftCornerNodeType();
    return left == GetRightCornerNodeType() ? left : NodeCornerType::NONE;
}

void SliderSwitchObstacle::OnLift(ConductorFriend& conductor, NodeSurface nodeSurface) {
    (void)nodeSurface;
    // Stored before the re-parenting, or the conductor itself would be recorded as the parent to
    // return to.
    _orignalParentTransform = GetTransform().Parent();
    GetTransform().SetParent(&conductor.ThisTransform(), true);
}

void SliderSwitchObstacle::OnDrop(ConductorFriend& conductor, NodeSurface nodeSurface) {
    (void)conductor;
    (void)nodeSurface;
    GetTransform().SetParent(_orignalParentTransform.Get(), true);
    FindSurface();
}

NodeSurface SliderSwitchObstacle::ReadTurnSurface() {
    FindSurface();
    return _surfaceType;
}

// The corner does not depend on `_surfaceType`; reading the surface first keeps SurfaceType() in
// step with the place the corner was taken from.
NodeCornerType SliderSwitchObstacle::ReadTurnCorner() {
    FindSurface();
    return GetCornerNodeType();
}

}  // namespace tako
