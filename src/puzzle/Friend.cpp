/*
 * Switches a friend's tappable cues on and off and answers questions about the place it stands in.
 * SetIsTappable compares the new value with _isTappable to start or stop the flash, the idle
 * particles and the marker. The place queries run a physics overlap on each call and cache
 * nothing. CurrentNodeSurface and GetCornerNodeType both build on the virtual GetCurrentNode, so a
 * kind that overrides it changes their answers too.
 */
#include "puzzle/Friend.h"

#include <vector>

#include "level/EventObjectSequencer.h"
#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/LayerMask.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "player/ComponentByType.h"
#include "puzzle/CornerQuery.h"
#include "world/Node.h"
#include "world/WallLink.h"

namespace tako {

namespace {

// Half-extents: the box reaches 1 unit to each side of its centre, so it is 2 units wide.
const Vec3 kUnitHalfExtents{1.0f, 1.0f, 1.0f};

}  // namespace

void Friend::Fields(FieldList<Friend>& f) {
    f.Add("_trigger", &Friend::_trigger)
        .Enum("_location", &Friend::_location, PlayerSelectionNames())
        .Add("_activateTag", &Friend::_activateTag)
        .Add("_ignoreTriggerLayers", &Friend::_ignoreTriggerLayers)
        .Add("_meshAnimator", &Friend::_meshAnimator)
        .Add("_isManualControlExecution", &Friend::_isManualControlExecution)
        .Add("_displaySelectMe", &Friend::_displaySelectMe)
        .Add("_selectMe", &Friend::_selectMe)
        .Add("_displayIdleParticle", &Friend::_displayIdleParticle)
        .Add("_idleParticle", &Friend::_idleParticle)
        .Add("_displayActivatedParticle", &Friend::_displayActivatedParticle)
        .Add("_activateParticle", &Friend::_activateParticle)
        .Add("_displayFlash", &Friend::_displayFlash);
}

Animator* Friend::SelectMeAnimator() const {
    const SceneObject* marker = _selectMe.Get();
    return marker != nullptr ? marker->GetComponent<Animator>() : nullptr;
}

// The component and its methods are reached by name, so renaming them would not show up as a
// compile error here; a friend without the component does not flash.
void Friend::Flash(bool on) const {
    if (Component* colours = ComponentByType(Owner(), "ColorTransform")) {
        MethodRegistry::Invoke(*colours, on ? "Flash" : "StopFlash");
    }
}

void Friend::SetIsTappable(bool isTappable) {
    if (Animator* body = _meshAnimator.Get()) {
        body->SetBool("isHidden", !isTappable);
    }
    ParticleSystem* idle = _idleParticle.Get();
    // _isTappable still holds the old value here, which is how a repeated call with the same value
    // skips these cues; it must be updated only after both branches.
    if (isTappable && !_isTappable) {
        if (_displayFlash) {
            Flash(true);
        }
        if (_displayIdleParticle && idle != nullptr && !idle->IsPlaying()) {
            idle->Play();
        }
        if (_displaySelectMe) {
            if (Animator* marker = SelectMeAnimator()) {
                marker->SetBool("isNodeVisible", true);
            }
        }
    } else if (!isTappable && _isTappable) {
        if (_displayFlash) {
            Flash(false);
        }
        if (_displayIdleParticle && idle != nullptr && idle->IsPlaying()) {
            // Clearing as well as stopping removes the particles already in the air, so none
            // linger on a friend that can no longer be tapped.
            idle->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
        }
        if (_displaySelectMe) {
            if (Animator* marker = SelectMeAnimator()) {
                marker->SetBool("isNodeVisible", false);
            }
        }
    }
    _isTappable = isTappable;
}

void Friend::OnSelectEnd(PlayerInput& playerInput) {
    (void)playerInput;
    if (IsTappable() && _displaySelectMe) {
        if (Animator* marker = SelectMeAnimator()) {
            marker->SetTrigger("isSelected");
        }
    }
}

void Friend::StartInit(GameLevelManager& levelManager) { _mainCamera = levelManager.MainCamera(); }

// Without a box collider this is the friend's own position, so IsIgnore still has a place to test.
Vec3 Friend::ColliderCentre() const {
    const BoxCollider* box = GetComponent<BoxCollider>();
    return GetTransform().Position() + (box != nullptr ? box->Center() : Vec3{});
}

Node* Friend::GetCurrentNode() const {
    const BoxCollider* box = GetComponent<BoxCollider>();
    if (box == nullptr) {
        return nullptr;
    }
    // The collider's full size is the half-extent of the query.
    const std::vector<Collider*> found =
        Physics::OverlapBox(ColliderCentre(), box->Size(), Quat::Identity(), LayerMask::GetMask("Node"));
    // The first hit alone decides: when its object carries no Node the result is null, whatever
    // else overlaps.
    return found.empty() ? nullptr : found.front()->GetComponent<Node>();
}

NodeSurface Friend::CurrentNodeSurface() const {
    if (const Node* node = GetCurrentNode()) {
        return node->NodeSurface();
    }
    Log::Warning(Name() + " stands on no node; its surface is not read");
    return NodeSurface::OVERLAP;
}

NodeCornerType Friend::GetCornerNodeType() const {
    const Node* node = GetCurrentNode();
    if (node == nullptr) {
        return NodeCornerType::NONE;
    }
    std::vector<const Transform*> pieces;
    for (Collider* collider : Physics::OverlapBox(node->GetTransform().Position(), kUnitHalfExtents,
                                                  Quat::Identity(), LayerMask::GetMask("WallLink"))) {
        const SceneObject& object = collider->Owner();
        if (object.GetComponent<WallLink>() != nullptr && HasActivePlane(object)) {
            pieces.push_back(&object.GetTransform());
        }
    }
    // A corner needs exactly two showing pieces: a single one has no partner to compare, and three
    // or more leave no single pair.
    if (pieces.size() != 2) {
        return NodeCornerType::NONE;
    }
    return CornerOfWallPieces(*pieces[0], *pieces[1]);
}

// The box has a fixed size, unlike the one in GetCurrentNode, which follows the friend's collider.
bool Friend::IsIgnore() const {
    return !Physics::OverlapBox(ColliderCentre(), kUnitHalfExtents, Quat::Identity(), _ignoreTriggerLayers).empty();
}

}  // namespace tako
