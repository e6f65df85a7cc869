/*
 * Builds small cube worlds from text grids and readies a scene in which the world code can run
 * without an authored level. SetUp makes the camera, the managers and two slider faces; Build
 * turns '#' cells into cubes with nodes and wall pieces; SetUpLiveNodes then runs a frame, finds
 * the nodes the camera shows and links them. The order matters, because an outside build moves the
 * camera, on which visibility and the placing of further faces depend. The fixture owns effectors
 * and worlds, while scene objects go with the engine's reset.
 */
#include "tests/world/WorldFixture.h"

#include <cmath>

#include "audio/SoundEventDirect.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"
#include "player/SliderPlane.h"
#include "world/WorldTypes.h"

namespace tako::test {

namespace {

// The same direction as the Euler angles given to the camera in SetUp: a yaw of 45 degrees and a
// pitch of atan(1 / sqrt 2), about 35.264 degrees. Change both together, or the camera no longer
// looks at the point it is placed for.
const Vec3 kViewForward = Vec3{1.0f, -1.0f, 1.0f}.Normalized();
constexpr float kCameraDepth = 380.0f;  // outside nodes' centre, along the view
// Less than kCameraDepth, so the faces stand between the eye and the nodes, 230 units in front of
// the centre of the outside nodes.
constexpr float kFaceDepth = 150.0f;    // slider faces, along the view

std::shared_ptr<AnimatorController> MakeMarkerController() {
    auto controller = std::make_shared<AnimatorController>("NodeMarker");
    controller->AddParameter({"isNodeActive", AnimatorParameterKind::Bool});
    controller->AddParameter({"isNodeVisible", AnimatorParameterKind::Bool});
    controller->AddParameter({"isNodeStatic", AnimatorParameterKind::Bool});
    const int selected = controller->AddParameter({"isSelected", AnimatorParameterKind::Trigger});
    controller->AddParameter({"isSelectFailed", AnimatorParameterKind::Trigger});
    const int idle = controller->AddState({"Idle"});
    const int chosen = controller->AddState({"Selected"});
    controller->SetDefaultState(idle);
    // Leads to Selected from whatever state the marker is in. No transition leads out again, so
    // MarkerSelected can still see the selection in later frames.
    AnimatorTransition toSelected;
    toSelected.From = kAnyState;
    toSelected.To = chosen;
    toSelected.Conditions.push_back({selected, ConditionMode::Trigger, 0.0});
    controller->AddTransition(toSelected);
    return controller;
}

// Link-ray marker offsets per authored surface.
std::vector<Vec3> MarkerOffsets(NodeSurface surface) {
    // The offsets stay in the plane of the surface: x and z for ground, y and z for WALLX, x and y
    // for WALLZ. A corner reaches 5 to each side, as it sits on the edge of its cube. MakeNode
    // creates and numbers the markers in this order; any other surface gets none.
    switch (surface) {
        case NodeSurface::GROUND: return {{10, 0, 0}, {-10, 0, 0}, {0, 0, 10}, {0, 0, -10}};
        case NodeSurface::WALLX: return {{0, 10, 0}, {0, -10, 0}, {0, 0, 10}, {0, 0, -10}};
        case NodeSurface::WALLZ: return {{0, 10, 0}, {0, -10, 0}, {10, 0, 0}, {-10, 0, 0}};
        case NodeSurface::CORNER: return {{5, 0, 0}, {-5, 0, 0}, {0, 0, 5}, {0, 0, -5}, {0, 10, 0}, {0, -10, 0}};
        default: return {};
    }
}

std::string CellName(const char* kind, int x, int y, int z) {
    return std::string(kind) + "(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ")";
}

// Local box size of a face collider under rotation r: `along` on the face's horizontal axis h, 10 vertically,
// 0.2 along the normal.
Vec3 FaceBoxSize(Quat r, Vec3 h, float along) {
    // The collider size is given in the piece's own axes, so each local axis is turned into the
    // world to see where it points. The rotations are quarter turns, which makes the products
    // about 0 or 1, and 0.5 separates them. For a normal along -x, h is along z, local x is
    // vertical and local y is the normal, so along = 3.5 gives {10, 0.2, 3.5}.
    const Vec3 axes[3] = {r * Vec3{1, 0, 0}, r * Vec3{0, 1, 0}, r * Vec3{0, 0, 1}};
    float size[3];
    for (int i = 0; i < 3; ++i) {
        if (std::abs(Dot(axes[i], h)) > 0.5f) {
            size[i] = along;
        } else if (std::abs(axes[i].y) > 0.5f) {
            size[i] = 10.0f;
        } else {
            size[i] = 0.2f;
        }
    }
    return {size[0], size[1], size[2]};
}

}  // namespace

