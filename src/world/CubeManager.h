#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec3.h"
#include "player/ISnapObserver.h"
#include "player/ISwippableObserver.h"
#include "player/PlayerSelection.h"
#include "world/Cube.h"
#include "world/NodeLink.h"
#include "world/NodeSurface.h"
#include "world/OneMaterialMan.h"

namespace tako {

class Camera;
class GameLevelManager;
class Node;

// The cubes and live nodes of one world of a level. Before the first frame it keeps the live node of every
// line of sight, switches covered nodes off, gives side-face nodes their wall or corner surface and default
// effector, and links the nodes. In play it answers reachable-set queries, shows the markers of the nodes the
// character can reach (all nodes, faded, while the view is swiped) and carries out scripted cube moves, after
// which it rebuilds the world's links once per move group. Its cubes are its direct children tagged "Cube".
class CubeManager : public Component, public ISnapObserver, public ISwippableObserver {
    TAKO_COMPONENT(CubeManager, Component)

public:
    using NodeLinkList = std::vector<Ref<NodeLink>>;

    static constexpr float SwipeFadeDuration = 0.2f;
    // A moving cube closer than this to its target is placed on it.
    static constexpr float MoveArrivalDistance = 0.1f;

    static void Fields(FieldList<CubeManager>& f);

    // Finds the level manager and collects the cubes.
    void Created() override;
    // Sets the world up (see the class comment), registers as snap and swipe observer and hides every marker.
    void Start() override;

    PlayerSelection Location() const { return _location; }
    void SetLocation(PlayerSelection location) { _location = location; }
    std::vector<Ref<Cube>>& MovableCubes() { return _movableCubes; }
    int CubesMovedCount() const { return _cubesMovedCount; }
    void SetCubesMovedCount(int count) { _cubesMovedCount = count; }
    int CubesCompletedCount() const { return _cubesCompletedCount; }
    // The world's live-node set: one entry per line of sight.
    const NodeLinkList& NodeLinks() const { return _nodelinks; }
    // The marker material of each entry of NodeLinks(), same order (null where a node has none).
    const std::vector<Ref<OneMaterialMan>>& NodeMaterials() const { return _nodeMaterials; }
    const std::vector<Ref<Cube>>& CubeList() const { return _cubeList; }
    GameLevelManager* LevelManager() const { return _levelManager.Get(); }
    bool IsSwipeEnter() const { return _isSwipeEnter; }
    float AlphaNodeWhenSwipe() const { return _alphaNodeWhenSwipe; }

    // --- queries ---
    // Entries whose node is on layer "Node", in list order.
    NodeLinkList GetMostVisibleNodes() const { return GetMostVisibleNodes(_nodelinks); }
    static NodeLinkList GetMostVisibleNodes(const NodeLinkList& nodelinks);
    // Entries whose node is not on layer "Node".
    NodeLinkList GetNonVisibleNodes() const { return GetNonVisibleNodes(_nodelinks); }
    static NodeLinkList GetNonVisibleNodes(const NodeLinkList& nodelinks);
    // Entries on the surface; with isCornerSameAsWall, corners and both wall kinds count as one.
    NodeLinkList GetSameSurfaceNodes(NodeSurface surface, bool isCornerSameAsWall) const;
    // The reachable set: the current node first, then what the depth-first search finds (step tests applied).
    NodeLinkList GetTraversableNodes(Node& currentNode) const;

    // --- display ("active" is the marker's "isNodeActive") ---
    // Every live node tappable and on layer "Node", active.
    void EnableAllActiveNodes();
    // Reachable nodes shown, tappable and active; every other live node hidden and inactive (still tappable
    // as far as its tap switch goes).
    void UpdateTraversableNodes(Node* currentNode);
    void DisplayPlayerNodes(Node* currentNode);
    // The nodes linked to the current node's group, step tests ignored: shown, tappable and active.
    void UpdateSameSurfaceNodes(Node* currentNode);
    void UpdateAllNodeAnimators();
    // Every live node shown and tappable (layers unchanged).
    void DisplayAllNodes();
    // Every live node: DisableNode(isDisableMesh, isDisableTap, isSetActive), inactive. isSetActive true moves
    // the nodes to "InactiveNode".
    void HideAllActiveNodes(bool isDisableMesh, bool isDisableTap, bool isSetActive);
    void HideAllActiveNodes() { HideAllActiveNodes(true, true, false); }
    // After a swipe: only the nodes the world's character can reach keep their markers, and none when the
    // character stands on the hidden side of its world.
    void HideAllNodes();

    // --- scripted cube moves ---
    // Moves MovableCubes()[index] toward `end`, one interpolation step per frame.
    void Move(int index, Vec3 end, float speed);
    // Counts a finished move; after the last of the group rebuilds rays, covered nodes, surfaces, effectors and
    // links, unlocks swiping and shows the selected character's reachable nodes.
    void OnCompleteMove();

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

private:
    void BuildLiveNodeSet(const Camera* camera);
    void InitializeLiveNodes(const Camera* camera);
    void LinkWorldNodes();
    void AssignSurfaceAndEffector(Node& node);
    // The reachable set from a node, marks left as the search leaves them.
    static NodeLinkList ReachableFrom(Node& currentNode, bool isIgnoreObstacles);
    // Refreshes the markers for the selected character when it is in this world.
    void ShowSelectedCharacterNodes(MechanicManager* mechanicManager);
    Camera* MainCamera() const;
    void SetMarkerAlpha(float alpha);
    Routine FadeInNodes(float duration);
    Routine FadeOutNodes(float duration);
    Routine MoveCube(Ref<Cube> cube, Vec3 end, float speed);

    bool _toggleNodeDisplay = false;
    bool _isTutorial = false;
    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    std::vector<Ref<Cube>> _movableCubes;
    int _cubesMovedCount = 0;
    int _cubesCompletedCount = 0;
    std::vector<Ref<Cube>> _cubeList;
    // The cube list is built from the children when the manager is created; a world may have no cubes.
    bool _isCubeListBuilt = false;
    Ref<GameLevelManager> _levelManager;
    NodeLinkList _nodelinks;
    bool _canSwipe = true;
    bool _isSwipeEnter = false;
    std::vector<Ref<OneMaterialMan>> _nodeMaterials;
    float _alphaNodeWhenSwipe = 0.2f;
};

}  // namespace tako
