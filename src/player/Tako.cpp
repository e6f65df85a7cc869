// The player character. Its sections:
//   lifecycle            creation, the per-frame update, the start set by the mechanic manager
//   nodes                the current, previous and landing nodes; the character's up direction
//   moving               teleports and timed moves of the character and of its mesh
//   the body             turning to the camera, reorientation, shadow, mesh offset and display, animations
//   walking              the path search to a tapped node and walking it step by step
//   selection and view   taps, the world it is in, swipes and snaps of the view
//   carried by a conductor  lifted onto it and set down again
//   safe state           the position and node offset saved and restored
//   look-ups             the level manager, the main camera and the slider
#include "player/Tako.h"

#include <algorithm>
#include <cmath>

#include "level/GameLevelManager.h"
#include "level/LevelData.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Ray.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/PlayerPivotPoint.h"
#include "player/PlayerSafeStateObserver.h"
#include "player/Slider.h"
#include "puzzle/ConductorFriend.h"
#include "save/GameRecords.h"
#include "save/SavedData.h"
#include "world/CubeManager.h"
#include "world/Node.h"
#include "world/NodeLink.h"

namespace tako {

namespace {

// Reorientate uses this tight tolerance to decide that the body already stands right. The shadow's
// tolerance below is a hundred times wider, so DisplayShadow accepts a tilt that Reorientate still
// works on.
constexpr float kNearZero = 0.001f;
constexpr float kShadowTolerance = 0.1f;
// How fast an idle character turns its face to the viewer (share of the remaining turn per second).
constexpr float kIdleTurnRate = 4.0f;
// GetUpwardDirection returns these two for corners and RotateToCamera compares its result with
// them, so both places must keep using the same constants.
const Vec3 kWorldBack{0.0f, 0.0f, -1.0f};
const Vec3 kWorldLeft{-1.0f, 0.0f, 0.0f};

// Looks one level down only and takes the first match in child order. Null means there is no such
// child.
SceneObject* DirectChild(const SceneObject& parent, std::string_view name) {
    for (SceneObject* child : parent.Children()) {
        if (child->Name() == name) {
            return child;
        }
    }
    return nullptr;
}

// The first descendant (hierarchy order, inactive included) with that name.
SceneObject* Descendant(const SceneObject& root, std::string_view name) {
    // The walk starts at the root itself, so the root is skipped even when it bears the name. The
    // visitor hands out const objects, hence the cast.
    SceneObject* found = nullptr;
    root.VisitSubtree(true, [&](const SceneObject& object) {
        if (&object != &root && object.Name() == name) {
            found = const_cast<SceneObject*>(&object);
            return false;
        }
        return true;
    });
    return found;
}

// Null passes through, so an entry of the path whose object is destroyed simply yields no node.
Node* NodeOf(SceneObject* object) { return object != nullptr ? object->GetComponent<Node>() : nullptr; }

// Null when the level, its data or the record is absent. The save methods then do nothing and the
// load methods log a warning.
Ostrel::SceneManagement::SavedData* LevelRecord(const GameLevelManager* level) {
    LevelData* data = level != nullptr ? level->LevelData() : nullptr;
    return data != nullptr ? data->NonPersistentGameData() : nullptr;
}

}  // namespace

// Holds the tuning values and the shadow reference. Run-time state such as the path, the partner
// and the current surface offset is not listed; Created and StartInit set it up.
void Tako::Fields(FieldList<Tako>& f) {
    f.Add("_moveSpeed", &Tako::_moveSpeed)
        .Add("_rotationSpeed", &Tako::_rotationSpeed)
        .Add("_wallXSurfaceOffset", &Tako::_wallXSurfaceOffset)
        .Add("_wallZSurfaceOffset", &Tako::_wallZSurfaceOffset)
        .Add("_cornerSurfaceOffset", &Tako::_cornerSurfaceOffset)
        .Add("_defaultSurfaceOffset", &Tako::_defaultSurfaceOffset)
        .Add("_isTappable", &Tako::_isTappable)
        .Enum("_location", &Tako::_location, PlayerSelectionNames())
        .Add("_planeOffset", &Tako::_planeOffset)
        .Add("_shadowProjector", &Tako::_shadowProjector)
        .Add("_canWalk", &Tako::_canWalk)
        .Add("_moveSpeedOnSwipeMultiplier", &Tako::_moveSpeedOnSwipeMultiplier);
}

// --- lifecycle ---

void Tako::Created() {
    // The parts are found by name, and a missing one leaves its reference unset. Later code copes
    // with that: without a pivot the root's position and the assigned nodes are used, without a
    // mesh the mesh moves do nothing.
    SceneObject& self = Owner();
    if (SceneObject* pivot = DirectChild(self, "PivotPoint")) {
        _pivotPoint = &pivot->GetTransform();
        _pivotPointSensor = pivot->GetComponent<PlayerPivotPoint>();
    }
    if (SceneObject* mesh = DirectChild(self, "Mesh")) {
        _mesh = &mesh->GetTransform();
    }
    if (SceneObject* bodyPivot = Descendant(self, "BodyPivot")) {
        _meshPivot = &bodyPivot->GetTransform();
    }
    if (SceneObject* facePivot = Descendant(self, "FacePivot")) {
        _facePivot = &facePivot->GetTransform();
    }
    if (SceneObject* popup = DirectChild(self, "PopupTriggerCollider")) {
        _popupTriggerCollider = popup->GetComponent<Collider>();
    }
    // Both positions start equal, so their difference is zero until the first move.
    _previousPlayerPosition = GetTransform().Position();
    _currentPlayerPosition = _previousPlayerPosition;
    _animatorControllers.clear();
    for (Animator* animator : self.GetComponentsInChildren<Animator>(true)) {
        _animatorControllers.emplace_back(animator);
    }
    // The search begins at the parent, not at the character. StartInit later replaces whatever is
    // found here.
    if (SceneObject* parent = self.Parent()) {
        _mechanicManager = parent->GetComponentInParent<MechanicManager>(true);
    }
    _currentPath = NodePathStack();
}

// Off every node _surfaceType keeps its last value, because it is only written while there is a
// current node.
void Tako::Update() {
    if (Node* current = GetCurrentNode()) {
        _surfaceType = current->NodeSurface();
    }
    TurnToViewer();
}

// The manager is stored first because the look-ups for level, camera and slider go through it. A
// null partner leaves an earlier one in place.
void Tako::StartInit(MechanicManager& mechanicManager, Tako* other) {
    _mechanicManager = &mechanicManager;
    if (other != nullptr) {
        _other = other;
    }
    // May hand control to this character's world, so it runs before SelectedTako is asked for near
    // the end.
    OnPlayerChangeLocation(mechanicManager);
    // The negated view direction points at the viewer, so the mesh is shifted towards the camera.
    // This also fills _currentSurfaceOffset, which SaveNodeOffset stores further down.
    OffsetMesh(-CameraForward());
    // The setting ReduceMotion: the body rests while idle (the animators' bool "reduceMotion").
    if (GameRecords::ReduceMotion()) {
        for (const Ref<Animator>& animator : _animatorControllers) {
            Animator* a = animator.Get();
            if (a != nullptr && a->HasParameter("reduceMotion")) a->SetBool("reduceMotion", true);
        }
    }

    if (auto* observer = GetComponent<PlayerSafeStateObserver>()) {
        // The callbacks hold a Ref instead of a plain pointer, so one that fires after the
        // character is destroyed does nothing.
        const Ref<Tako> self(this);
        observer->Subscribe(
            [self](MechanicManager& m) {
                if (Tako* tako = self.Get()) tako->SavePosition(m);
            },
            [self](MechanicManager& m) {
                if (Tako* tako = self.Get()) tako->LoadPosition(m);
            });
        observer->Subscribe(
            [self](MechanicManager& m) {
                if (Tako* tako = self.Get()) tako->SaveNodeOffset(m);
            },
            [self](MechanicManager& m) {
                if (Tako* tako = self.Get()) tako->LoadNodeOffset(m);
            });
    }

    // The drop plane faces the camera at _planeOffset in front of the eye. With the eye at (0, 0,
    // -10), forward (0, 0, 1) and an offset of 3 it passes through (0, 0, -7). OnSwipeEnter lifts
    // the mesh onto it.
    const Vec3 forward = CameraForward();
    const Camera* camera = MainCamera();
    const Vec3 eye = camera != nullptr ? camera->GetTransform().Position() : Vec3{};
    _dropPlane = Plane(forward, eye + forward * _planeOffset);

    // A first save right at the start gives LoadPosition and LoadNodeOffset something to return to
    // before the first step. It has to follow OffsetMesh, which sets the offset that is saved.
    SavePosition(mechanicManager);
    SaveNodeOffset(mechanicManager);

    GameLevelManager* level = Level();
    if (PlayerInput* input = level != nullptr ? level->PlayerInput() : nullptr) {
        input->AddObserver(*this);
    }
    if (Slider* slider = TheSlider()) {
        slider->AddObserver(*this);
    }

    // Only the selected character shows its walkable nodes, and only when it stands on one.
    Tako* selected = mechanicManager.SelectedTako();
    Node* current = GetCurrentNode();
    if (selected != nullptr && current != nullptr && selected == this && level != nullptr) {
        if (CubeManager* cubes = level->CurrentCubeManager()) {
            cubes->DisplayPlayerNodes(current);
        }
    }
    _nodesWalked = 0;
}

// --- nodes ---

Node* Tako::GetCurrentNode() const {
    // With a sensor its answer is final, even when it is null. The assigned nodes count only for a
    // character without a sensor, so the setters below choose the same store by the same test.
    PlayerPivotPoint* pivot = _pivotPointSensor.Get();
    return pivot != nullptr ? pivot->CurrentCollidedNode() : _assignedCurrentNode.Get();
}

Node* Tako::GetPreviousNode() const {
    const PlayerPivotPoint* pivot = _pivotPointSensor.Get();
    return pivot != nullptr ? pivot->PreviousCollidedNode() : _assignedPreviousNode.Get();
}

// Asks the camera's view for a node of this character's own world at the pivot, independent of the
// sensor. OnSelectEnd and OnPlayerChangeLocation take control only when this is not null.
Node* Tako::GetLandingNode() const {
    const Camera* camera = MainCamera();
    return camera != nullptr ? NodeOf(Node::GetVisibleNodeOfWorld(*camera, PivotPosition(), _location)) : nullptr;
}

// Shifts the pair by one, so the old current node must be copied before it is overwritten. With
// previous A and current B, passing C leaves previous B and current C.
void Tako::ReassignCurrentCollidedNode(Ref<Node> node) {
    if (PlayerPivotPoint* pivot = _pivotPointSensor.Get()) {
        pivot->SetPreviousCollidedNode(pivot->CurrentCollidedNode());
        pivot->SetCurrentCollidedNode(node);
    } else {
        _assignedPreviousNode = _assignedCurrentNode;
        _assignedCurrentNode = node;
    }
}

// Replaces the current node alone. The previous one stays, unlike in ReassignCurrentCollidedNode.
void Tako::SetCurrentNode(Ref<Node> node) {
    if (PlayerPivotPoint* pivot = _pivotPointSensor.Get()) {
        pivot->SetCurrentCollidedNode(node);
    } else {
        _assignedCurrentNode = node;
    }
}

void Tako::SetPreviousNode(Ref<Node> node) {
    if (PlayerPivotPoint* pivot = _pivotPointSensor.Get()) {
        pivot->SetPreviousCollidedNode(node);
    } else {
        _assignedPreviousNode = node;
    }
}

// Standing still, the up direction is that of the current node. While walking it is that of the
// node being approached, so the body can start to tilt before it arrives. A zero vector means no
// node was found.
Vec3 Tako::GetUpwardDirection() const {
    if (_currentPath.empty()) {
        const Node* current = GetCurrentNode();
        return current != nullptr ? current->UpVector() : Vec3{};
    }
    const Node* next = NodeOf(_currentPath.top().Get());
    if (next == nullptr) {
        return Vec3{};
    }
    // A corner joins two faces, so its up direction depends on the side the character comes from.
    // Without a known previous node the corner's own up vector has to do.
    const Node* previous = NodeOf(_previousTravelledNode.Get());
    if (next->NodeSurface() != NodeSurface::CORNER || previous == nullptr) {
        return next->UpVector();
    }
    const Vec3 d = (previous->GetTransform().Position() - next->GetTransform().Position()).Normalized();
    const Vec3 u = previous->UpVector();
    // When the step is within about 2.6 degrees of vertical, the cross product below has almost no
    // vertical part, so its sign would tell nothing about the side.
    if (std::abs(Dot(d, Vec3::Up())) > 0.999f) {
        return next->UpVector();
    }
    const float a = Dot(Cross(u, d), Vec3::Up());
    const float b = Dot(u, d);
    // Equal signs give back, different signs give left, and zero counts as negative. Coming from a
    // node with up (-1, 0, 0) that lies at d = (0, 0, 1) from the corner, a is 1 and b is 0, so
    // the result is left, the up direction the character already had.
    return ((a > 0.0f && b > 0.0f) || (a <= 0.0f && b <= 0.0f)) ? kWorldBack : kWorldLeft;
}

// --- moving ---

Vec3 Tako::PivotPosition() const {
    const Transform* pivot = _pivotPoint.Get();
    return pivot != nullptr ? pivot->Position() : GetTransform().Position();
}

// The target is meant for the pivot, not for the root. With the root at (1, 1, 0), the pivot at
// (1, 0, 0) and a target of (4, 0, 0), the root moves by (3, 0, 0) to (4, 1, 0). SavePosition
// stores the pivot for the same reason.
Vec3 Tako::TeleportToPoint(Vec3 newPosition) {
    Transform& root = GetTransform();
    const Vec3 translation = newPosition - PivotPosition();
    _previousPlayerPosition = root.Position();
    root.SetPosition(_previousPlayerPosition + translation);
    _currentPlayerPosition = root.Position();
    return translation;
}

Vec3 Tako::Move(Vec3 direction, float speed, float rotSpeed) {
    Transform& root = GetTransform();
    _previousPlayerPosition = root.Position();
    Vec3 step = direction.Normalized() * speed * Time::Delta();
    // The length of direction is the distance left, so a step never goes past the target. At speed
    // 5 and a frame of 0.02 the step is 0.1; with only 0.05 left it is cut to 0.05.
    if (step.SqrMagnitude() > direction.SqrMagnitude()) {
        step = direction;
    }
    root.SetPosition(root.Position() + step);
    // A zero step gives no heading to look along, so the body keeps its rotation.
    if (!(step == Vec3{})) {
        Transform& body = MeshPivot();
        body.SetRotation(
            Quat::Slerp(body.Rotation(), Quat::LookRotation(direction, body.Up()), Time::Delta() * rotSpeed));
        _currentPlayerPosition = root.Position();
    }
    return step;
}

// Returns the whole gap from start to end, not the step taken. TracePath passes it on to the
// partner, whose step is then computed and limited in the same way.
Vec3 Tako::Move(Vec3 start, Vec3 end, float speed, float rotSpeed) {
    Move(end - start, speed, rotSpeed);
    return end - start;
}

Routine Tako::MoveEnum(Vec3 direction, float speed, float rotSpeed, float duration) {
    float elapsed = 0.0f;
    // Time is checked before each step, so the last frame may run past the duration. A duration of
    // 0.05 with frames of 0.02 makes three steps.
    while (elapsed < duration) {
        Move(direction, speed, rotSpeed);
        elapsed += Time::Delta();
        co_await NextFrame{};
    }
}

// Moves the visible mesh in world space and leaves the root and the pivot behind, so the position
// used for walking and saving does not change.
Vec3 Tako::TeleportMeshToPoint(Vec3 newPosition) {
    Transform* mesh = _mesh.Get();
    if (mesh == nullptr) {
        return Vec3{};
    }
    const Vec3 translation = newPosition - mesh->Position();
    mesh->SetPosition(newPosition);
    return translation;
}

Vec3 Tako::MoveMesh(Vec3 direction, float speed, float rotSpeed) {
    (void)rotSpeed;
    Transform* mesh = _mesh.Get();
    if (mesh == nullptr) {
        return Vec3{};
    }
    // The step depends on speed and frame time alone. Unlike in Move, the length of direction sets
    // no limit and nothing is turned.
    const Vec3 step = direction.Normalized() * speed * Time::Delta();
    mesh->SetPosition(mesh->Position() + step);
    return step;
}

Vec3 Tako::MoveMesh(Vec3 start, Vec3 end, float speed, float rotSpeed) {
    MoveMesh(end - start, speed, rotSpeed);
    return end - start;
}

Routine Tako::MoveMeshEnum(Vec3 direction, float speed, float rotSpeed, float duration) {
    // While this flag is up, TurnToViewer leaves the body alone and OnSwipeEnter does not lift the
    // mesh, so neither disturbs this move.
    IsMeshMoving = true;
    PlayAnimation("isMeshMoving", true);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        MoveMesh(direction, speed, rotSpeed);
        elapsed += Time::Delta();
        co_await NextFrame{};
    }
    IsMeshMoving = false;
    PlayAnimation("isMeshMoving", false);
}