// Layers count along y, rows along z and characters along x. Anything beyond the grid is empty,
// negative indices included, so Build can ask for neighbours at the border without a check of its
// own; rows may differ in length.
bool WorldGrid::Has(int x, int y, int z) const {
    if (y < 0 || y >= static_cast<int>(layers.size())) {
        return false;
    }
    const auto& rows = layers[static_cast<std::size_t>(y)];
    if (z < 0 || z >= static_cast<int>(rows.size())) {
        return false;
    }
    const std::string& row = rows[static_cast<std::size_t>(z)];
    return x >= 0 && x < static_cast<int>(row.size()) && row[static_cast<std::size_t>(x)] == '#';
}

// A node that has been destroyed since the build counts as missing too. The function returns a
// reference and so has nothing to give back on failure: it records the failure and throws, which
// ends the test there.
Node& BuiltWorld::At(const std::string& name) const {
    auto it = byName.find(name);
    if (it == byName.end() || it->second.Get() == nullptr) {
        ADD_FAILURE() << "no node named " << name;
        throw std::runtime_error("no node named " + name);
    }
    return *it->second;
}

void WorldFixture::SetUp() {
    Log::SetConsoleEnabled(false);
    Engine::Instance().Reset();
    ExecutionOrder::Clear();
    LayerMask::ResetToDefaults();
    RegisterPhysicsTypes();
    RegisterAnimTypes();
    RegisterWorldTypes();
    // This is static and outlives a test, so a direction turned by an earlier one must not carry
    // over. It is set to the camera's forward once the slider component exists.
    tako::Slider::ViewDirection = Vec3{0.0f, 0.0f, 1.0f};
    _markerController = MakeMarkerController();

    // Effectors are held by unique_ptr, so raw pointers and references to them stay valid when the
    // vector grows, until TearDown clears it.
    _empty = _effectors.emplace_back(std::make_unique<EmptyNodeEffector>("Empty")).get();

    SceneObject& cameraRoot = SceneObject::Create("Camera");
    SceneObject& main = SceneObject::Create("Main", &cameraRoot);
    main.SetTag("MainCamera");
    // Looks at the origin from kCameraDepth away; BuildOutside later moves the camera to the nodes
    // and keeps this rotation.
    main.GetTransform().SetPositionAndRotation(-kViewForward * kCameraDepth, Quat::Euler(35.264f, 45.0f, 0.0f));
    _camera = &main.AddComponent<Camera>();
    _camera->SetOrthographic(true);
    _camera->SetOrthographicSize(35.0f);

    SceneObject& levelObject = SceneObject::Create("GameLevelManager");
    _level = &levelObject.AddComponent<GameLevelManager>();
    _levelAsset = &levelObject.AddComponent<LevelAsset>();
    _levelAsset->NodeEffectors().emplace_back(_empty);

    SceneObject& inputObject = SceneObject::Create("InputManager");
    // AddSliderFace finds this object by the path InputManager/Slider, so both names and the
    // nesting must stay, and it has to exist before the first face is added.
    SceneObject& sliderObject = SceneObject::Create("Slider", &inputObject);
    _input = &inputObject.AddComponent<PlayerInput>();
    _slider = &sliderObject.AddComponent<tako::Slider>();
    tako::Slider::ViewDirection = _camera->Forward();

    SceneObject& mechanicObject = SceneObject::Create("MechanicManager");
    _mechanic = &mechanicObject.AddComponent<MechanicManager>();
    SceneObject& outsideTako = SceneObject::Create("OutsideTako", &mechanicObject);
    _outsideTako = &outsideTako.AddComponent<Tako>();
    _outsideTako->SetLocation(PlayerSelection::OUTSIDE_PLUM);
    SceneObject& insideTako = SceneObject::Create("InsideTako", &mechanicObject);
    _insideTako = &insideTako.AddComponent<Tako>();
    _insideTako->SetLocation(PlayerSelection::INSIDE_PLUM);
    _mechanic->SetOutsideTako(_outsideTako);
    _mechanic->SetInsideTako(_insideTako);
    _mechanic->SetCurrentSelected(&outsideTako);

    _level->SetMainCamera(_camera);
    _level->SetSlider(_slider);
    _level->SetMechanicManager(_mechanic);
    _level->SetLevelAsset(_levelAsset);
    _level->SetPlayerInput(_input);

    _mapManager = &SceneObject::Create("MapManager");
    // Wide enough to cover the level on screen. BuildOutside moves these two along with the
    // camera, which it does not do for faces added by a test.
    _outsideFace = &AddSliderFace(PlayerSelection::OUTSIDE_PLUM, Vec3{}, Vec3{5000.0f, 5000.0f, 1.0f});
    _outsideFace->SetName("OutsideFace");
    _insideFace = &AddSliderFace(PlayerSelection::INSIDE_PLUM, Vec3{}, Vec3{5000.0f, 5000.0f, 1.0f});
    _insideFace->SetName("InsideFace");
}

