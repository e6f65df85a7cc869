#pragma once

#include <string>

#include "level/EventObjectSequencer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/render/Camera.h"
#include "player/ITappable.h"
#include "puzzle/IPuzzleElement.h"
#include "world/NodeSurface.h"

namespace tako {

class GameLevelManager;
class Node;
class ParticleSystem;

// A companion character of a level, standing on a node under the mechanic manager. The base of the conductor,
// the teleport friends and the cage lizard: tappability with its cues (a "select me" marker, an idle particle
// effect, a colour flash, the body's hidden look), the node it stands on and the corner that node lies in, and
// hooks the kinds fill. On its own it is a friend the player cannot tap: one that speaks through popups.
class Friend : public Component, public IPuzzleElement, public ITappable {
    TAKO_COMPONENT(Friend, Component)

public:
    // --- IPuzzleElement ---
    PlayerSelection Location() const override { return _location; }
    void SetLocation(PlayerSelection location) override { _location = location; }

    // --- ITappable ---
    bool IsTappable() const override { return _isTappable; }
    // The cues follow the change: "isHidden" is written on every call, the flash, the idle effect and the
    // marker only when the value changes.
    void SetIsTappable(bool isTappable) override;
    void OnSelectEnter(PlayerInput& playerInput) override { (void)playerInput; }
    // Fires the marker's "isSelected" when tappable and the marker is shown. Kinds call this first.
    void OnSelectEnd(PlayerInput& playerInput) override;
    void OnDeselectEnter(PlayerInput& playerInput) override { (void)playerInput; }

    // Keeps the level's main camera; the kinds call it from their own initialisation.
    virtual void StartInit(GameLevelManager& levelManager);
    // The node under the friend (a box query of its collider on layer "Node"), or null.
    virtual Node* GetCurrentNode() const;
    // The surface of that node; OVERLAP, with a warning naming the friend, when it stands on no node.
    NodeSurface CurrentNodeSurface() const;
    // The bend of the corner the friend's node lies in; NONE on no node or on a flat face.
    virtual NodeCornerType GetCornerNodeType() const;
    // Whether something on the ignoring layers stands at the friend's place.
    virtual bool IsIgnore() const;
    virtual void OnActivatePopup(SceneObject& source) { (void)source; }
    virtual void OnDeactivatePopup(SceneObject& source) { (void)source; }

    EventObjectSequencer* Trigger() const { return _trigger.Get(); }
    void SetTrigger(EventObjectSequencer* trigger) { _trigger = trigger; }
    const std::string& ActivateTag() const { return _activateTag; }
    void SetActivateTag(std::string tag) { _activateTag = std::move(tag); }
    int IgnoreTriggerLayers() const { return _ignoreTriggerLayers; }
    void SetIgnoreTriggerLayers(int mask) { _ignoreTriggerLayers = mask; }
    Animator* MeshAnimator() const { return _meshAnimator.Get(); }
    bool IsManualControlTap() const { return _isManualControlExecution; }
    void SetIsManualControlTap(bool value) { _isManualControlExecution = value; }
    Camera* MainCamera() const { return _mainCamera.Get(); }

    static void Fields(FieldList<Friend>& f);

protected:
    Animator* SelectMeAnimator() const;
    ParticleSystem* ActivateParticle() const { return _activateParticle.Get(); }
    bool DisplayActivatedParticle() const { return _displayActivatedParticle; }

private:
    // Starts or stops the colour flash of the friend's ColorTransform.
    void Flash(bool on) const;
    // The centre of the friend's box collider in the world, and its size (zero without one).
    Vec3 ColliderCentre() const;

    Ref<EventObjectSequencer> _trigger;
    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    std::string _activateTag;
    int _ignoreTriggerLayers = 0;
    Ref<Animator> _meshAnimator;
    bool _isManualControlExecution = true;
    bool _displaySelectMe = false;
    Ref<SceneObject> _selectMe;
    bool _displayIdleParticle = false;
    Ref<ParticleSystem> _idleParticle;
    bool _displayActivatedParticle = false;
    Ref<ParticleSystem> _activateParticle;
    bool _displayFlash = false;
    bool _isTappable = false;
    Ref<Camera> _mainCamera;
};

}  // namespace tako