// --- the body ---

void Tako::RotateToCamera(float duration) {
    const Vec3 up = GetUpwardDirection();
    Vec3 facing{0.0f, 1.0f, 0.0f};
    // Each chosen facing is at a right angle to its up direction. World up as the facing serves
    // every other case, including the zero vector returned when there is no node.
    if (up == Vec3::Up()) {
        facing = Vec3{-1.0f, 0.0f, -1.0f};
    } else if (up == kWorldLeft) {
        facing = kWorldBack;
    } else if (up == kWorldBack) {
        facing = kWorldLeft;
    }
    Transform& body = MeshPivot();
    const Quat end = Quat::LookRotation(facing, body.Up());
    _facingSetByTurn = true;  // the idle turn to the viewer stands aside from now on
    // The turn runs as a routine over several frames, so this method returns before it is done.
    // None is started when the body already faces the right way.
    if (!SameRotation(body.Rotation(), end)) {
        StartRoutine(RotateToCameraEnum(end, _rotationSpeed, duration));
    }
}

Routine Tako::RotateToCameraEnum(Quat endRotation, float rotSpeed, float duration) {
    (void)rotSpeed;
    const Quat start = MeshPivot().Rotation();
    // The turn waits until the player action is idle, so it does not compete with the rotation
    // that Move applies during a walk. Without a manager there is nothing to wait for.
    while (true) {
        MechanicManager* mechanic = _mechanicManager.Get();
        if (mechanic == nullptr || mechanic->PlayerActionFSM.CurrentState() == PlayerActionState::IDLE) {
            break;
        }
        co_await NextFrame{};
    }
    PlayAnimation("isWalking", true);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += Time::Delta();
        MeshPivot().SetRotation(Quat::Slerp(start, endRotation, elapsed));
        co_await NextFrame{};
    }
    PlayAnimation("isWalking", false);
}

