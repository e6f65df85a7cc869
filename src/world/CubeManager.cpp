/*
 * Keeps one duplicate-free list of the nodes visible along the lines of sight of a world, and
 * drives linking, marker display and scripted moves from it. Created collects the child cubes;
 * Start then fills the list, sets up its nodes, links them and only afterwards registers for swipe
 * and snap events. The display methods search the link graph from a character's node and apply the
 * result to the list. Swipes also fade the marker materials, held in a second list with matching
 * indices. The last move of a group refreshes rays, surfaces and links over the same list.
 */
#include "world/CubeManager.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "world/Cube.h"
#include "world/LevelAsset.h"
#include "world/Node.h"
#include "world/NodeLink.h"
#include "world/NodeLinkGraph.h"
#include "world/OneMaterialMan.h"
#include "world/WallLink.h"

namespace tako {

namespace {

bool Contains(const CubeManager::NodeLinkList& links, const NodeLink* link) {
    return std::any_of(links.begin(), links.end(), [link](const Ref<NodeLink>& l) { return l.Get() == link; });
}

// The node's cube belongs to the inside or the outside world.
bool IsInAWorld(const Node& node) {
    const Cube* cube = node.ParentCube();
    return cube != nullptr && IsWorldLocation(cube->CubeLocationType());
}

// A node without a marker object, or whose marker has no Animator, is skipped silently.
void SetMarkerActive(const Node& node, bool active) {
    SceneObject* marker = node.PointMeshObject();
    if (Animator* animator = marker != nullptr ? marker->GetComponent<Animator>() : nullptr) {
        animator->SetBool("isNodeActive", active);
    }
}

bool IsWallOrCorner(NodeSurface surface) {
    return surface == NodeSurface::CORNER || surface == NodeSurface::WALLX || surface == NodeSurface::WALLZ;
}

// The selected character's current node, else its previous one.
Node* ReferenceNode(const Tako& tako) {
    Node* current = tako.GetCurrentNode();
    return current != nullptr ? current : tako.GetPreviousNode();
}

}  // namespace

void CubeManager::Fields(FieldList<CubeManager>& f) {
    f.Add("_toggleNodeDisplay", &CubeManager::_toggleNodeDisplay)
        .Add("_isTutorial", &CubeManager::_isTutorial)
        .Enum("_location", &CubeManager::_location, PlayerSelectionNames())
        .Add("_movableCubes", &CubeManager::_movableCubes)
        .Add("_cubesMovedCount", &CubeManager::_cubesMovedCount)
        .Add("_cubesCompletedCount", &CubeManager::_cubesCompletedCount)
        .Add("_cubeList", &CubeManager::_cubeList)
        .Add("_levelManager", &CubeManager::_levelManager)
        .Add("_nodelinks", &CubeManager::_nodelinks)
        .Add("_canSwipe", &CubeManager::_canSwipe)
        .Add("_isSwipeEnter", &CubeManager::_isSwipeEnter)
        .Add("_nodeMaterials", &CubeManager::_nodeMaterials)
        .Add("_alphaNodeWhenSwipe", &CubeManager::_alphaNodeWhenSwipe);
}

void CubeManager::Created() {
    if (SceneObject* levelObject = SceneObject::Find("GameLevelManager")) {
        _levelManager = levelObject->GetComponent<GameLevelManager>();
    }
    _nodelinks.clear();
    _nodeMaterials.clear();
    _cubesCompletedCount = 0;
    _cubeList.clear();
    // Set even when no child matches, so BuildLiveNodeSet logs its error only if Created has not
    // run, not for a world without cubes.
    _isCubeListBuilt = true;
    for (SceneObject* child : Owner().Children()) {
        if (!child->CompareTag("Cube")) {
            continue;
        }
        if (Cube* cube = child->GetComponent<Cube>()) {
            cube->CubeId = child->Id();
            _cubeList.emplace_back(cube);
        }
    }
}

Camera* CubeManager::MainCamera() const {
    GameLevelManager* level = _levelManager.Get();
    return level != nullptr ? level->MainCamera() : nullptr;
}

// Each pass covers the whole list before the next begins, so no node is linked while another one
// in the list still lacks its surface. Hiding comes last and leaves the world with its markers off
// until something asks for them.
void CubeManager::Start() {
    const Camera* camera = MainCamera();
    BuildLiveNodeSet(camera);
    InitializeLiveNodes(camera);
    LinkWorldNodes();
    if (GameLevelManager* level = _levelManager.Get()) {
        if (Slider* slider = level->Slider()) {
            slider->AddObserver(*this);
        }
        if (PlayerInput* input = level->PlayerInput()) {
            input->AddObserver(*this);
        }
    }
    HideAllActiveNodes(true, true, false);
}

// Asks, for each node of each cube, which node is visible at that position. Several nodes on one
// line of sight can give the same answer, and it is stored once: if nodes A and B both resolve to
// B, the list gains a single B.
void CubeManager::BuildLiveNodeSet(const Camera* camera) {
    if (!_isCubeListBuilt) {
        Log::Error("Cube list is empty. Please initialize it first");
        return;
    }
    for (const Ref<Cube>& cubeRef : _cubeList) {
        Cube* cube = cubeRef.Get();
        if (cube == nullptr) {
            continue;
        }
        for (const Ref<SceneObject>& nodeObjectRef : cube->NodeObjects()) {
            SceneObject* nodeObject = nodeObjectRef.Get();
            Node* node = nodeObject != nullptr ? nodeObject->GetComponent<Node>() : nullptr;
            NodeLink* link = nodeObject != nullptr ? nodeObject->GetComponent<NodeLink>() : nullptr;
            if (node == nullptr || link == nullptr) {
                continue;
            }
            // Both components are initialised before the camera test, so without a camera the
            // cubes' nodes are still set up although the live list stays empty.
            node->AwakeInitialize();
            link->AwakeInitialize();
            if (camera == nullptr) {
                continue;
            }
            const Vec3 position = nodeObject->GetTransform().Position();
            SceneObject* visible = Node::GetVisibleNodeOfWorld(*camera, position, _location);
            NodeLink* visibleLink = visible != nullptr ? visible->GetComponent<NodeLink>() : nullptr;
            if (visibleLink == nullptr || Contains(_nodelinks, visibleLink)) {
                continue;
            }
            _nodelinks.emplace_back(visibleLink);
            // Added even when null: entry i here must describe entry i of _nodelinks, so the two
            // lists have to grow together.
            _nodeMaterials.emplace_back(visible->GetComponentInChildren<OneMaterialMan>(true));
        }
    }
}

// Ground nodes keep their surface and effectors. For the others the surface is assigned first, so
// the effector swap receives the node with its new surface.
void CubeManager::AssignSurfaceAndEffector(Node& node) {
    if (node.NodeSurface() == NodeSurface::GROUND) {
        return;
    }
    node.AssignSideWallNodeSurface(node.FindAdjacentIntersectingWallLink());
    GameLevelManager* level = _levelManager.Get();
    if (LevelAsset* asset = level != nullptr ? level->LevelAsset() : nullptr) {
        asset->SwapNodeEffectors(node, false);
    }
}

void CubeManager::InitializeLiveNodes(const Camera* camera) {
    for (const Ref<NodeLink>& linkRef : _nodelinks) {
        Node* node = linkRef ? linkRef->GetNode() : nullptr;
        if (node == nullptr) {
            continue;
        }
        // Level initialisation and the tappability test are limited to nodes whose cube lies in
        // the inside or outside world; the surface step below runs for every live node.
        if (IsInAWorld(*node)) {
            if (GameLevelManager* level = _levelManager.Get()) {
                node->StartInitialize(*level);
            }
            if (camera != nullptr) {
                node->CheckNodeTappability(*camera);
            }
        }
        AssignSurfaceAndEffector(*node);
    }
}

void CubeManager::LinkWorldNodes() {
    for (const Ref<NodeLink>& linkRef : _nodelinks) {
        Node* node = linkRef ? linkRef->GetNode() : nullptr;
        if (node != nullptr && IsInAWorld(*node)) {
            linkRef->LinkNodes();
        }
    }
}

// --- queries ---

CubeManager::NodeLinkList CubeManager::GetMostVisibleNodes(const NodeLinkList& nodelinks) {
    NodeLinkList out;
    for (const Ref<NodeLink>& link : nodelinks) {
        const Node* node = link ? link->GetNode() : nullptr;
        if (node != nullptr && node->IsInNodeLayer()) {
            out.push_back(link);
        }
    }
    return out;
}

CubeManager::NodeLinkList CubeManager::GetNonVisibleNodes(const NodeLinkList& nodelinks) {
    NodeLinkList out;
    for (const Ref<NodeLink>& link : nodelinks) {
        const Node* node = link ? link->GetNode() : nullptr;
        if (node != nullptr && !node->IsInNodeLayer()) {
            out.push_back(link);
        }
    }
    return out;
}

CubeManager::NodeLinkList CubeManager::GetSameSurfaceNodes(NodeSurface surface, bool isCornerSameAsWall) const {
    // The flag matters only when the requested surface is itself a wall or corner. Asking for
    // WALLX with it set returns WALLX, WALLZ and CORNER nodes; asking for GROUND returns ground
    // nodes either way.
    const bool anyWall = isCornerSameAsWall && IsWallOrCorner(surface);
    NodeLinkList out;
    for (const Ref<NodeLink>& link : _nodelinks) {
        const Node* node = link ? link->GetNode() : nullptr;
        if (node == nullptr) {
            continue;
        }
        if (node->NodeSurface() == surface || (anyWall && IsWallOrCorner(node->NodeSurface()))) {
            out.push_back(link);
        }
    }
    return out;
}

// The start link is put in before the search, so it is in the result even when nothing else can be
// reached. A node without any link gives an empty list. The travel marks are not reset here, which
// leaves a caller free to read the result first and reset it afterwards.
CubeManager::NodeLinkList CubeManager::ReachableFrom(Node& currentNode, bool isIgnoreObstacles) {
    NodeLinkList links;
    NodeLink* start = currentNode.GetNodeLink();
    // A node that does not hold its link yet may still have the component beside it.
    if (start == nullptr) {
        start = currentNode.GetComponent<NodeLink>();
    }
    if (start == nullptr) {
        return links;
    }
    links.emplace_back(start);
    NodeLinkGraph::DFS(*start, links, isIgnoreObstacles);
    return links;
}

CubeManager::NodeLinkList CubeManager::GetTraversableNodes(Node& currentNode) const {
    NodeLinkList links = ReachableFrom(currentNode, false);
    NodeLinkGraph::ResetTravelledNodes(links);
    return links;
}

// --- display ---

void CubeManager::EnableAllActiveNodes() {
    for (const Ref<NodeLink>& link : _nodelinks) {
        if (Node* node = link ? link->GetNode() : nullptr) {
            // The flags stand for mesh, tap and layer, as in DisableNode. The mesh is not
            // requested here; showing it is left to passes such as UpdateTraversableNodes.
            node->EnableNode(false, true, true);
            SetMarkerActive(*node, true);
        }
    }
}

void CubeManager::UpdateTraversableNodes(Node* currentNode) {
    if (currentNode == nullptr) {
        return;
    }
    // Works in two passes. The first enables every reachable node, including those outside the
    // live list; the second walks the live list and splits it. With five live nodes of which three
    // are reachable, three are shown and two hidden. Marker animators change only in the second
    // pass.
    const NodeLinkList reachable = ReachableFrom(*currentNode, false);
    for (const Ref<NodeLink>& link : reachable) {
        if (Node* node = link ? link->GetNode() : nullptr) {
            node->EnableNode(true, true, true);
        }
    }
    for (const Ref<NodeLink>& link : _nodelinks) {
        Node* node = link ? link->GetNode() : nullptr;
        if (node == nullptr) {
            continue;
        }
        if (Contains(reachable, link.Get())) {
            node->EnableNode(true, true, true);
            SetMarkerActive(*node, true);
        } else {
            // Only the mesh flag is set: the node loses its marker but keeps its tap switch and
            // layer.
            node->DisableNode(true, false, false);
            SetMarkerActive(*node, false);
        }
    }
    NodeLinkGraph::ResetTravelledNodes(reachable);
}

void CubeManager::DisplayPlayerNodes(Node* currentNode) {
    // Enabling first brings back nodes that an earlier hide made untappable; the second call then
    // hides the unreachable ones. With a null node the second call does nothing, so all live nodes
    // stay enabled.
    EnableAllActiveNodes();
    UpdateTraversableNodes(currentNode);
}

void CubeManager::UpdateSameSurfaceNodes(Node* currentNode) {
    if (currentNode == nullptr) {
        return;
    }
    // Ignoring obstacles widens the group beyond what the character can walk to. Nodes outside the
    // group are left as they are, not hidden.
    const NodeLinkList group = ReachableFrom(*currentNode, true);
    for (const Ref<NodeLink>& link : group) {
        if (Node* node = link ? link->GetNode() : nullptr) {
            node->EnableNode(true, true, true);
            SetMarkerActive(*node, true);
        }
    }
    NodeLinkGraph::ResetTravelledNodes(group);
}

void CubeManager::UpdateAllNodeAnimators() {
    for (const Ref<NodeLink>& link : _nodelinks) {
        if (Node* node = link ? link->GetNode() : nullptr) {
            node->EnableNode(true, true, true);
        }
    }
}

void CubeManager::DisplayAllNodes() {
    for (const Ref<NodeLink>& link : _nodelinks) {
        if (Node* node = link ? link->GetNode() : nullptr) {
            node->EnableNode(true, true, false);
        }
    }
}

void CubeManager::HideAllActiveNodes(bool isDisableMesh, bool isDisableTap, bool isSetActive) {
    for (const Ref<NodeLink>& link : _nodelinks) {
        if (Node* node = link ? link->GetNode() : nullptr) {
            node->DisableNode(isDisableMesh, isDisableTap, isSetActive);
            SetMarkerActive(*node, false);
        }
    }
}

void CubeManager::HideAllNodes() {
    GameLevelManager* level = _levelManager.Get();
    MechanicManager* mechanic = level != nullptr ? level->MechanicManager() : nullptr;
    Tako* tako = nullptr;
    if (mechanic != nullptr) {
        // Any location other than INSIDE_PLUM selects the outside character. If the level,
        // mechanic manager, character or current node is absent, keepReachable stays false and
        // every live node is disabled.
        tako = _location == PlayerSelection::INSIDE_PLUM ? mechanic->InsideTako() : mechanic->OutsideTako();
    }
    Node* reference = tako != nullptr ? tako->GetCurrentNode() : nullptr;
    NodeLinkList reachable;
    bool keepReachable = false;
    if (reference != nullptr) {
        reachable = ReachableFrom(*reference, false);
        keepReachable = Slider::IsVisible(tako->GetTransform(), _location);
    }
    for (const Ref<NodeLink>& link : _nodelinks) {
        Node* node = link ? link->GetNode() : nullptr;
        if (node == nullptr || (keepReachable && Contains(reachable, link.Get()))) {
            continue;
        }
        node->DisableNode(true, true, false);
    }
}

// --- swipe and snap ---

void CubeManager::OnSwipeEnter(PlayerInput& playerInput) {
    (void)playerInput;
    GameLevelManager* level = _levelManager.Get();
    const Slider* slider = level != nullptr ? level->Slider() : nullptr;
    // A refused entry leaves _isSwipeEnter false, which lets OnSwiping try again later in the same
    // gesture.
    if (!_canSwipe || (slider != nullptr && slider->IsRubberBandSnapBack())) {
        return;
    }
    DisplayAllNodes();
    StartRoutine(FadeInNodes(SwipeFadeDuration));
    _isSwipeEnter = true;
}

void CubeManager::OnSwiping(PlayerInput& playerInput) {
    GameLevelManager* level = _levelManager.Get();
    const Slider* slider = level != nullptr ? level->Slider() : nullptr;
    // Late entry for a gesture that began while swiping was blocked or the slider was snapping
    // back. Once OnSwipeEnter has set _isSwipeEnter, further swiping events do not restart the
    // fade.
    if (_canSwipe && (slider == nullptr || !slider->IsRubberBandSnapBack()) && !_isSwipeEnter) {
        OnSwipeEnter(playerInput);
    }
}

void CubeManager::OnSwipeRelease(PlayerInput& playerInput) {
    (void)playerInput;
    // Hiding runs before the fade, so the markers that remain are the reachable ones, and these
    // return to full alpha.
    HideAllNodes();
    StartRoutine(FadeOutNodes(SwipeFadeDuration));
    if (_canSwipe) {
        _isSwipeEnter = false;
    }
}

void CubeManager::OnSnapEnter(MechanicManager& mechanicManager) { (void)mechanicManager; }

void CubeManager::OnSnapping(MechanicManager& mechanicManager) { (void)mechanicManager; }

void CubeManager::OnSnapRelease(MechanicManager& mechanicManager) { ShowSelectedCharacterNodes(&mechanicManager); }

void CubeManager::ShowSelectedCharacterNodes(MechanicManager* mechanicManager) {
    Tako* selected = mechanicManager != nullptr ? mechanicManager->SelectedTako() : nullptr;
    // A character in the other world leaves this world's markers untouched.
    if (selected == nullptr || selected->Location() != _location) {
        return;
    }
    EnableAllActiveNodes();
    // The previous node stands in while the character has no current one. With neither, the update
    // returns early and every live node stays enabled.
    UpdateTraversableNodes(ReferenceNode(*selected));
}

void CubeManager::SetMarkerAlpha(float alpha) {
    for (const Ref<OneMaterialMan>& material : _nodeMaterials) {
        // Only the first colour is changed; entries without a material or without colours are
        // skipped.
        if (OneMaterialMan* m = material.Get(); m != nullptr && !m->colors.empty()) {
            m->colors[0].a = alpha;
        }
    }
}

// Alpha falls from 1 to _alphaNodeWhenSwipe. With a target of 0.2 and a duration of 0.2 s, t is
// 0.5 after 0.1 s and alpha is 0.6. A duration of zero skips the loop, so the division is never
// reached.
Routine CubeManager::FadeInNodes(float duration) {
    const double start = Time::NowDouble();
    while (Time::NowDouble() - start < duration) {
        const float t = static_cast<float>((Time::NowDouble() - start) / duration);
        SetMarkerAlpha(Lerp(1.0f, _alphaNodeWhenSwipe, t));
        co_await EndOfFrame{};
    }
    // The loop can end before t reaches 1, so the exact end value is written here.
    SetMarkerAlpha(_alphaNodeWhenSwipe);
}

// The reverse of FadeInNodes, back up to 1, but advanced on fixed steps instead of at the end of
// each frame.
Routine CubeManager::FadeOutNodes(float duration) {
    const double start = Time::NowDouble();
    while (Time::NowDouble() - start < duration) {
        const float t = static_cast<float>((Time::NowDouble() - start) / duration);
        SetMarkerAlpha(Lerp(_alphaNodeWhenSwipe, 1.0f, t));
        co_await NextFixedStep{};
    }
    SetMarkerAlpha(1.0f);
}

// --- cube moves ---

void CubeManager::Move(int index, Vec3 end, float speed) {
    const auto slot = static_cast<std::size_t>(index);
    // The sign test comes first because a negative index turns into a huge slot. A rejected move
    // starts no routine and adds nothing to the completed count.
    if (index < 0 || slot >= _movableCubes.size() || !_movableCubes[slot]) {
        Log::Error("No movable cube at index " + std::to_string(index));
        return;
    }
    StartRoutine(MoveCube(_movableCubes[slot], end, speed));
}

// Makes one step, waits a frame, then hands over to a new routine while the cube is still too far
// away. Each step covers a share of the remaining distance, so the cube slows down: at speed 5 and
// a frame time of 0.02 the share is 0.1, and a gap of 2 shrinks to 1.8, then 1.62. Such steps only
// approach the target, hence the arrival distance.
Routine CubeManager::MoveCube(Ref<Cube> cube, Vec3 end, float speed) {
    if (!cube) {
        co_return;
    }
    cube->Move(cube->GetTransform().Position(), end, speed);
    co_await NextFrame{};
    // The cube may have been destroyed during the awaited frame, so the Ref is tested again before
    // use.
    if (!cube) {
        co_return;
    }
    if (Distance(cube->GetTransform().Position(), end) > MoveArrivalDistance) {
        StartRoutine(MoveCube(cube, end, speed));
        co_return;
    }
    // The exact placement precedes the wall casts, so the rays start from the final position.
    cube->TeleportToPoint(end);
    for (const Ref<SceneObject>& wall : cube->Walls()) {
        if (WallLink* piece = wall ? wall->GetComponent<WallLink>() : nullptr) {
            piece->NormalRay().Cast();
        }
    }
    OnCompleteMove();
}

void CubeManager::OnCompleteMove() {
    ++_cubesCompletedCount;
    // _cubesMovedCount is the size of the group. With 3, the first two calls only count and the
    // third rebuilds; with 0, every call rebuilds at once.
    if (_cubesCompletedCount < _cubesMovedCount) {
        return;
    }
    const Camera* camera = MainCamera();
    for (const Ref<NodeLink>& link : _nodelinks) {
        if (!link) {
            continue;
        }
        // Old hits are removed before the ray list is replaced, and new hits are added only once
        // the new rays exist.
        link->RemoveRayHits();
        link->InitializeNodeRayList();
        link->InitializeRays();
        link->AddRayHits();
        Node* node = link->GetNode();
        if (node == nullptr) {
            continue;
        }
        if (IsInAWorld(*node) && camera != nullptr) {
            node->CheckNodeTappability(*camera);
        }
        AssignSurfaceAndEffector(*node);
    }
    // Linking waits until every node has its new rays and surface.
    LinkWorldNodes();
    GameLevelManager* level = _levelManager.Get();
    MechanicManager* mechanic = level != nullptr ? level->MechanicManager() : nullptr;
    if (Slider* slider = level != nullptr ? level->Slider() : nullptr) {
        slider->SetCanSwipe(true);
    }
    if (mechanic != nullptr) {
        mechanic->SetTakoSwippable(true);
    }
    // Must follow the linking, because the search for reachable nodes walks the new links.
    ShowSelectedCharacterNodes(mechanic);
    // Both counters return to zero so the next group starts its own count.
    _cubesMovedCount = 0;
    _cubesCompletedCount = 0;
}

}  // namespace tako
