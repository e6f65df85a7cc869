#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Plane.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "player/ISnapObserver.h"
#include "player/ISwippableObserver.h"
#include "player/ITappable.h"
#include "player/PlayerSelection.h"
#include "puzzle/IConductorFriendEffectee.h"
#include "world/NodeLinkGraph.h"
#include "world/NodeSurface.h"

namespace tako {

class Animator;
class Camera;
class Collider;
class GameLevelManager;
class MechanicManager;
class Node;
class PlayerInput;
class PlayerPivotPoint;
class Slider;

// The player character. Each level has two, one per world (InsideTako, OutsideTako), partners of each other:
// whatever the selected one does, its partner does at the same time OtherOffset away. The selected one walks
// the path of nodes found by the path search, one node at a time. Its logical foot point is the child
// "PivotPoint"; its visible body ("Mesh", rotating about "BodyPivot") is pushed toward the camera on walls and
// corners, lifted onto the drop plane while the view turns and turned upright on its surface.
class Tako : public Component,
             public ITappable,
             public ISwippableObserver,
             public ISnapObserver,
             public IConductorFriendEffectee {
    TAKO_COMPONENT(Tako, Component)

public:
    // Distance to the next node at which it counts as reached.
    static constexpr float ArrivalDistance = 0.5f;
    // Speed the last leg eases toward, and the easing rate.
    static constexpr float LastLegSpeed = 2.0f;
    static constexpr float LastLegEaseRate = 2.5f;
    // Turn rate of Reorientate.
    static constexpr float ReorientateRate = 6.0f;

    static void Fields(FieldList<Tako>& f);

    // Finds the named children, records the position, collects the animators, finds the mechanic manager.
    void Created() override;
    // Refreshes the surface type from the current node.
    void Update() override;

    // --- own operations ---
    // Called by the mechanic manager for both characters once they are linked (inside first).
    virtual void StartInit(MechanicManager& mechanicManager, Tako* other);
    // The node under the pivot (searched now), or null.
    virtual Node* GetCurrentNode() const;
    // The pivot's previous collided node, or null.
    virtual Node* GetPreviousNode() const;
    // The live node of this character's world at its pivot's point on screen: where it stands once it takes
    // control. Null when its world has no node there (the character then cannot take control).
    Node* GetLandingNode() const;
    // The up vector the body should stand on (see the corner rule); zero without a current node.
    virtual Vec3 GetUpwardDirection() const;
    // Moves the root so that the pivot lands on newPosition; returns the translation.
    virtual Vec3 TeleportToPoint(Vec3 newPosition);
    // One frame's step along direction (never longer than direction); turns the body toward it.
    virtual Vec3 Move(Vec3 direction, float speed, float rotSpeed);
    // Move along end - start; returns end - start.
    virtual Vec3 Move(Vec3 start, Vec3 end, float speed, float rotSpeed);
    // Move once per frame while the summed frame time is below duration (host it on this character).
    virtual Routine MoveEnum(Vec3 direction, float speed, float rotSpeed, float duration);
    // Moves only the mesh so that it is at newPosition; returns the translation.
    virtual Vec3 TeleportMeshToPoint(Vec3 newPosition);
    // Moves only the mesh by normalised direction x speed x frame time.
    virtual Vec3 MoveMesh(Vec3 direction, float speed, float rotSpeed);
    virtual Vec3 MoveMesh(Vec3 start, Vec3 end, float speed, float rotSpeed);
    // MoveMesh once per frame while the summed frame time is below duration; IsMeshMoving meanwhile.
    virtual Routine MoveMeshEnum(Vec3 direction, float speed, float rotSpeed, float duration);
    // Turns the body to face the camera once the character is idle, over duration seconds.
    virtual void RotateToCamera(float duration);
    virtual Routine RotateToCameraEnum(Quat endRotation, float rotSpeed, float duration);
    // Pushes the mesh along direction by the offset of the current (else previous) node's surface.
    virtual void OffsetMesh(Vec3 direction);
    // Enables or disables every renderer under the mesh.
    virtual void DisplayMesh(bool isShow);
    // Safe state: the pivot position and the mesh offset in the level's non-persistent record.
    virtual void SavePosition(MechanicManager& mechanicManager);
    virtual void SaveNodeOffset(MechanicManager& mechanicManager);
    virtual void LoadPosition(MechanicManager& mechanicManager);
    virtual void LoadNodeOffset(MechanicManager& mechanicManager);

    // Plans the cheapest path from the current node to destination over this world's reachable links.
    bool FindPath(MechanicManager& mechanicManager, SceneObject& destination);
    // One frame of walking (run while the action state is WALK).
    void TracePath(MechanicManager& mechanicManager);
    // Turns the body pivot a step toward standing on target.
    void Reorientate(Vec3 targetVector);
    // While the player stands idle, turns the body pivot a step round its up toward the viewer, so that the
    // face is seen; a walk turns it toward where it goes.
    void TurnToViewer();
    // The body pivot's up points along `up`, within `tolerance`; a zero up counts as upright. Directions are
    // compared: the up vector of corner and friend nodes, (-1, 0, -1), is not normalised. Inline: the world
    // model asks it without linking this module's library.
    bool IsUprightOn(Vec3 up, float tolerance) const {
        return Distance(up, Vec3{}) <= tolerance || Distance(MeshPivot().Up(), up.Normalized()) <= tolerance;
    }
    // Shows the shadow only while the body stands upright on target.
    void DisplayShadow(Vec3 targetVector);
    // Selects this character's world when it is visible there and has a node to land on.
    void OnPlayerChangeLocation(MechanicManager& mechanicManager);
    // The pivot's current node becomes its previous one and node its current one.
    void ReassignCurrentCollidedNode(Ref<Node> node);
    // A bool parameter on every animator of the character.
    void PlayAnimation(std::string_view name, bool value);
    // A trigger on every animator of the character.
    void PlayAnimation(std::string_view name);

    // --- places a character by hand (tools, tests): writes the pivot's nodes; a character without a pivot
    // sensor keeps the nodes it is given ---
    void SetCurrentNode(Ref<Node> node);
    void SetPreviousNode(Ref<Node> node);

    // --- ITappable ---
    bool IsTappable() const override { return _isTappable; }
    void SetIsTappable(bool isTappable) override { _isTappable = isTappable; }
    void OnSelectEnter(PlayerInput& playerInput) override { (void)playerInput; }
    // Selects this character's world when it has a node to land on.
    void OnSelectEnd(PlayerInput& playerInput) override;
    void OnDeselectEnter(PlayerInput& playerInput) override { (void)playerInput; }

    // --- ISwippableObserver ---
    bool CanSwipe() const override { return _canSwipe; }
    // Ignored unless IsAllowSwipe.
    void SetCanSwipe(bool canSwipe) override {
        if (_isAllowSwipe) {
            _canSwipe = canSwipe;
        }
    }
    void OnSwipeEnter(PlayerInput& playerInput) override;
    void OnSwiping(PlayerInput& playerInput) override;
    void OnSwipeRelease(PlayerInput& playerInput) override;

    // --- ISnapObserver ---
    void OnSnapEnter(MechanicManager& mechanicManager) override { (void)mechanicManager; }
    void OnSnapping(MechanicManager& mechanicManager) override;
    void OnSnapRelease(MechanicManager& mechanicManager) override;

    // --- carried by a conductor (a Tako shut in a cage on its turntable) ---
    NodeSurface SurfaceType() const override { return _surfaceType; }
    Transform* OriginalParentTransform() const override { return _originalParentTransform.Get(); }
    void SetOriginalParentTransform(Transform* parent) override { _originalParentTransform = parent; }
    // Re-parents under the carrier, remembering the mechanic manager as the parent to return to.
    void OnLift(Transform& conductor, NodeSurface nodeSurface);
    void OnLift(ConductorFriend& conductor, NodeSurface nodeSurface) override;
    // Back under the original parent; the partner follows at OtherOffset.
    void OnDrop(Transform& conductor, NodeSurface nodeSurface);
    void OnDrop(ConductorFriend& conductor, NodeSurface nodeSurface) override;

    // --- properties ---
    float MoveSpeed() const { return _moveSpeed; }
    void SetMoveSpeed(float speed) { _moveSpeed = speed; }
    float RotationSpeed() const { return _rotationSpeed; }
    float MoveSpeedOnSwipeMultiplier() const { return _moveSpeedOnSwipeMultiplier; }
    float AppliedMoveSpeed() const { return _appliedMoveSpeed; }
    Tako* Other() const { return _other.Get(); }
    void SetOther(Ref<Tako> other) { _other = other; }
    PlayerSelection Location() const { return _location; }
    void SetLocation(PlayerSelection location) { _location = location; }
    bool CanWalk() const { return _canWalk; }
    void SetCanWalk(bool canWalk) { _canWalk = canWalk; }
    // Nodes reached; one counter for both characters.
    static int NodesWalked() { return _nodesWalked; }
    static void SetNodesWalked(int count) { _nodesWalked = count; }
    SceneObject* PreviousTravelledNode() const { return _previousTravelledNode.Get(); }
    void SetPreviousTravelledNode(Ref<SceneObject> node) { _previousTravelledNode = node; }
    // Top = the next node to reach.
    NodePathStack& CurrentPath() { return _currentPath; }
    const NodePathStack& CurrentPath() const { return _currentPath; }
    bool IsAllowSwipe() const { return _isAllowSwipe; }
    void SetIsAllowSwipe(bool allow) { _isAllowSwipe = allow; }
    Vec3 OtherOffset() const { return _otherOffset; }
    void SetOtherOffset(Vec3 offset) { _otherOffset = offset; }
    Vec3 PreviousPlayerPosition() const { return _previousPlayerPosition; }
    void SetPreviousPlayerPosition(Vec3 position) { _previousPlayerPosition = position; }
    Vec3 CurrentPlayerPosition() const { return _currentPlayerPosition; }
    float CurrentSurfaceOffset() const { return _currentSurfaceOffset; }
    const Plane& DropPlane() const { return _dropPlane; }
    Collider* PopupTriggerCollider() const { return _popupTriggerCollider.Get(); }
    bool IsDisplayShadow() const { return _isDisplayShadow; }
    void SetIsDisplayShadow(bool display) { _isDisplayShadow = display; }
    bool IsSwipeEnter() const { return _isSwipeEnter; }
    SceneObject* ShadowProjector() const { return _shadowProjector.Get(); }
    void SetShadowProjector(Ref<SceneObject> shadow) { _shadowProjector = shadow; }
    MechanicManager* GetMechanicManager() const { return _mechanicManager.Get(); }
    const std::vector<Ref<Animator>>& AnimatorControllers() const { return _animatorControllers; }

    // The pivot sensor, the mesh and the body pivot (null when the character has no such child).
    PlayerPivotPoint* PivotPoint() const { return _pivotPointSensor.Get(); }
    Transform* PivotTransform() const { return _pivotPoint.Get(); }
    Transform* Mesh() const { return _mesh.Get(); }
    // The transform whose up axis shows how the body stands; the character's own transform when none is set.
    Transform& MeshPivot() const {
        Transform* pivot = _meshPivot.Get();
        return pivot != nullptr ? *pivot : GetTransform();
    }
    void SetMeshPivot(SceneObject* pivot) { _meshPivot = pivot != nullptr ? &pivot->GetTransform() : nullptr; }

    // True while a timed mesh move runs.
    bool IsMeshMoving = false;

protected:
    // The foot point's world position (the root's when there is no pivot).
    Vec3 PivotPosition() const;
    GameLevelManager* Level() const;
    Camera* MainCamera() const;
    Slider* TheSlider() const;
    // Camera forward, or the slider's view direction without a camera.
    Vec3 CameraForward() const;
    // Key prefix of the safe-state entries.
    std::string PositionKey() const;
    std::string NodeOffsetKey() const;

    float _moveSpeed = 10.0f;
    float _rotationSpeed = 2.0f;
    float _wallXSurfaceOffset = 4.0f;
    float _wallZSurfaceOffset = 4.0f;
    float _cornerSurfaceOffset = 4.0f;
    float _defaultSurfaceOffset = 0.0f;
    bool _isTappable = true;
    Ref<Tako> _other;
    std::vector<Ref<Animator>> _animatorControllers;
    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    float _planeOffset = 50.0f;
    Ref<SceneObject> _shadowProjector;
    bool _canWalk = true;
    Ref<Transform> _pivotPoint;
    Ref<PlayerPivotPoint> _pivotPointSensor;
    // The nodes of a character without a pivot sensor.
    Ref<Node> _assignedCurrentNode;
    Ref<Node> _assignedPreviousNode;
    static inline int _nodesWalked = 0;
    Ref<Transform> _mesh;
    Ref<Transform> _meshPivot;
    bool _facingSetByTurn = false;  // RotateToCamera chose the facing (the end button): no idle turn after it
    Ref<Transform> _facePivot;
    Ref<SceneObject> _previousTravelledNode;
    NodePathStack _currentPath;
    float _appliedMoveSpeed = 0.0f;
    bool _canSwipe = false;
    bool _isAllowSwipe = true;
    bool _isSwipeEnter = false;
    Vec3 _otherOffset{};
    Vec3 _previousPlayerPosition{};
    Vec3 _currentPlayerPosition{};
    float _currentSurfaceOffset = 0.0f;
    Plane _dropPlane;
    Ref<Collider> _popupTriggerCollider;
    Ref<MechanicManager> _mechanicManager;
    float _moveSpeedOnSwipeMultiplier = 1.5f;
    bool _isDisplayShadow = false;
    NodeSurface _surfaceType = NodeSurface::GROUND;
    Ref<Transform> _originalParentTransform;
};

}  // namespace tako

namespace tako {

// Registers the character, pivot and safe-state component types (so that scene files can name them). Safe to
// call more than once.
void RegisterTakoTypes();

}  // namespace tako