void Tako::Reorientate(Vec3 targetVector) {
    if (IsUprightOn(targetVector, kNearZero)) {
        return;
    }
    Transform& body = MeshPivot();
    // Tilts the present forward by the same rotation that brings up onto the target, so the
    // character keeps its heading as it changes surface.
    const Vec3 forward = Quat::FromTo(body.Up(), targetVector) * body.Forward();
    const Quat goal = Quat::LookRotation(forward, targetVector);
    // Each call covers only a share of the remaining tilt, so it has to be called every frame
    // until the check above ends it.
    body.SetRotation(Quat::Slerp(body.Rotation(), goal, Time::Delta() * ReorientateRate));
}

void Tako::TurnToViewer() {
    const MechanicManager* mechanic = _mechanicManager.Get();
    Transform* body = _meshPivot.Get();
    // Walking, mesh moves and an earlier RotateToCamera all take precedence over this idle turn.
    if (mechanic == nullptr || body == nullptr || IsMeshMoving || _facingSetByTurn ||
        mechanic->PlayerActionFSM.CurrentState() != PlayerActionState::IDLE) {
        return;
    }
    const Vec3 up = body->Up();
    const Vec3 toViewer = -CameraForward();
    // Takes out the part of the view direction that runs along the body, so the turn is about the
    // body's own axis. With up (0, 1, 0) and toViewer (0.6, 0.8, 0) what remains is (0.6, 0, 0).
    const Vec3 across = toViewer - up * Dot(toViewer, up);
    if (across.SqrMagnitude() < 1e-4f) return;  // the viewer looks straight down the body: any way is as good
    const Quat goal = Quat::LookRotation(across, up);
    if (SameRotation(body->Rotation(), goal)) return;
    // The limit keeps a long frame from asking for more than the whole turn. A frame of 0.02
    // covers 0.08 of the rest, while one of 0.5 would give 2 and is cut to 1.
    body->SetRotation(Quat::Slerp(body->Rotation(), goal, std::min(1.0f, Time::Delta() * kIdleTurnRate)));
}