void WorldFixture::TearDown() {
    // The scene goes first, because its nodes point to effectors that the fixture owns and frees
    // below.
    Engine::Instance().Reset();
    _worlds.clear();
    _effectors.clear();
}

void WorldFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) {
        Engine::Instance().Frame(dt);
    }
}

Vec3 WorldFixture::OutsideCell(int x, int y, int z) {
    return Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)} * kCubeSize;
}

Vec3 WorldFixture::InsideCell(int x, int y, int z) { return OutsideCell(x, y, z) + GameLevelManager::MapOffset; }

SceneObject& WorldFixture::AddObstacle(Vec3 position, float radius) {
    SceneObject& object = SceneObject::Create("Obstacle");
    object.SetLayer(LayerMask::NameToLayer("Obstacle"));
    object.GetTransform().SetPosition(position);
    object.AddComponent<SphereCollider>().SetRadius(radius);
    return object;
}

SceneObject& WorldFixture::AddSeam(Vec3 position, Vec3 size) {
    SceneObject& object = SceneObject::Create("Seam");
    object.SetLayer(LayerMask::NameToLayer("CameraSliderPlane"));
    object.GetTransform().SetPosition(position);
    object.AddComponent<BoxCollider>().SetSize(size);
    return object;
}

// Places a face so that it covers screenPoint on screen, whatever the depth of that point. Call it
// after BuildOutside: the position is worked out from the camera as it stands now, and an added
// face does not follow it later.
SceneObject& WorldFixture::AddSliderFace(PlayerSelection location, Vec3 screenPoint, Vec3 size) {
    const Transform& eye = _camera->GetTransform();
    const Vec3 f = _camera->Forward();
    const Vec3 offset = screenPoint - eye.Position();
    // Taking away the part along the view leaves the sideways distance from the eye. In SetUp the
    // origin lies 380 straight ahead, so lateral is zero and the face is centred at 150 along the
    // view. The eye's rotation makes the x and y of size run along the screen.
    const Vec3 lateral = offset - f * Dot(offset, f);
    SceneObject* slider = SceneObject::Find("InputManager/Slider");
    SceneObject& object = SceneObject::Create("SliderFace", slider);
    object.SetLayer(LayerMask::NameToLayer("SliderPlane"));
    object.GetTransform().SetPositionAndRotation(eye.Position() + lateral + f * kFaceDepth, eye.Rotation());
    object.AddComponent<BoxCollider>().SetSize(size);
    object.AddComponent<SliderPlane>().SetLocation(location);
    return object;
}

