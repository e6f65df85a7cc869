#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vec3.h"
#include "player/ISnapObserver.h"
#include "player/ISwippableObserver.h"
#include "player/ITappable.h"
#include "player/PlayerSelection.h"
#include "world/NodeSurface.h"
#include "world/StepGraph.h"

namespace tako {

class Camera;
class Collider;
class Cube;
class GameLevelManager;
class ITeleporter;
class MechanicManager;
class NodeEffectorSO;
class NodeLink;
class PlayerInput;
class SoundEventDirect;

// A walkable point on a cube face: its surface, its effector, its tap state and its marker's display. Lives on
// a scene object on layer "Node" (or "InactiveNode" while covered) with a NodeLink, a trigger sphere, link-ray
// marker children and a marker object with an animator.
class Node : public Component, public ITappable, public ISwippableObserver, public ISnapObserver {
    TAKO_COMPONENT(Node, Component)

public:
    static void Fields(FieldList<Node>& f);

    // --- properties ---
    NodeEffectorSO* EffectorSO() const { return _effectorSO.Get(); }
    void SetEffectorSO(NodeEffectorSO* effector) {
        _effectorSO = effector;
        StepGraph::Invalidate();
    }
    bool IsEffectorManuallyModified() const { return _isEffectorManuallyModified; }
    void SetIsEffectorManuallyModified(bool modified) { _isEffectorManuallyModified = modified; }
    Cube* ParentCube() const { return _parentCube.Get(); }
    void SetParentCube(Ref<Cube> cube) {
        _parentCube = cube;
        StepGraph::Invalidate();
    }
    tako::NodePosition NodePosition() const { return _nodePosition; }
    void SetNodePosition(tako::NodePosition position) { _nodePosition = position; }
    tako::NodeSurface NodeSurface() const { return _nodeSurface; }
    void SetNodeSurface(tako::NodeSurface surface) {
        _nodeSurface = surface;
        StepGraph::Invalidate();
    }
    tako::NodeCornerType NodeCornerType() const { return _nodeCornerType; }
    void SetNodeCornerType(tako::NodeCornerType cornerType) { _nodeCornerType = cornerType; }
    Node* Other() const { return _other.Get(); }
    void SetOther(Node* other) { _other = other; }
    SceneObject* PointMeshObject() const { return _pointMeshObject.Get(); }
    void SetPointMeshObject(SceneObject* marker) { _pointMeshObject = marker; }
    bool IsWithinCamera() const { return _isWithinCamera; }
    bool IsManualLockTap() const { return _isManualLockTap; }
    void SetIsManualLockTap(bool locked) { _isManualLockTap = locked; }
    bool IsActivated() const { return _isActivated; }
    bool IsPlayerOnNode() const { return _isPlayerOnNode; }
    // The surface's up vector; corners and friends give (-1, 0, -1), not normalised.
    Vec3 UpVector() const { return SurfaceUpVector(_nodeSurface); }
    NodeLink* GetNodeLink() const { return _nodelink.Get(); }

    // --- ITappable ---
    bool IsTappable() const override { return _isTappable; }
    void SetIsTappable(bool isTappable) override { _isTappable = isTappable; }
    void OnSelectEnter(PlayerInput& playerInput) override;
    // Buffers a tap on a tappable node (one touch only): markers of the live nodes go static, this one is
    // selected, its object joins the mechanic manager's BufferedNodes and its sound plays.
    void OnSelectEnd(PlayerInput& playerInput) override;
    void OnDeselectEnter(PlayerInput& playerInput) override;

    // --- ISwippableObserver ---
    bool CanSwipe() const override { return _canSwipe; }
    void SetCanSwipe(bool canSwipe) override { _canSwipe = canSwipe; }
    void OnSwipeEnter(PlayerInput& playerInput) override;
    void OnSwiping(PlayerInput& playerInput) override;
    void OnSwipeRelease(PlayerInput& playerInput) override;

    // --- ISnapObserver ---
    void OnSnapEnter(MechanicManager& mechanicManager) override;
    void OnSnapping(MechanicManager& mechanicManager) override;
    void OnSnapRelease(MechanicManager& mechanicManager) override;

    // --- set-up by the cube manager ---
    void AwakeInitialize();
    void Destroyed() override;
    void StartInitialize(GameLevelManager& levelManager);