void Tako::DisplayShadow(Vec3 targetVector) {
    SceneObject* shadow = _shadowProjector.Get();
    if (shadow == nullptr) {
        return;
    }
    // Both must hold: the flag, which a snap back clears for the partner and OnSnapRelease sets
    // again, and a body that stands upright on the surface.
    const bool show = _isDisplayShadow && IsUprightOn(targetVector, kShadowTolerance);
    if (shadow->ActiveSelf() != show) {
        shadow->SetActive(show);
    }
}

void Tako::OffsetMesh(Vec3 direction) {
    // Between two nodes the sensor may report none, so the surface of the last one still decides
    // the offset.
    const Node* node = GetCurrentNode();
    if (node == nullptr) {
        node = GetPreviousNode();
    }
    Transform* mesh = _mesh.Get();
    if (mesh == nullptr) {
        return;
    }
    mesh->SetLocalPosition(Vec3{});
    // Off every node (a partner between rooms) the mesh still comes back to the character, off the drop
    // plane a turn of the view lifted it onto.
    if (node == nullptr) {
        _currentSurfaceOffset = _defaultSurfaceOffset;
        mesh->SetLocalPosition(direction * _currentSurfaceOffset);
        return;
    }
    switch (node->NodeSurface()) {
        case NodeSurface::CORNER: _currentSurfaceOffset = _cornerSurfaceOffset; break;
        case NodeSurface::WALLX: _currentSurfaceOffset = _wallXSurfaceOffset; break;
        case NodeSurface::WALLZ: _currentSurfaceOffset = _wallZSurfaceOffset; break;
        default: _currentSurfaceOffset = _defaultSurfaceOffset; break;
    }
    mesh->SetLocalPosition(direction * _currentSurfaceOffset);
}