// Makes a new effector on each call, even for a name already used; the reference is good until
// TearDown.
NodeEffectorSO& WorldFixture::Effector(const std::string& name, int nodePriority) {
    return *_effectors.emplace_back(std::make_unique<NodeEffectorSO>(name, nodePriority));
}

BuiltWorld& WorldFixture::BuildOutside(const WorldGrid& grid) {
    BuiltWorld& world = Build(grid, PlayerSelection::OUTSIDE_PLUM);
    // Camera 380 units in front of the centre of the outside nodes; the faces move with it.
    if (!world.nodes.empty()) {
        // Centres on the box around the node positions, not the cubes. A single cube at cell
        // (0,0,0) has nodes from (-5,0,-5) to (0,5,0), so the camera aims at (-2.5,2.5,-2.5). A
        // second outside build centres on its own nodes alone.
        Vec3 lo = world.nodes.front()->GetTransform().Position();
        Vec3 hi = lo;
        for (const Ref<Node>& node : world.nodes) {
            const Vec3 p = node->GetTransform().Position();
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        const Vec3 eye = (lo + hi) * 0.5f - _camera->Forward() * kCameraDepth;
        _camera->GetTransform().SetPosition(eye);
        for (SceneObject* face : {_outsideFace, _insideFace}) {
            face->GetTransform().SetPosition(eye + _camera->Forward() * kFaceDepth);
        }
    }
    return world;
}

// Leaves the camera where it is, unlike BuildOutside.
BuiltWorld& WorldFixture::BuildInside(const WorldGrid& grid) { return Build(grid, PlayerSelection::INSIDE_PLUM); }

// Fills one world cell by cell. Nodes are made just for faces with no cube in front of them, while
// the four wall pieces are made for each cube, covered or not. The inside branch mirrors the
// outside one in x, y and z.
BuiltWorld& WorldFixture::Build(const WorldGrid& grid, PlayerSelection location) {
    const bool outside = location == PlayerSelection::OUTSIDE_PLUM;
    auto built = std::make_unique<BuiltWorld>();
    BuiltWorld& world = *built;
    _worlds.push_back(std::move(built));
    world.location = location;
    SceneObject& map = SceneObject::Create(outside ? "OutsideMap" : "InsideMap", _mapManager);
    SceneObject& manager = SceneObject::Create(outside ? "OutsideCubeManager" : "InsideCubeManager", &map);
    world.managerObject = &manager;

    for (int y = 0; y < static_cast<int>(grid.layers.size()); ++y) {
        const auto& rows = grid.layers[static_cast<std::size_t>(y)];
        for (int z = 0; z < static_cast<int>(rows.size()); ++z) {
            for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(z)].size()); ++x) {
                if (!grid.Has(x, y, z)) {
                    continue;
                }
                SceneObject& cubeObject = SceneObject::Create(CellName("Cube", x, y, z), &manager);
                cubeObject.SetTag("Cube");
                cubeObject.GetTransform().SetPosition(outside ? OutsideCell(x, y, z) : InsideCell(x, y, z));
                Cube& cube = cubeObject.AddComponent<Cube>();
                cube.SetCubeLocationType(location);
                world.cubes.emplace_back(&cube);
                // Nodes take offsets local to the cube, but MakePiece takes world positions, which
                // are worked out from this centre.
                const Vec3 c = cubeObject.GetTransform().Position();
                auto node = [&](const char* kind, Vec3 local, NodeSurface surface, tako::NodePosition position) {
                    MakeNode(world, cube, CellName(kind, x, y, z), local, surface, position);
                };
                if (outside) {
                    // The camera looks along (1,-1,1), so the faces of a cube turned towards it
                    // are -x, +y and -z. Those are the ones that get nodes.
                    const bool openX = !grid.Has(x - 1, y, z);
                    const bool openZ = !grid.Has(x, y, z - 1);
                    if (!grid.Has(x, y + 1, z)) {
                        node("Top", {0, 5, 0}, NodeSurface::GROUND, tako::NodePosition::TOP);
                    }
                    if (openX) {
                        node("WallX", {-5, 0, 0}, NodeSurface::WALLX, tako::NodePosition::TOP);
                    }
                    if (openZ) {
                        node("WallZ", {0, 0, -5}, NodeSurface::WALLZ, tako::NodePosition::TOP);
                    }
                    // An outer edge, where two open faces meet; the diagonal cell must be empty as
                    // well, or a cube would touch that edge.
                    if (openX && openZ && !grid.Has(x - 1, y, z - 1)) {
                        node("Corner", {-5, 0, -5}, NodeSurface::CORNER, tako::NodePosition::TOP);
                    }
                    // An inner edge, where this cube's -x face meets the -z face of the cube
                    // diagonally behind. With rows ".#" and "##" cell (1,0,0) has (0,0,0) empty
                    // and both (0,0,1) and (1,0,1) filled, so it gets LCorner(1,0,0).
                    if (openX && grid.Has(x - 1, y, z + 1) && grid.Has(x, y, z + 1)) {
                        node("LCorner", {-5, 0, 5}, NodeSurface::CORNER, tako::NodePosition::TOP);
                    }
                    MakePiece(cube, "SideWallX", c + Vec3{-5, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, true);
                    MakePiece(cube, "SideWallZ", c + Vec3{0, 0, -5}, {0, 0, -1}, {0, 0, -1}, true);
                    MakePiece(cube, "NorthWall", c + Vec3{5, 0, 0}, {1, 0, 0}, {1, 0, 0}, false);
                    MakePiece(cube, "SouthWall", c + Vec3{0, 0, 5}, {0, 0, 1}, {0, 0, 1}, false);
                } else {
                    // Seen from within, the visible faces are the far ones: the floor and the
                    // walls towards +x and +z.
                    const bool openX = !grid.Has(x + 1, y, z);
                    const bool openZ = !grid.Has(x, y, z + 1);
                    if (!grid.Has(x, y - 1, z)) {
                        node("Floor", {0, -5, 0}, NodeSurface::GROUND, tako::NodePosition::BOTTOM);
                    }
                    if (openX) {
                        node("WallX", {5, 0, 0}, NodeSurface::WALLX, tako::NodePosition::TOP);
                    }
                    if (openZ) {
                        node("WallZ", {0, 0, 5}, NodeSurface::WALLZ, tako::NodePosition::TOP);
                    }
                    if (openX && openZ && !grid.Has(x + 1, y, z + 1)) {
                        node("Corner", {5, 0, 5}, NodeSurface::CORNER, tako::NodePosition::TOP);
                    }
                    if (openX && grid.Has(x + 1, y, z - 1) && grid.Has(x, y, z - 1)) {
                        node("LCorner", {5, 0, -5}, NodeSurface::CORNER, tako::NodePosition::TOP);
                    }
                    // For these two walls up is opposite to outward, so the piece's own up axis
                    // points along -x or -z just as it does outside, while the normal markers
                    // still follow outward.
                    MakePiece(cube, "SideWallX", c + Vec3{5, 0, 0}, {1, 0, 0}, {-1, 0, 0}, true);
                    MakePiece(cube, "SideWallZ", c + Vec3{0, 0, 5}, {0, 0, 1}, {0, 0, -1}, true);
                    MakePiece(cube, "NorthWall", c + Vec3{-5, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, false);
                    MakePiece(cube, "SouthWall", c + Vec3{0, 0, -5}, {0, 0, -1}, {0, 0, -1}, false);
                }
            }
        }
    }
    return world;
}

