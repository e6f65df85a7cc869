/*
 * Runs a single stop on the walkable surface: whether it can be tapped, what its marker shows, and
 * what happens when a character arrives. Swipe, snap and trigger callbacks set flags that Update
 * folds into one tappable state, which the tap handler reads later. The object's layer doubles as
 * state: a node moved to "InactiveNode" drops out of the ray and sphere casts here and ignores the
 * player's pivot. AwakeInitialize and StartInitialize have to run before the rest, since they set
 * the flags and managers used everywhere else. The static functions at the end find nodes along
 * the camera's line of sight.
 */
#include "world/Node.h"

#include <algorithm>
#include <type_traits>

#include "audio/SoundEventDirect.h"
#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "world/Cube.h"
#include "world/CubeManager.h"
#include "world/ITeleporter.h"
#include "world/NodeEffectorSO.h"
#include "world/NodeLink.h"
#include "world/WallLink.h"

namespace tako {

namespace {

// A sight cast starts 99 units before the given point and runs 999, so the sphere's centre ends
// 900 units beyond it. Nodes on both sides of the point are found.
constexpr float kSightRadius = 2.5f;
constexpr float kSightLead = 99.0f;
constexpr float kSightLength = 999.0f;
constexpr float kCoverLength = 999.0f;
// One unit longer than the cast itself: the sphere's centre stops 1 unit short of the point and
// its radius of 2.5 carries it 1.5 units past. Nodes in front of the point and at it are hit,
// those far behind it are not.
constexpr float kThroughLead = 1000.0f;
constexpr float kTeleportRadius = 1.0f;
// How far the body may lean from the node's up direction when the effector runs.
constexpr float kUprightTolerance = 0.1f;

NodeLink* AsLink(const Ref<NodeLink>& link) { return link.Get(); }

// Collects the objects in the order of the cast; callers that need the nearest or farthest first
// sort them afterwards.
std::vector<SceneObject*> SightCast(const Camera& camera, Vec3 startPosition, bool isIgnorePlayerNode) {
    const Vec3 f = camera.Forward().Normalized();
    std::vector<SceneObject*> objects;
    for (const RaycastHit& hit : Physics::SphereCastAll(startPosition - f * kSightLead, kSightRadius, f, kSightLength,
                                                        LayerMask::GetMask("Node"))) {
        SceneObject& object = hit.collider->Owner();
        if (isIgnorePlayerNode && object.CompareTag("PlayerNode")) {
            continue;
        }
        objects.push_back(&object);
    }
    return objects;
}

// Each distance is measured once and kept beside its object, so the comparison does not go back to
// the transforms. Objects at equal distance keep their order from the cast.
void SortByCameraDistance(std::vector<SceneObject*>& objects, const Camera& camera, bool nearestFirst) {
    const Vec3 eye = camera.GetTransform().Position();
    std::vector<std::pair<float, SceneObject*>> keyed;
    keyed.reserve(objects.size());
    for (SceneObject* o : objects) {
        keyed.emplace_back(Distance(o->GetTransform().Position(), eye), o);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [nearestFirst](const auto& a, const auto& b) {
        // Both directions use a strict comparison, which std::stable_sort requires; negating the
        // first one would treat equal distances as ordered.
        return nearestFirst ? a.first < b.first : b.first < a.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        objects[i] = keyed[i].second;
    }
}

Animator* MarkerAnimator(SceneObject* marker) { return marker != nullptr ? marker->GetComponent<Animator>() : nullptr; }

// The mechanic manager of the character whose pivot touches the node: above the pivot, else the node's own.
MechanicManager* ManagerOfPivot(Collider& pivot, MechanicManager* fallback) {
    MechanicManager* manager = pivot.Owner().GetComponentInParent<MechanicManager>(true);
    return manager != nullptr ? manager : fallback;
}

}  // namespace

// The level manager, mechanic manager and sound source are not listed because StartInitialize
// looks them up.
void Node::Fields(FieldList<Node>& f) {
    f.Add("_effectorSO", &Node::_effectorSO)
        .Add("_isEffectorManuallyModified", &Node::_isEffectorManuallyModified)
        .Add("_parentCube", &Node::_parentCube)
        .Enum("_nodePosition", &Node::_nodePosition, NodePositionNames())
        .Enum("_nodeSurface", &Node::_nodeSurface, NodeSurfaceNames())
        .Enum("_nodeCornerType", &Node::_nodeCornerType, NodeCornerTypeNames())
        .Add("_other", &Node::_other)
        .Add("_isTappable", &Node::_isTappable)
        .Add("_pointMeshObject", &Node::_pointMeshObject)
        .Add("_isWithinCamera", &Node::_isWithinCamera)
        .Add("_canSwipe", &Node::_canSwipe)
        .Add("_isManualLockTap", &Node::_isManualLockTap);
}

// --- set-up ---

void Node::AwakeInitialize() {
    // A node that appears, goes away or changes its surface makes the step graph out of date,
    // hence the same call in Destroyed and AssignSideWallNodeSurface.
    StepGraph::Invalidate();
    _nodelink = GetComponent<NodeLink>();
    _isSwiped = false;
    // Starts true because Update demands a snapped node, and a node that was never swiped gets no
    // snap release to set it.
    _isSnapped = true;
    _isPlayerOnNode = false;
}

void Node::Destroyed() { StepGraph::Invalidate(); }

void Node::StartInitialize(GameLevelManager& levelManager) {
    _levelManager = &levelManager;
    _mechanicManager = levelManager.MechanicManager();
    _soundEventDirect = GetComponentInChildren<SoundEventDirect>(true);
}

// --- every frame ---

void Node::Update() {
    // Every condition has to hold, and the result is rebuilt from scratch each time, so a value
    // written to _isTappable elsewhere lasts until the next Update. To block taps for longer, use
    // _isManualLockTap or _isActivated.
    _isTappable = !_isManualLockTap && IsInNodeLayer() && _isActivated && !_isSwiped && _isSnapped &&
                  !_isPlayerOnNode && !IsTeleporterActive() && IsSameLocationAsTako();
}

bool Node::IsTeleporterActive() const {
    // Which teleporter decides is looked up again only when a collider on layer "Friend" moved, came or went,
    // an object changed layer or tag, or the node moved; its switch is read every time.
    static std::uint64_t layerTable = 0;
    static int friendMask = 0;
    if (layerTable != LayerMask::TableVersion()) {
        layerTable = LayerMask::TableVersion();
        friendMask = LayerMask::GetMask("Friend");
    }
    // The three change counters are added into one stamp, so a change in one of them is enough to
    // differ from the stored value and start a new search.
    const std::uint64_t world = PhysicsWorld::Instance().LayersVersion(friendMask) + SceneObject::TagChanges() +
                                LayerMask::TableVersion();
    const std::uint64_t pose = GetTransform().WorldVersion();
    if (world != _teleportWorld || pose != _teleportPose) {
        _teleportWorld = world;
        _teleportPose = pose;
        _teleportTriggerFound = false;
        _teleporter = nullptr;
        static std::vector<Collider*> found;  // reused: every node asks every frame
        Physics::OverlapSphere(GetTransform().Position(), kTeleportRadius, friendMask, found);
        for (Collider* collider : found) {
            SceneObject& object = collider->Owner();
            // The first trigger in the overlap result decides, even if it has no teleporter above
            // it; further triggers are not looked at.
            if (object.CompareTag("TeleportTrigger")) {
                _teleportTriggerFound = true;
                _teleporter = object.GetComponentInParent<ITeleporter>(true);
                break;
            }
        }
    }
    // Read through the reference on each call, so a teleporter that is switched on or off takes
    // effect without a new search.
    const ITeleporter* teleport = _teleporter.Get();
    return _teleportTriggerFound && teleport != nullptr && teleport->IsActivateTeleporter();
}

// Being on the layer is enough, because CheckNodeTappability moves covered nodes off it.
bool Node::IsMostVisibleNode() const { return IsInNodeLayer(); }

bool Node::IsInNodeLayer() const { return Owner().Layer() == LayerMask::NameToLayer("Node"); }

// The selected character and the node's cube must share a location, for example both INSIDE_PLUM.
// A missing manager, character or cube counts as a different place.
bool Node::IsSameLocationAsTako() const {
    const MechanicManager* manager = _mechanicManager.Get();
    const Tako* selected = manager != nullptr ? manager->SelectedTako() : nullptr;
    const Cube* cube = _parentCube.Get();
    return selected != nullptr && cube != nullptr && selected->Location() == cube->CubeLocationType();
}

// --- display ---

void Node::SetMarkerBool(const char* parameter, bool value) const {
    if (Animator* animator = MarkerAnimator(_pointMeshObject.Get())) {
        animator->SetBool(parameter, value);
    }
}

void Node::SetMarkerTrigger(const char* parameter) const {
    if (Animator* animator = MarkerAnimator(_pointMeshObject.Get())) {
        animator->SetTrigger(parameter);
    }
}

// A node without a marker or animator reads as false.
bool Node::GetMarkerBool(const char* parameter) const {
    Animator* animator = MarkerAnimator(_pointMeshObject.Get());
    return animator != nullptr && animator->GetBool(parameter);
}

// The three switches are independent: the marker can be hidden while the node still takes taps.
// Leaving the layer has the widest effect, since it also stops taps, pivot contact and being found
// by the casts.
void Node::DisableNode(bool isDisableMesh, bool isDisableTap, bool isSetInactive) {
    if (isDisableMesh) {
        SetMarkerBool("isNodeActive", false);
        SetMarkerBool("isNodeVisible", false);
    }
    if (isDisableTap) {
        _isActivated = false;
    }
    if (isSetInactive) {
        Owner().SetLayer(LayerMask::NameToLayer("InactiveNode"));
    }
}

void Node::EnableNode(bool isEnableMesh, bool isEnableTap, bool isSetActive) {
    // The marker stays hidden under a standing player. When the player walks off, TriggerExit
    // shows it.
    if (isEnableMesh && !_isPlayerOnNode) {
        SetMarkerBool("isNodeVisible", true);
    }
    if (isEnableTap) {
        _isActivated = true;
    }
    if (isSetActive) {
        Owner().SetLayer(LayerMask::NameToLayer("Node"));
    }
}

void Node::CheckNodeTappability(const Camera& mainViewCamera) {
    const Cube* cube = _parentCube.Get();
    Vec3 direction = mainViewCamera.Forward();
    // The ray leaves the node away from the camera, so nodes farther off are covered. For inside
    // nodes it is turned round and runs towards the camera, so there the farthest node wins, in
    // line with GetVisibleNodeOfWorld.
    if (cube != nullptr && cube->CubeLocationType() == PlayerSelection::INSIDE_PLUM) {
        direction = -direction;
    }
    // An inactive object takes itself out and covers nobody, so it must be handled before the
    // cast.
    if (!Owner().ActiveInHierarchy()) {
        DisableNode(true, true, true);
        return;
    }
    if (cube == nullptr) {
        return;
    }
    for (const RaycastHit& hit :
         Physics::RaycastAll(GetTransform().Position(), direction, kCoverLength, LayerMask::GetMask("Node"))) {
        Node* behind = hit.collider->GetComponent<Node>();
        if (behind == nullptr || behind == this) {
            continue;
        }
        const Cube* behindCube = behind->ParentCube();
        // Nodes of the other location on the same line are left alone; inside and outside nodes do
        // not cover each other.
        if (behindCube != nullptr && behindCube->CubeLocationType() == cube->CubeLocationType()) {
            behind->DisableNode(true, true, true);
        }
    }
}

// --- the player on the node ---

void Node::TriggerStay(Collider& other) {
    if (!other.Owner().CompareTag("PlayerPivot") || !IsInNodeLayer()) {
        return;
    }
    // Set before the action state is looked at, so the node is also blocked for taps while a
    // character is just passing over it.
    _isPlayerOnNode = true;
    const MechanicManager* manager = ManagerOfPivot(other, _mechanicManager.Get());
    // Markers are hidden once the character rests; during a walk they stay as they are.
    if (manager == nullptr || manager->CurrentActionState() != PlayerActionState::IDLE) {
        return;
    }
    const GameLevelManager* level = _levelManager.Get();
    const Camera* camera = level != nullptr && level->MainCamera() != nullptr ? level->MainCamera() : Camera::Main();
    if (camera == nullptr) {
        return;
    }
    static std::vector<SceneObject*> through;
    // The result normally includes this node too, since the cast reaches slightly past its
    // position, so its own marker is hidden with the others.
    GetAllValidNodesThroughPosition(*camera, GetTransform().Position(), through);
    for (SceneObject* object : through) {
        if (const Node* node = object->GetComponent<Node>()) {
            node->SetMarkerBool("isNodeActive", false);
            node->SetMarkerBool("isNodeVisible", false);
        }
    }
}

void Node::TriggerExit(Collider& other) {
    if (!other.Owner().CompareTag("PlayerPivot") || !IsInNodeLayer()) {
        return;
    }
    _isPlayerOnNode = false;
    const MechanicManager* manager = ManagerOfPivot(other, _mechanicManager.Get());
    // The marker comes back when the character leaves by walking. After other departures, such as
    // being carried off in another action state, it is left as it was.
    if (manager != nullptr && manager->CurrentActionState() == PlayerActionState::WALK) {
        SetMarkerBool("isNodeVisible", true);
        SetMarkerBool("isNodeActive", true);
    }
}

// --- taps ---

void Node::OnSelectEnter(PlayerInput& playerInput) { (void)playerInput; }

void Node::OnDeselectEnter(PlayerInput& playerInput) { (void)playerInput; }

void Node::OnSelectEnd(PlayerInput& playerInput) {
    // Uses the state of the last Update. The second tap of a double tap is dropped, so one node is
    // not buffered twice by it.
    if (!_isTappable || playerInput.TapCount() > 1) {
        return;
    }
    const GameLevelManager* level = _levelManager.Get();
    if (CubeManager* cubes = level != nullptr ? level->CurrentCubeManager() : nullptr) {
        // Marks all the most visible nodes as static first; this node is cleared right after the
        // loop, and the reverse order would mark it again if it is in that list.
        for (const auto& entry : cubes->GetMostVisibleNodes()) {
            NodeLink* link = AsLink(entry);
            if (const Node* node = link != nullptr ? link->GetNode() : nullptr) {
                node->SetMarkerBool("isNodeStatic", true);
            }
        }
    }
    SetMarkerBool("isNodeStatic", false);
    SetMarkerTrigger("isSelected");
    if (MechanicManager* manager = _mechanicManager.Get()) {
        // The tap just queues the node; the walk itself is not started here.
        manager->BufferedNodes().emplace_back(&Owner());
    }
    if (SoundEventDirect* sound = _soundEventDirect.Get()) {
        // The marker's state picks the sound, so a node without an animator gets Sound2.
        sound->PlaySound(GetMarkerBool("isNodeActive") ? SoundEventDirect::EventType::Sound1
                                                       : SoundEventDirect::EventType::Sound2);
    }
}

// --- swipes and snaps ---

void Node::OnSwipeEnter(PlayerInput& playerInput) {
    (void)playerInput;
    // A swipe clears two conditions at once. OnSwipeRelease restores the first and OnSnapRelease
    // the second, so the node stays untappable between letting go and the end of the snap.
    _isSwiped = true;
    _isSnapped = false;
}

void Node::OnSwiping(PlayerInput& playerInput) { (void)playerInput; }

void Node::OnSwipeRelease(PlayerInput& playerInput) {
    (void)playerInput;
    _isSwiped = false;
}

void Node::OnSnapEnter(MechanicManager& mechanicManager) { (void)mechanicManager; }

void Node::OnSnapping(MechanicManager& mechanicManager) { (void)mechanicManager; }

void Node::OnSnapRelease(MechanicManager& mechanicManager) {
    (void)mechanicManager;
    _isSnapped = true;
}

// --- the effector on arrival ---

Vec3 Node::ColliderCenter() const {
    // The collider's centre is added as a plain offset, without the node's rotation or scale.
    // Without a sphere collider this is the node's position, and ColliderRadius gives 0.
    const SphereCollider* sphere = GetComponent<SphereCollider>();
    return GetTransform().Position() + (sphere != nullptr ? sphere->Center() : Vec3{});
}

float Node::ColliderRadius() const {
    const SphereCollider* sphere = GetComponent<SphereCollider>();
    return sphere != nullptr ? sphere->Radius() : 0.0f;
}

// Tests the reasons not to run first and changes nothing until all are passed. The effector itself
// does not run here: a routine waits until the character stands upright. True means a non-empty
// effector applies to this arrival, not that it has finished.
bool Node::ExecuteNodeEffector(MechanicManager& entity) {
    NodeEffectorSO* effector = _effectorSO.Get();
    if (effector == nullptr) {
        return false;
    }
    const Vec3 position = GetTransform().Position();
    // A mask of 0 means no blocking layers and skips the overlap test. Otherwise a single collider
    // of those layers within the node's radius holds the effector back.
    if (effector->IgnoreExecutionOnSelectLayers() != 0 &&
        !Physics::OverlapSphere(position, ColliderRadius(), effector->IgnoreExecutionOnSelectLayers()).empty()) {
        return false;
    }
    const Cube* cube = _parentCube.Get();
    if (cube == nullptr || !Slider::IsVisible(GetTransform(), cube->CubeLocationType())) {
        return false;
    }
    // An excepted character walks on: nothing is closed or completed for it.
    if (effector->IsException(entity)) {
        return false;
    }
    const GameLevelManager* level = _levelManager.Get();
    const Slider* slider = level != nullptr ? level->Slider() : nullptr;
    const bool swiping = slider != nullptr && slider->IsSwiping();
    // The completed flag is set before the routine starts, so a second arrival during the wait
    // does not start another one.
    if (!effector->IsEmpty() && !swiping && !entity.LevelCompleted()) {
        entity.SetLevelCompleted(true);
        if (PlayerInput* input = level != nullptr ? level->PlayerInput() : nullptr) {
            input->SetCanTap(false);
            // If swiping was already locked, its permission is left untouched; the lock itself is
            // then set in both cases.
            if (!input->LockSwipe()) {
                input->SetCanSwipe(false);
            }
            input->SetLockSwipe(true);
        }
        StartRoutine(ReorientateAndExecute(&entity));
    }
    // Still true when the level was already completed, although no new routine was started in that
    // case.
    return !effector->IsEmpty() && !swiping;
}

// Polls once per physics step and then runs the effector a single time. The manager and character
// are held as references and tested again after each wait, because either may disappear meanwhile.
// A lost manager ends the routine without running anything; a lost character ends just the
// waiting.
Routine Node::ReorientateAndExecute(MechanicManager* entity) {
    const Ref<MechanicManager> manager(entity);
    const Ref<Tako> tako(manager ? manager->SelectedTako() : nullptr);
    // Taken once, before the first wait, so the target direction stays fixed while the body turns
    // towards it.
    const Vec3 up = tako ? tako->GetUpwardDirection() : Vec3{};
    while (true) {
        if (!manager) {
            co_return;
        }
        const Tako* character = tako.Get();
        if (character != nullptr && !character->IsUprightOn(up, kUprightTolerance)) {
            co_await NextFixedStep{};
            continue;
        }
        // Fetched again after the wait, so an effector exchanged in the meantime is the one that
        // runs.
        if (NodeEffectorSO* effector = _effectorSO.Get()) {
            effector->Execute(*manager);
        }
        co_return;
    }
}

// --- walls next to the node ---

std::vector<SceneObject*> Node::FindAdjacentIntersectingWallLink() const {
    std::vector<SceneObject*> pieces;
    const SceneObject& self = Owner();
    // Searches 1 unit beyond the node's own collider: a radius of 0.5 gives 1.5. Wall pieces count
    // when they are tagged "SideWall" and their plane is active.
    for (Collider* collider :
         Physics::OverlapSphere(ColliderCenter(), ColliderRadius() + 1.0f, LayerMask::GetMask("WallLink"))) {
        SceneObject& object = collider->Owner();
        const WallLink* wall = object.GetComponent<WallLink>();
        if (wall == nullptr || &object == &self) {
            continue;
        }
        const SceneObject* plane = wall->Plane();
        if (plane != nullptr && plane->ActiveInHierarchy() && object.CompareTag("SideWall")) {
            pieces.push_back(&object);
        }
    }
    return pieces;
}

// Classifies the node by comparing the wall pieces around it in pairs. Two pieces facing along the
// same axis make it a plain wall and end the search; otherwise it becomes a corner, with the bend
// taken from where the pieces lie. An empty list changes nothing, a single piece gives CORNER, and
// FRIEND nodes keep their surface.
void Node::AssignSideWallNodeSurface(const std::vector<SceneObject*>& intersectingObjects) {
    StepGraph::Invalidate();
    if (_nodeSurface == tako::NodeSurface::FRIEND) {
        return;
    }
    if (intersectingObjects.size() > 3) {
        _nodeSurface = tako::NodeSurface::CORNER;
        return;
    }
    const Vec3 position = GetTransform().Position();
    const Vec3 d{-1.0f, 0.0f, -1.0f};
    for (std::size_t i = 0; i < intersectingObjects.size(); ++i) {
        const Transform& pieceI = intersectingObjects[i]->GetTransform();
        const Vec3 upI = pieceI.Up();
        for (std::size_t j = i + 1; j < intersectingObjects.size(); ++j) {
            const Transform& pieceJ = intersectingObjects[j]->GetTransform();
            // The absolute value lets opposite directions count as parallel: (1, 0, 0) and (-1, 0,
            // 0) give 1 and lead to WALLX. Perpendicular pieces give 0 and go on to the corner
            // test.
            const float alignment = std::abs(Dot(upI, pieceJ.Up()));
            if (alignment > 0.999f && alignment < 1.001f) {
                if (std::abs(upI.x) >= 0.001f) {
                    _nodeSurface = tako::NodeSurface::WALLX;
                } else if (std::abs(upI.z) >= 0.001f) {
                    _nodeSurface = tako::NodeSurface::WALLZ;
                }
                return;
            }
            // Compares each piece's side with the diagonal d. Offsets towards (-1, 0, 0) and (0,
            // 0, -1) both give 1, so BENDIN; towards (1, 0, 0) and (0, 0, 1) both give -1, so
            // BENDOUT. With mixed signs the corner type keeps its earlier value.
            const float da = Dot(d, (pieceI.Position() - position).Normalized());
            const float db = Dot(d, (pieceJ.Position() - position).Normalized());
            if (da > 0.0f && db > 0.0f) {
                _nodeCornerType = tako::NodeCornerType::BENDIN;
            } else if (da < 0.0f && db < 0.0f) {
                _nodeCornerType = tako::NodeCornerType::BENDOUT;
            }
        }
        // Provisional while pieces remain: a parallel pair found in a later round can still
        // replace CORNER with a wall surface.
        _nodeSurface = tako::NodeSurface::CORNER;
    }
}

// --- line of sight ---

std::vector<SceneObject*> Node::GetFrontSortedNodes(const Camera& camera, Vec3 startPosition, bool isIgnorePlayerNode) {
    std::vector<SceneObject*> objects = SightCast(camera, startPosition, isIgnorePlayerNode);
    SortByCameraDistance(objects, camera, true);
    return objects;
}

std::vector<SceneObject*> Node::GetBackSortedNodes(const Camera& camera, Vec3 startPosition, bool isIgnorePlayerNode) {
    std::vector<SceneObject*> objects = SightCast(camera, startPosition, isIgnorePlayerNode);
    SortByCameraDistance(objects, camera, false);
    return objects;
}

SceneObject* Node::GetFrontNode(const Camera& camera, Vec3 startPosition, bool isIgnorePlayerNode) {
    const std::vector<SceneObject*> objects = GetFrontSortedNodes(camera, startPosition, isIgnorePlayerNode);
    return objects.empty() ? nullptr : objects.front();
}

SceneObject* Node::GetBackNode(const Camera& camera, Vec3 startPosition, bool isIgnorePlayerNode) {
    const std::vector<SceneObject*> objects = GetBackSortedNodes(camera, startPosition, isIgnorePlayerNode);
    return objects.empty() ? nullptr : objects.front();
}

// Inside nodes are searched from the farthest and outside nodes from the nearest. The first one
// whose cube is in the wanted location wins, so nodes of the other location in between are passed
// over. Null when none fits.
SceneObject* Node::GetVisibleNodeOfWorld(const Camera& camera, Vec3 position, PlayerSelection location) {
    const bool inside = location == PlayerSelection::INSIDE_PLUM;
    for (SceneObject* object : inside ? GetBackSortedNodes(camera, position, false)
                                      : GetFrontSortedNodes(camera, position, false)) {
        const Node* node = object->GetComponent<Node>();
        const Cube* cube = node != nullptr ? node->ParentCube() : nullptr;
        if (cube != nullptr && cube->CubeLocationType() == location) {
            return object;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> Node::GetAllValidNodesThroughPosition(const Camera& camera, Vec3 position) {
    std::vector<SceneObject*> objects;
    GetAllValidNodesThroughPosition(camera, position, objects);
    return objects;
}

// Fills the caller's list in cast order, unsorted, and replaces its old content. Despite the name
// there is no check of location or tag, just the layer.
void Node::GetAllValidNodesThroughPosition(const Camera& camera, Vec3 position, std::vector<SceneObject*>& objects) {
    static std::vector<RaycastHit> hits;  // reused: a resting player asks this every physics step
    const Vec3 f = camera.Forward().Normalized();
    Physics::SphereCastAll(position - f * kThroughLead, kSightRadius, f, kSightLength, LayerMask::GetMask("Node"),
                           hits);
    objects.clear();
    for (const RaycastHit& hit : hits) {
        objects.push_back(&hit.collider->Owner());
    }
}

}  // namespace tako