void Tako::DisplayMesh(bool isShow) {
    const Transform* mesh = _mesh.Get();
    if (mesh == nullptr) {
        return;
    }
    // Switches the renderers, inactive objects included, and not the objects themselves, so a
    // hidden character keeps its object states.
    for (Renderer* renderer : mesh->Owner().GetComponentsInChildren<Renderer>(true)) {
        renderer->SetEnabled(isShow);
    }
}

void Tako::PlayAnimation(std::string_view name, bool value) {
    for (const Ref<Animator>& animator : _animatorControllers) {
        if (Animator* a = animator.Get()) {
            a->SetBool(name, value);
        }
    }
}

void Tako::PlayAnimation(std::string_view name) {
    for (const Ref<Animator>& animator : _animatorControllers) {
        if (Animator* a = animator.Get()) {
            a->SetTrigger(name);
        }
    }
}

// --- walking ---

bool Tako::FindPath(MechanicManager& mechanicManager, SceneObject& destination) {
    (void)mechanicManager;
    // The old path is dropped before anything can fail. After a refused search the path is
    // therefore empty, and the next TracePath goes to IDLE.
    _currentPath = NodePathStack();
    if (!_canWalk) {
        return false;
    }
    Node* current = GetCurrentNode();
    GameLevelManager* level = Level();
    if (current == nullptr || level == nullptr) {
        return false;
    }
    CubeManager* inside = level->InsideCubeManager();
    // The inside manager is used only when its world is this character's; otherwise the outside
    // one serves.
    CubeManager* cubes = inside != nullptr && _location == inside->Location() ? inside : level->OutsideCubeManager();
    if (cubes == nullptr) {
        return false;
    }
    const CubeManager::NodeLinkList links = cubes->GetTraversableNodes(*current);
    // A destination without a NodeLink gives a null target, which the loop must not match with a
    // link that is gone.
    const NodeLink* target = destination.GetComponent<NodeLink>();
    bool reachable = false;
    for (const Ref<NodeLink>& link : links) {
        if (target != nullptr && link.Get() == target) {
            reachable = true;
            break;
        }
    }
    if (!reachable) {
        return false;
    }
    // The top of the resulting stack is the next node to walk to. The travelled marks on the links
    // are reset after the search has used them, ready for the next one.
    _currentPath = NodeLinkGraph::Dijkstra(links, destination, current->Owner());
    NodeLinkGraph::ResetTravelledNodes(links);
    return !_currentPath.empty();
}