// Enters the node in three places with different readers: the cube's node objects for
// SetUpLiveNodes, world.nodes for the camera's centring and byName for At. A second node of the
// same name in one world would replace the first in byName.
Node& WorldFixture::MakeNode(BuiltWorld& world, Cube& cube, const std::string& name, Vec3 localPosition,
                             NodeSurface surface, tako::NodePosition position) {
    SceneObject& object = SceneObject::Create(name, &cube.Owner());
    object.SetLayer(LayerMask::NameToLayer("Node"));
    object.GetTransform().SetLocalPosition(localPosition);
    Node& node = object.AddComponent<Node>();
    object.AddComponent<NodeLink>();
    SphereCollider& sphere = object.AddComponent<SphereCollider>();
    sphere.SetRadius(kNodeRadius);
    sphere.SetIsTrigger(true);
    int index = 0;
    for (Vec3 offset : MarkerOffsets(surface)) {
        SceneObject& marker = SceneObject::Create("Ray" + std::to_string(index++), &object);
        marker.SetTag("NodelinkRaycast");
        marker.GetTransform().SetLocalPosition(offset);
    }
    SceneObject& pointMesh = SceneObject::Create("Marker", &object);
    pointMesh.AddComponent<Animator>().SetController(_markerController);
    pointMesh.AddComponent<SoundEventDirect>();
    node.SetParentCube(&cube);
    node.SetNodeSurface(surface);
    node.SetNodePosition(position);
    node.SetPointMeshObject(&pointMesh);
    // Gives each node an effector from the start, since the searches read the priority through it;
    // the path tests count on this one being worth 0.
    node.SetEffectorSO(_empty);
    cube.NodeObjects().emplace_back(&object);
    world.nodes.emplace_back(&node);
    world.byName[name] = &node;
    return node;
}