    // Recomputes IsTappable from the flags, the layer, the teleporters and the selected character.
    void Update() override;
    // A "PlayerPivot" collider resting on or leaving a live node.
    void TriggerStay(Collider& other) override;
    void TriggerExit(Collider& other) override;

    bool IsTeleporterActive() const;
    bool IsMostVisibleNode() const;
    bool IsSameLocationAsTako() const;
    bool IsInNodeLayer() const;

    void DisableNode(bool isDisableMesh, bool isDisableTap, bool isSetInactive);
    void EnableNode(bool isEnableMesh, bool isEnableTap, bool isSetActive);
    // Switches off the nodes of its own world behind it on its line of sight (itself when its object is
    // inactive).
    void CheckNodeTappability(const Camera& mainViewCamera);
    // Runs a non-empty effector once the character stands upright; true when the character should stop.
    bool ExecuteNodeEffector(MechanicManager& entity);

    // Side wall pieces (enabled, with an active plane) whose "WallLink" colliders lie within the node's
    // collider radius + 1, in the order found; a piece may appear once per collider.
    std::vector<SceneObject*> FindAdjacentIntersectingWallLink() const;
    // Wall, corner or unchanged from the pieces around a side-face node; friends never change.
    void AssignSideWallNodeSurface(const std::vector<SceneObject*>& intersectingObjects);

    // --- line of sight (radius 2.5 sweep from 99 units in front of the point, 999 units, layer "Node") ---
    static std::vector<SceneObject*> GetFrontSortedNodes(const Camera& camera, Vec3 startPosition,
                                                         bool isIgnorePlayerNode);
    static std::vector<SceneObject*> GetBackSortedNodes(const Camera& camera, Vec3 startPosition,
                                                        bool isIgnorePlayerNode);
    // The live node of the outside world at a point (nearest to the camera), or null.
    static SceneObject* GetFrontNode(const Camera& camera, Vec3 startPosition, bool isIgnorePlayerNode);
    // The live node of the inside world at a point (farthest from the camera), or null.
    static SceneObject* GetBackNode(const Camera& camera, Vec3 startPosition, bool isIgnorePlayerNode);
    // Every node on the line of sight up to and including the position, unordered.
    static std::vector<SceneObject*> GetAllValidNodesThroughPosition(const Camera& camera, Vec3 position);
    // The same into `objects` (cleared first), so that a steady caller need not allocate.
    static void GetAllValidNodesThroughPosition(const Camera& camera, Vec3 position, std::vector<SceneObject*>& objects);
    // The live node of one world at a point: of that world's nodes on the line of sight, the nearest to the camera
    // outside and the farthest inside; null when the world has none there. Nodes of the other world on the same
    // line (where the worlds meet on screen) never count.
    static SceneObject* GetVisibleNodeOfWorld(const Camera& camera, Vec3 position, PlayerSelection location);

    // Fires a trigger of the marker's animator ("isSelected", "isSelectFailed").
    void SetMarkerTrigger(const char* parameter) const;

private:
    Routine ReorientateAndExecute(MechanicManager* entity);
    void SetMarkerBool(const char* parameter, bool value) const;
    bool GetMarkerBool(const char* parameter) const;
    Vec3 ColliderCenter() const;
    float ColliderRadius() const;

    AssetRef<NodeEffectorSO> _effectorSO;
    bool _isEffectorManuallyModified = false;
    Ref<Cube> _parentCube;
    tako::NodePosition _nodePosition = tako::NodePosition::TOP;
    tako::NodeSurface _nodeSurface = tako::NodeSurface::GROUND;
    tako::NodeCornerType _nodeCornerType = tako::NodeCornerType::NONE;
    Ref<Node> _other;
    bool _isTappable = false;
    Ref<SceneObject> _pointMeshObject;
    Ref<NodeLink> _nodelink;
    bool _isWithinCamera = false;
    Ref<SoundEventDirect> _soundEventDirect;
    bool _canSwipe = false;
    Ref<MechanicManager> _mechanicManager;
    bool _isManualLockTap = false;
    bool _isSwiped = false;
    bool _isSnapped = true;
    bool _isPlayerOnNode = false;
    bool _isActivated = false;
    // The teleporter test's last look-up and what it was made at (see IsTeleporterActive).
    mutable std::uint64_t _teleportWorld = 0;
    mutable std::uint64_t _teleportPose = 0;
    mutable bool _teleportTriggerFound = false;
    mutable Ref<ITeleporter> _teleporter;
    Ref<GameLevelManager> _levelManager;
};

}  // namespace tako
