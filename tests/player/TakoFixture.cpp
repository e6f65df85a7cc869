/*
 * Extends the base world fixture with full characters and the helpers tests use to place, walk and
 * inspect them. SetUp swaps the base's plain characters for ones built here and wires them to the
 * mechanic manager and the level. A test then builds a world, adds its cube manager, places a
 * character and runs frames, in that order. TearDown also resets the walked-node counter, which is
 * static and would otherwise leak into the next test.
 */
#include "tests/player/TakoFixture.h"

#include "level/LevelData.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerSafeStateObserver.h"

namespace tako::test {

namespace {

// Builds the controller in code, with parameters and two states but no transitions, so setting a
// parameter has no transition to fire here. Both characters' animators share this one instance.
std::shared_ptr<AnimatorController> MakeCharacterController() {
    auto controller = std::make_shared<AnimatorController>("Tako");
    controller->AddParameter({"isWalking", AnimatorParameterKind::Bool});
    controller->AddParameter({"isSwiping", AnimatorParameterKind::Bool});
    controller->AddParameter({"isMeshMoving", AnimatorParameterKind::Bool});
    controller->AddParameter({"shakeHead", AnimatorParameterKind::Trigger});
    controller->AddParameter({"exitLevel", AnimatorParameterKind::Trigger});
    controller->AddParameter({"exitButtonLevel", AnimatorParameterKind::Trigger});
    const int idle = controller->AddState({"Idle"});
    controller->AddState({"retract"});
    controller->SetDefaultState(idle);
    return controller;
}

}  // namespace

void TakoFixture::SetUp() {
    WorldFixture::SetUp();
    RegisterTakoTypes();
    // Has to come before MakeCharacter, which hands the controller to each animator.
    _controller = MakeCharacterController();
    Level().Owner().AddComponent<LevelData>();
    Level().SetLevelData(Level().Owner().GetComponent<LevelData>());

    // The plain characters of the world fixture make way for real ones.
    SceneObject& mechanic = Mechanic().Owner();
    // The qualified names pick the base fixture's accessors, which return the plain characters.
    // Inside this class those accessors also hide the character types of the same name, hence
    // tako::InsideTako and tako::OutsideTako in MakeCharacter.
    Destroy(WorldFixture::OutsideTako().Owner());
    Destroy(WorldFixture::InsideTako().Owner());
    _subject = &mechanic.AddComponent<PlayerSafeStateSubject>();
    _inside = &MakeCharacter(true);
    _outside = &MakeCharacter(false);
    Mechanic().SetInsideTako(_inside);
    Mechanic().SetOutsideTako(_outside);
    Mechanic().SetLevelManager(&Level());
    // Nobody is selected until the characters start, as in a level: the first selection places both.
    Mechanic().SetCurrentSelected(nullptr);
}

void TakoFixture::TearDown() {
    WorldFixture::TearDown();
    // Cleared only after the base teardown, so effectors that a test attached to nodes outlive
    // whatever the base still does with them.
    _counting.clear();
    Tako::SetNodesWalked(0);
}

// Builds the whole hierarchy under an inactive root and activates it last. The root is a child of
// the mechanic manager's object, and the caller gets a reference, not ownership.
Tako& TakoFixture::MakeCharacter(bool inside) {
    SceneObject& root = SceneObject::Create(inside ? "InsideTako" : "OutsideTako", &Mechanic().Owner());
    root.SetActive(false);  // children first, then the character's creation hook
    SceneObject& pivot = SceneObject::Create("PivotPoint", &root);
    pivot.SetTag("PlayerPivot");
    pivot.AddComponent<PlayerPivotPoint>();
    SphereCollider& foot = pivot.AddComponent<SphereCollider>();
    foot.SetRadius(0.1f);
    foot.SetIsTrigger(true);
    SceneObject& mesh = SceneObject::Create("Mesh", &root);
    mesh.AddComponent<Animator>().SetController(_controller);
    SceneObject& body = SceneObject::Create("BodyPivot", &mesh);
    body.AddComponent<MeshRenderer>();
    SceneObject::Create("FacePivot", &body);
    SceneObject& popup = SceneObject::Create("PopupTriggerCollider", &root);
    SphereCollider& popupSphere = popup.AddComponent<SphereCollider>();
    popupSphere.SetRadius(1.0f);
    popupSphere.SetIsTrigger(true);
    SceneObject& shadow = SceneObject::Create("Shadow", &root);
    root.AddComponent<PlayerSafeStateObserver>();
    Tako* tako = nullptr;
    if (inside) {
        tako = &root.AddComponent<tako::InsideTako>();
        tako->SetLocation(PlayerSelection::INSIDE_PLUM);
    } else {
        tako = &root.AddComponent<tako::OutsideTako>();
        tako->SetLocation(PlayerSelection::OUTSIDE_PLUM);
    }
    tako->SetShadowProjector(&shadow);
    // By now the location, shadow and child objects are all in place for the creation hook that
    // activation triggers.
    root.SetActive(true);
    return *tako;
}

// The world's location picks the level's slot: OUTSIDE_PLUM fills the outside one, any other value
// the inside one.
CubeManager& TakoFixture::AddCubeManager(BuiltWorld& world) {
    CubeManager& manager = world.managerObject->AddComponent<CubeManager>();
    manager.SetLocation(world.location);
    if (world.location == PlayerSelection::OUTSIDE_PLUM) {
        Level().SetOutsideCubeManager(&manager);
    } else {
        Level().SetInsideCubeManager(&manager);
    }
    return manager;
}

void TakoFixture::PlaceOn(Tako& tako, const Node& node) {
    tako.GetTransform().SetPosition(node.GetTransform().Position());
}

Animator& TakoFixture::AnimatorOf(const Tako& tako) const {
    return *tako.Mesh()->Owner().GetComponent<Animator>();
}

// Each effector is held through its own unique_ptr, so references returned earlier stay valid when
// the vector grows.
CountingEffector& TakoFixture::Counting() {
    _counting.push_back(std::make_unique<CountingEffector>("End", 0));
    return *_counting.back();
}

// Normalizing lets callers pass an up vector of any non-zero length: (0,2,0) gives the same
// rotation as (0,1,0), which is none.
void TakoFixture::StandUpright(Tako& tako, Vec3 up) {
    tako.MeshPivot().SetRotation(Quat::FromTo(Vec3::Up(), up.Normalized()));
}

// A frame runs before each check, so the result is at least 1 even if the character was idle at
// the call. Running out returns limit + 1, for example 601 for 600, which callers can tell from an
// arrival in the last frame.
int TakoFixture::WalkUntilIdle(int limit) {
    for (int i = 1; i <= limit; ++i) {
        Frames(1);
        if (Mechanic().CurrentActionState() == PlayerActionState::IDLE) {
            return i;
        }
    }
    return limit + 1;
}

TakoFixture::MeetingWorlds TakoFixture::StartWhereTheWorldsMeet() {
    // The inside grid leaves its first layer empty and fills the second, which is why its floors
    // have 1 as the middle index.
    MeetingWorlds worlds{&BuildOutside(Grid({{"#"}})), &BuildInside(Grid({{".."}, {"##"}}))};
    AddCubeManager(*worlds.outside);
    AddCubeManager(*worlds.inside);
    PlaceOn(Outside(), worlds.outside->At("Top(0,0,0)"));
    // Runs after both managers and the position are set, so the first selection finds both worlds
    // ready.
    Frames(1);
    return worlds;
}

}  // namespace tako::test