// Builds one wall piece from world-space vectors. Outward must be horizontal, or the cross product
// that gives h vanishes. With halves the wall is two colliders with a gap between them, otherwise
// one across the whole face.
void WorldFixture::MakePiece(Cube& cube, const std::string& name, Vec3 faceCentre, Vec3 outward, Vec3 up,
                             bool halves) {
    SceneObject& piece = SceneObject::Create(name, &cube.Owner());
    piece.SetLayer(LayerMask::NameToLayer("WallLink"));
    piece.SetTag(halves ? "SideWall" : "Wall");
    const Quat rotation = Quat::FromTo(Vec3::Up(), up);
    piece.GetTransform().SetPositionAndRotation(faceCentre, rotation);
    const Vec3 h = Cross(outward, Vec3::Up()).Normalized();  // the face's horizontal axis

    SceneObject& plane = SceneObject::Create("P_Plane001", &piece);
    SceneObject& start = SceneObject::Create("NormalStart", &piece);
    // The two markers span the face, from 0.5 behind it to 1.0 in front. The shift of 3 along h
    // makes that line pass through a half and not through the gap in the middle.
    start.GetTransform().SetPosition(faceCentre - outward * 0.5f + h * 3.0f);
    SceneObject& end = SceneObject::Create("NormalEnd", &piece);
    end.GetTransform().SetPosition(faceCentre + outward * 1.0f + h * 3.0f);

    const Quat toLocal = Inverse(rotation);
    if (halves) {
        for (float side : {1.0f, -1.0f}) {
            // Each half is 3.5 long and centred 3.25 from the middle, so it covers 1.5 to 5.0 on
            // its side and leaves a gap 3 wide. The centre is a local value, hence the turn back
            // by toLocal.
            BoxCollider& box = piece.AddComponent<BoxCollider>();
            box.SetSize(FaceBoxSize(rotation, h, 3.5f));
            box.SetCenter(toLocal * (h * (3.25f * side)));
        }
    } else {
        piece.AddComponent<BoxCollider>().SetSize(FaceBoxSize(rotation, h, 10.0f));
    }
    WallLink& wall = piece.AddComponent<WallLink>();
    wall.SetPlane(&plane);
    // The list and tag names run crosswise: pieces in halves carry the tag SideWall and go into
    // Walls, whole ones carry Wall and go into SideWalls.
    if (halves) {
        cube.Walls().emplace_back(&piece);
    } else {
        cube.SideWalls().emplace_back(&piece);
    }
}