void Tako::TracePath(MechanicManager& mechanicManager) {
    if (_currentPath.empty()) {
        mechanicManager.PlayerActionFSM.ChangeState(PlayerActionState::IDLE);
        return;
    }
    // With two or more nodes to go the speed is full. The last leg eases from there towards
    // LastLegSpeed: from 4 towards 2 with a share of 0.1 the next speed is 3.8. During a swipe the
    // multiplier replaces this easing.
    if (_currentPath.size() >= 2) {
        _appliedMoveSpeed = _moveSpeed;
    } else {
        const Slider* slider = TheSlider();
        if (slider != nullptr && slider->IsSwiping()) {
            _appliedMoveSpeed = _moveSpeed * _moveSpeedOnSwipeMultiplier;
        } else {
            _appliedMoveSpeed = Lerp(_appliedMoveSpeed, LastLegSpeed, Time::Delta() * LastLegEaseRate);
        }
    }

    const Ref<SceneObject> next = _currentPath.top();
    SceneObject* nextObject = next.Get();
    if (nextObject == nullptr) {
        // The node is gone (its scene object destroyed): drop it from the path.
        _currentPath.pop();
        return;
    }
    const Vec3 nextPosition = nextObject->GetTransform().Position();
    const Vec3 d = Move(PivotPosition(), nextPosition, _appliedMoveSpeed, _rotationSpeed);
    // The partner gets the same gap, speed and turn rate, so it mirrors the step in its own place
    // without a path of its own.
    if (Tako* partner = _other.Get()) {
        partner->Move(d, _appliedMoveSpeed, _rotationSpeed);
    }

    // Arrival is measured from the pivot after the move. Until then the node stays on the stack
    // and the next call goes on towards it.
    if (Distance(nextPosition, PivotPosition()) > ArrivalDistance) {
        return;
    }
    // The reached node must leave the stack before the tapped nodes are tried, because FindPath
    // replaces the whole path. It is remembered as the side from which GetUpwardDirection judges a
    // corner.
    _currentPath.pop();
    _previousTravelledNode = next;
    ++_nodesWalked;

    auto& buffered = mechanicManager.BufferedNodes();
    // Taps made during the walk wait until a node is reached, since a search starts from the
    // current node. The first one that can be reached wins and the later ones are dropped.
    while (!buffered.empty()) {
        const Ref<SceneObject> tapped = buffered.front();
        buffered.pop_front();
        SceneObject* tappedObject = tapped.Get();
        if (tappedObject != nullptr && FindPath(mechanicManager, *tappedObject)) {
            buffered.clear();
            // Takes back the count from above, so a node where the walk changes course is not
            // counted: 3 becomes 4 and then 3 again. The return also skips this node's effector.
            --_nodesWalked;
            return;
        }
    }
    if (Node* reached = NodeOf(nextObject)) {
        // True from the effector ends the walk here: the rest of the path and the waiting taps are
        // discarded.
        if (reached->ExecuteNodeEffector(mechanicManager)) {
            buffered.clear();
            _currentPath = NodePathStack();
        }
    }
}

// --- selection and view ---

void Tako::OnSelectEnd(PlayerInput& playerInput) {
    (void)playerInput;
    MechanicManager* mechanic = _mechanicManager.Get();
    if (mechanic != nullptr && GetLandingNode() != nullptr) {
        mechanic->PlayerSelectionFSM.ChangeState(_location);
    }
}