// Call once per world, after the build has placed the camera. It wakes the nodes and gathers the
// visible ones, then initialises those, then links them, and returns them in the order in which
// they were first found.
std::vector<Ref<NodeLink>> WorldFixture::SetUpLiveNodes(BuiltWorld& world) {
    Frames(1);  // wall pieces cast their normal rays in their first start pass
    std::vector<Ref<NodeLink>> live;
    for (const Ref<Cube>& cube : world.cubes) {
        for (const Ref<SceneObject>& object : cube->NodeObjects()) {
            Node* node = object ? object->GetComponent<Node>() : nullptr;
            NodeLink* link = object ? object->GetComponent<NodeLink>() : nullptr;
            if (node == nullptr || link == nullptr) {
                continue;
            }
            node->AwakeInitialize();
            link->AwakeInitialize();
            const Vec3 p = node->GetTransform().Position();
            // Asks which node the camera shows at this position, which need not be the node the
            // position came from. Several nodes can lead to the same one, so it is added once.
            SceneObject* visible = Node::GetVisibleNodeOfWorld(*_camera, p, world.location);
            NodeLink* visibleLink = visible != nullptr ? visible->GetComponent<NodeLink>() : nullptr;
            if (visibleLink != nullptr && std::find(live.begin(), live.end(), visibleLink) == live.end()) {
                live.emplace_back(visibleLink);
            }
        }
    }
    for (const Ref<NodeLink>& link : live) {
        Node& node = *link->GetNode();
        if (IsWorldLocation(node.ParentCube()->CubeLocationType())) {
            node.StartInitialize(*_level);
            node.CheckNodeTappability(*_camera);
        }
        // Walls and corners take their surface from the wall piece they touch, and the effector
        // swap comes after that so that it works on the assigned surface. Ground nodes skip both.
        if (node.NodeSurface() != NodeSurface::GROUND) {
            node.AssignSideWallNodeSurface(node.FindAdjacentIntersectingWallLink());
            _levelAsset->SwapNodeEffectors(node, false);
        }
    }
    // Linking has a pass of its own, so all live nodes have been initialised and have their
    // surface before the first link is made.
    for (const Ref<NodeLink>& link : live) {
        if (IsWorldLocation(link->GetNode()->ParentCube()->CubeLocationType())) {
            link->LinkNodes();
        }
    }
    return live;
}

// Also false when the node has no marker or the marker no animator, so expecting false does not
// prove that a marker is there.
bool WorldFixture::MarkerBool(const Node& node, const char* parameter) {
    SceneObject* marker = node.PointMeshObject();
    Animator* animator = marker != nullptr ? marker->GetComponent<Animator>() : nullptr;
    return animator != nullptr && animator->GetBool(parameter);
}

bool WorldFixture::MarkerSelected(const Node& node) {
    SceneObject* marker = node.PointMeshObject();
    Animator* animator = marker != nullptr ? marker->GetComponent<Animator>() : nullptr;
    return animator != nullptr && animator->IsInState("Selected");
}

// Goes by the layer alone. MakeNode puts all nodes on the Node layer, so the answer tells nodes
// apart only once something has moved some of them to another.
bool WorldFixture::IsLive(const Node& node) { return node.Owner().Layer() == LayerMask::NameToLayer("Node"); }

// A link that is gone keeps its place as "<gone>", so the length and order of the list still match
// the input.
std::vector<std::string> WorldFixture::Names(const std::vector<Ref<NodeLink>>& links) {
    std::vector<std::string> names;
    for (const Ref<NodeLink>& link : links) {
        names.push_back(link ? link->Owner().Name() : "<gone>");
    }
    return names;
}

std::vector<std::string> WorldFixture::Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const SceneObject* object : objects) {
        names.push_back(object->Name());
    }
    return names;
}

// Names the neighbours in the order in which the node holds its links; the node must have a
// NodeLink.
std::vector<std::string> WorldFixture::LinkNames(const Node& node) {
    std::vector<std::string> names;
    for (const NodeContainer& container : node.GetNodeLink()->LinkedNodes()) {
        names.push_back(container.NodeLink ? container.NodeLink->Owner().Name() : "<gone>");
    }
    return names;
}

}  // namespace tako::test