void Tako::OnPlayerChangeLocation(MechanicManager& mechanicManager) {
    // Nothing to do when this world is already selected, which also avoids entering the same state
    // again.
    if (mechanicManager.PlayerSelectionFSM.CurrentState() == _location) {
        return;
    }
    const Camera* camera = MainCamera();
    const bool visible = camera != nullptr ? Slider::IsVisible(GetTransform(), _location, *camera)
                                           : Slider::IsVisible(GetTransform(), _location);
    // Where the other world shows but this world has no node under the character (the partner mirrors steps
    // over empty space), control stays with the character that stands somewhere.
    if (visible && GetLandingNode() != nullptr) {
        mechanicManager.PlayerSelectionFSM.ChangeState(_location);
    }
}

void Tako::OnSwipeEnter(PlayerInput& playerInput) {
    (void)playerInput;
    // A swipe cuts the walk down to the node being approached, so the character does not stop
    // between two nodes. This comes before the check below and so applies even when the swipe
    // itself is refused.
    if (_currentPath.size() > 1) {
        const Ref<SceneObject> next = _currentPath.top();
        _currentPath = NodePathStack();
        _currentPath.push(next);
    }
    const Slider* slider = TheSlider();
    if (!_canSwipe || (slider != nullptr && slider->IsRubberBandSnapBack())) {
        return;
    }
    PlayAnimation("isSwiping", true);
    // The ray starts at the pivot and not at the mesh, so repeated calls put the mesh on the same
    // spot of the plane instead of adding up. A pivot 10 deep in the view with the plane at 3
    // gives a distance of 7.
    const Ray toCamera{PivotPosition(), -CameraForward()};
    float enter = 0.0f;
    if (_dropPlane.Raycast(toCamera, enter) && !IsMeshMoving) {
        if (Transform* mesh = _mesh.Get()) {
            mesh->SetPosition(toCamera.origin + toCamera.direction.Normalized() * enter);
        }
    }
    _isSwipeEnter = true;
    DisplayMesh(true);
}

void Tako::OnSwiping(PlayerInput& playerInput) {
    MechanicManager* mechanic = _mechanicManager.Get();
    const Slider* slider = TheSlider();
    const bool snapBack = slider != nullptr && slider->IsRubberBandSnapBack();
    if (_canSwipe && !snapBack) {
        if (mechanic != nullptr) {
            OnPlayerChangeLocation(*mechanic);
        }
        // Catches a swipe whose start was refused, for example during a snap back, and enters it
        // as soon as it is allowed.
        if (!_isSwipeEnter) {
            OnSwipeEnter(playerInput);
        }
        // Until the first animator reaches "retract", the entry is repeated on each call, so the
        // mesh stays on the drop plane while the root may still be moving.
        const Animator* first = _animatorControllers.empty() ? nullptr : _animatorControllers.front().Get();
        if (first == nullptr || !first->IsInState("retract")) {
            OnSwipeEnter(playerInput);
        }
    }
    // During a snap back the partner of the selected character is hidden along with its shadow.
    if (snapBack && mechanic != nullptr) {
        const Tako* selected = mechanic->SelectedTako();
        if (Tako* partner = selected != nullptr ? selected->Other() : nullptr) {
            partner->DisplayMesh(false);
            partner->SetIsDisplayShadow(false);
        }
    }
}

void Tako::OnSwipeRelease(PlayerInput& playerInput) {
    (void)playerInput;
    _isSwipeEnter = false;
}

void Tako::OnSnapping(MechanicManager& mechanicManager) {
    const Slider* slider = TheSlider();
    // A snap back leaves the selection as it was; any other snap may hand control to the world
    // that now shows.
    if (slider == nullptr || !slider->IsRubberBandSnapBack()) {
        OnPlayerChangeLocation(mechanicManager);
    }
}

void Tako::OnSnapRelease(MechanicManager& mechanicManager) {
    const Slider* slider = TheSlider();
    if (slider == nullptr || !slider->IsRubberBandSnapBack()) {
        PlayAnimation("isSwiping", false);
        // Brings the mesh back from the drop plane to its normal offset from the character.
        OffsetMesh(-CameraForward());
        if (Collider* popup = _popupTriggerCollider.Get()) {
            popup->Owner().GetTransform().SetLocalPosition(Vec3{});
        }
        DisplayMesh(true);
        const Tako* selected = mechanicManager.SelectedTako();
        if (Tako* partner = selected != nullptr ? selected->Other() : nullptr) {
            partner->SetIsDisplayShadow(true);
        }
    }
    // Runs after a snap back as well, so the node underfoot can act whenever the view comes to
    // rest. The previous node stands in when there is no current one.
    Node* node = GetCurrentNode();
    if (node == nullptr) {
        node = GetPreviousNode();
    }
    if (node != nullptr) {
        node->ExecuteNodeEffector(mechanicManager);
    }
}

// --- carried by a conductor ---

void Tako::OnLift(Transform& conductor, NodeSurface nodeSurface) {
    (void)nodeSurface;
    MechanicManager* mechanic = _mechanicManager.Get();
    // Must be read before the new parent is set, or the fallback would remember the conductor.
    // OnDrop returns the character to this transform.
    _originalParentTransform = mechanic != nullptr ? &mechanic->GetTransform() : GetTransform().Parent();
    GetTransform().SetParent(&conductor);
}

void Tako::OnDrop(Transform& conductor, NodeSurface nodeSurface) {
    (void)conductor;
    (void)nodeSurface;
    GetTransform().SetParent(_originalParentTransform.Get());
    // The partner was not carried, so it is placed anew from this character's position once the
    // character is back under its old parent.
    if (Tako* partner = _other.Get()) {
        partner->GetTransform().SetPosition(GetTransform().Position() + _otherOffset);
    }
}

void Tako::OnLift(ConductorFriend& conductor, NodeSurface nodeSurface) { OnLift(conductor.ThisTransform(), nodeSurface); }

void Tako::OnDrop(ConductorFriend& conductor, NodeSurface nodeSurface) { OnDrop(conductor.ThisTransform(), nodeSurface); }

// --- safe state ---

std::string Tako::PositionKey() const {
    // The fallback is the child name that Created looks for, so the key is the same with or
    // without a pivot. A character named A gets "APivotPoint"; two with the same name would share
    // one entry.
    const Transform* pivot = _pivotPoint.Get();
    return Name() + (pivot != nullptr ? pivot->Name() : std::string("PivotPoint"));
}

std::string Tako::NodeOffsetKey() const { return Name() + "CurrentNodeSurface"; }

void Tako::SavePosition(MechanicManager& mechanicManager) {
    (void)mechanicManager;
    if (auto* record = LevelRecord(Level())) {
        record->Vector3Dictionary.Set(PositionKey(), PivotPosition());
    }
}

void Tako::SaveNodeOffset(MechanicManager& mechanicManager) {
    (void)mechanicManager;
    if (auto* record = LevelRecord(Level())) {
        record->FloatDictionary.Set(NodeOffsetKey(), _currentSurfaceOffset);
    }
}

void Tako::LoadPosition(MechanicManager& mechanicManager) {
    (void)mechanicManager;
    auto* record = LevelRecord(Level());
    const std::string key = PositionKey();
    // Without a saved value the character stays where it is.
    if (record == nullptr || !record->Vector3Dictionary.ContainsKey(key)) {
        Log::Warning("No saved position for " + key);
        return;
    }
    // The saved point is the pivot's, which is just what TeleportToPoint expects.
    TeleportToPoint(record->Vector3Dictionary.Get(key));
}

void Tako::LoadNodeOffset(MechanicManager& mechanicManager) {
    (void)mechanicManager;
    auto* record = LevelRecord(Level());
    const std::string key = NodeOffsetKey();
    if (record == nullptr || !record->FloatDictionary.ContainsKey(key)) {
        Log::Warning("No saved node offset for " + key);
        return;
    }
    _currentSurfaceOffset = record->FloatDictionary.Get(key);
    OffsetMesh(-CameraForward());
}

// --- look-ups ---

GameLevelManager* Tako::Level() const {
    // The manager's level comes first. The search by object name covers the time before a manager
    // is set, or one that has no level.
    const MechanicManager* mechanic = _mechanicManager.Get();
    if (GameLevelManager* level = mechanic != nullptr ? mechanic->LevelManager() : nullptr) {
        return level;
    }
    SceneObject* object = SceneObject::Find("GameLevelManager");
    return object != nullptr ? object->GetComponent<GameLevelManager>() : nullptr;
}

Camera* Tako::MainCamera() const {
    const GameLevelManager* level = Level();
    Camera* camera = level != nullptr ? level->MainCamera() : nullptr;
    return camera != nullptr ? camera : Camera::Main();
}

Slider* Tako::TheSlider() const {
    const GameLevelManager* level = Level();
    return level != nullptr ? level->Slider() : nullptr;
}

// Without a camera the slider's fixed view direction stands in, so the mesh offset and the drop
// plane still get a direction.
Vec3 Tako::CameraForward() const {
    const Camera* camera = MainCamera();
    return camera != nullptr ? camera->Forward() : Slider::ViewDirection;
}

}  // namespace tako

#include "platform/core/TypeInfo.h"
#include "player/InsideTako.h"
#include "player/OutsideTako.h"
#include "player/PlayerSafeStateSubject.h"

namespace tako {

// The character's component types are registered together here, apart from the field list that
// Tako gives above.
void RegisterTakoTypes() {
    TypeRegistry::Register<Tako>();
    TypeRegistry::Register<InsideTako>();
    TypeRegistry::Register<OutsideTako>();
    TypeRegistry::Register<PlayerPivotPoint>();
    TypeRegistry::Register<PlayerSafeStateSubject>();
    TypeRegistry::Register<PlayerSafeStateObserver>();
}

}  // namespace tako
