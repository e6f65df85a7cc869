/*
 * Checks how a friend, the node under it and a popup answer to taps, in small scenes built in code
 * and run through the shared engine instance. The fixtures stack: FriendTest builds the friend,
 * nodes and wall pieces, FriendNodeTest adds a level manager, a mechanic manager and an input, and
 * PopupTest adds a sequence, an animator and sounds. Some component fields are filled through the
 * type's field list, matched by name. Results are read from animator parameters, queued nodes,
 * sound counts or a list of notes in call order; animator states are read after a frame has run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundEvent_PlaySound.h"
#include "tests/support/SoundRig.h"
#include "level/ActionSequenceRunner.h"
#include "level/ActionSequencer.h"
#include "level/EventObject.h"
#include "level/EventObjectSequenceDetail.h"
#include "level/EventObjectSequencer.h"
#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "player/KeyboardInput.h"
#include "player/MechanicManager.h"
#include "puzzle/Friend.h"
#include "puzzle/FriendNode.h"
#include "puzzle/Popup.h"
#include "world/WallLink.h"

namespace tako::test {

// A level manager that finds nothing by itself: the tests hand it its members.
class BareLevelManager : public GameLevelManager {
    TAKO_COMPONENT(BareLevelManager, GameLevelManager)

public:
    // The empty overrides keep the base class's own versions from running, so the members stay as
    // the setters left them.
    void Created() override {}
    void Start() override {}
};

// A sequence step that notes, when it runs, what the popup has done so far.
class PopupOrderStep : public EventObject {
    TAKO_COMPONENT(PopupOrderStep, EventObject)

public:
    // Must be set before the step runs, because Execute writes through it without a check;
    // PopupTest points it at its own list.
    std::vector<std::string>* order = nullptr;
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override {
        (void)levelManager;
        // The source's name goes into the note, so a test sees both that the step ran and for
        // whom; a null source is noted as "nothing".
        order->push_back("sequence from " + (source != nullptr ? source->Name() : std::string("nothing")));
        return true;
    }
};

namespace {

std::shared_ptr<AnimatorController> Controller(const std::string& json) { return AnimatorController::Parse(json, "test"); }

// Base fixture for the scenes. The engine is one shared instance, so it is reset before and after
// each test to keep objects from leaking into the next one.
class FriendTest : public ::testing::Test {
protected:
    FriendTest() {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
    }
    // Derived fixtures are destroyed before this body runs, so their members are already gone when
    // the scene is cleared.
    ~FriendTest() override {
        Engine::Instance().Reset();
        Log::SetConsoleEnabled(true);
    }

    // A friend with a body, a "select me" marker and an idle effect, all cues switched on.
    Friend& CuedFriend() {
        SceneObject& object = SceneObject::Create("Friend");
        object.SetLayer(LayerMask::NameToLayer("Friend"));
        object.AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
        _body = &SceneObject::Create("Body", &object).AddComponent<Animator>();
        // isHidden starts out true, so the body counts as hidden until the friend writes false to
        // it.
        _body->SetController(Controller(R"({"parameters": [{"name": "isHidden", "kind": "bool", "default": true}],
                                            "states": [{"name": "Idle"}]})"));
        SceneObject& marker = SceneObject::Create("SelectMe", &object);
        _marker = &marker.AddComponent<Animator>();
        // The marker leaves Idle for Picked only through the isSelected trigger, so being in
        // Picked proves that the friend fired it.
        _marker->SetController(Controller(R"({"parameters": [{"name": "isNodeVisible", "kind": "bool"},
                                                              {"name": "isSelected", "kind": "trigger"}],
                                              "states": [{"name": "Idle"}, {"name": "Picked"}],
                                              "transitions": [{"from": "Idle", "to": "Picked",
                                                               "conditions": [{"parameter": "isSelected"}]}]})"));
        _idle = &SceneObject::Create("Idle", &object).AddComponent<ParticleSystem>();
        // Stopped here so that a later IsPlaying() can only come from the friend switching the
        // effect on.
        _idle->Stop();
        Friend& f = object.AddComponent<Friend>();
        // Walks the reflected fields and fills the ones named below; the strings have to match the
        // names that Friend registers.
        for (const FieldInfo& field : f.GetTypeInfo().Fields()) {
            const auto set = [&](auto value) {
                // The field arrives as an untyped pointer and is cast to the type of the value
                // passed in. That type must therefore be exactly the field's own, which is why the
                // raw pointers are wrapped in Ref<...> before the call.
                field.modify(OwnerPointer(f), [&](void* v) { *static_cast<decltype(value)*>(v) = value; });
            };
            if (field.name == "_meshAnimator") set(Ref<Animator>(_body));
            if (field.name == "_selectMe") set(Ref<SceneObject>(&marker));
            if (field.name == "_idleParticle") set(Ref<ParticleSystem>(_idle));
            if (field.name == "_displaySelectMe" || field.name == "_displayIdleParticle") set(true);
        }
        return f;
    }

    // A node on layer "Node" at a point.
    Node& NodeAt(Vec3 at) {
        SceneObject& object = SceneObject::Create("Node");
        object.SetLayer(LayerMask::NameToLayer("Node"));
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().SetIsTrigger(true);
        return object.AddComponent<Node>();
    }
    // A wall piece at `at` whose up is `up`, with its plane child.
    SceneObject& Piece(Vec3 at, Vec3 up, bool planeShown = true) {
        SceneObject& piece = SceneObject::Create("SideWallX");
        piece.SetLayer(LayerMask::NameToLayer("WallLink"));
        // The piece's forward is world up and its own up is the wall's facing direction. With up =
        // (1,0,0) the thin 0.2 side lies along x and the two 10-unit sides along y and z.
        piece.GetTransform().SetPositionAndRotation(at, LookRotation(Vec3::Up(), up));
        // Half of the length is 5, so a piece centred 5 units from the origin ends exactly there.
        // That is how two pieces come to meet at a node placed at the origin.
        piece.AddComponent<BoxCollider>().SetSize({10.0f, 0.2f, 10.0f});
        piece.AddComponent<WallLink>();
        SceneObject::Create("P_Plane001", &piece).SetActive(planeShown);
        return piece;
    }

    // Set by CuedFriend() and null until then. They point into the scene, so an engine reset
    // leaves them stale until CuedFriend() runs again.
    Animator* _body = nullptr;
    Animator* _marker = nullptr;
    ParticleSystem* _idle = nullptr;
};

// Separates the two kinds of cue: the marker and idle effect react to a change of tappability,
// while the body's isHidden is written on each call.
TEST_F(FriendTest, TappabilityCuesSwitchOnChangesAndTheBodyOnEveryCall) {
    Friend& f = CuedFriend();
    f.SetIsTappable(false);  // untappable already: only the body is written
    EXPECT_TRUE(_body->GetBool("isHidden"));
    EXPECT_FALSE(_idle->IsPlaying());
    EXPECT_FALSE(_marker->GetBool("isNodeVisible"));

    f.SetIsTappable(true);
    EXPECT_FALSE(_body->GetBool("isHidden"));
    EXPECT_TRUE(_idle->IsPlaying());
    EXPECT_TRUE(_marker->GetBool("isNodeVisible"));
    // Changed behind the friend's back; if the repeated call wrote to the marker again, this would
    // return to true.
    _marker->SetBool("isNodeVisible", false);
    f.SetIsTappable(true);  // no change: the marker is not written again
    EXPECT_FALSE(_marker->GetBool("isNodeVisible"));

    f.SetIsTappable(false);
    EXPECT_TRUE(_body->GetBool("isHidden"));
    EXPECT_FALSE(_idle->IsPlaying());
    EXPECT_TRUE(f.IsManualControlTap()) << "a friend is created with manual taps allowed";
}

// Sends the same tap twice, before and after the friend becomes tappable, so tappability is the
// only difference between the two outcomes.
TEST_F(FriendTest, TheMarkerIsSelectedOnlyWhileTheFriendIsTappable) {
    Friend& f = CuedFriend();
    SceneObject& inputObject = SceneObject::Create("InputManager");
    PlayerInput& input = inputObject.AddComponent<KeyboardInput>();
    f.OnSelectEnd(input);
    // The frame gives the animator a chance to take the transition, so staying in Idle means that
    // no trigger was set.
    Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_TRUE(_marker->IsInState("Idle"));
    f.SetIsTappable(true);
    f.OnSelectEnd(input);
    Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_TRUE(_marker->IsInState("Picked"));
}

// With the node at the origin, one piece runs along +z and the other along +x. Ups of +x and +z
// face into the quarter between them, giving BENDIN; -x and -z face away from it, giving BENDOUT.
// Any other number of shown pieces, or two that are parallel, gives NONE.
TEST_F(FriendTest, TheCornerOfTheFriendsNodeComesFromTheWallPiecesThatMeetThere) {
    struct Case {
        std::string name;
        std::vector<std::pair<Vec3, Vec3>> pieces;  // position, up
        bool secondPlaneShown;
        NodeCornerType expected;
    };
    const Vec3 x{1, 0, 0}, z{0, 0, 1};
    const std::vector<Case> cases{
        {"tops meet", {{{0, 0, 5}, x}, {{5, 0, 0}, z}}, true, NodeCornerType::BENDIN},
        {"bottoms meet", {{{0, 0, 5}, -x}, {{5, 0, 0}, -z}}, true, NodeCornerType::BENDOUT},
        {"one piece", {{{0, 0, 5}, x}}, true, NodeCornerType::NONE},
        {"three pieces", {{{0, 0, 5}, x}, {{5, 0, 0}, z}, {{0, 0, -5}, x}}, true, NodeCornerType::NONE},
        {"a hidden plane", {{{0, 0, 5}, x}, {{5, 0, 0}, z}}, false, NodeCornerType::NONE},
        {"parallel pieces", {{{0, 0, 5}, x}, {{0, 0, -5}, x}}, true, NodeCornerType::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's walls and node, which would otherwise be counted at the same
        // corner.
        Engine::Instance().Reset();
        Friend& f = CuedFriend();
        Node& node = NodeAt({});
        // Only the piece at index 1 can have its plane hidden. In the hidden-plane case this
        // leaves one shown piece at a corner that would otherwise be BENDIN.
        for (std::size_t i = 0; i < c.pieces.size(); ++i) Piece(c.pieces[i].first, c.pieces[i].second, i != 1 || c.secondPlaneShown);
        // Checked first, because a NONE result would say nothing about the walls if the friend had
        // not found its node.
        EXPECT_EQ(f.GetCurrentNode(), &node);
        EXPECT_EQ(f.GetCornerNodeType(), c.expected);
    }
}

// The walls form a valid corner at the node, but the friend stands 40 units away, so the missing
// node alone decides the result.
TEST_F(FriendTest, AFriendOnNoNodeIsOnNoCorner) {
    Friend& f = CuedFriend();
    f.GetTransform().SetPosition({0, 0, 40});
    Piece({0, 0, 5}, {1, 0, 0});
    Piece({5, 0, 0}, {0, 0, 1});
    NodeAt({});
    EXPECT_EQ(f.GetCurrentNode(), nullptr);
    EXPECT_EQ(f.GetCornerNodeType(), NodeCornerType::NONE);
}

TEST_F(FriendTest, TheFriendIgnoresActivationWhileSomethingOfItsLayersStandsThere) {
    Friend& f = CuedFriend();
    f.SetIgnoreTriggerLayers(LayerMask::GetMask("Obstacle"));
    EXPECT_FALSE(f.IsIgnore());
    SceneObject& cage = SceneObject::Create("Cage");
    cage.SetLayer(LayerMask::NameToLayer("Obstacle"));
    // The cage spans x from 0 to 1 and the friend from -0.5 to 0.5, so the two boxes overlap by
    // half a unit.
    cage.GetTransform().SetPosition({0.5f, 0, 0});
    cage.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    EXPECT_TRUE(f.IsIgnore());
}

// Adds one friend node on the "Node" layer and the managers that a tap on it goes through. The
// base constructor has already reset the engine, so these objects survive into the test.
class FriendNodeTest : public FriendTest {
protected:
    FriendNodeTest() {
        SceneObject& levelObject = SceneObject::Create("GameLevelManager");
        _level = &levelObject.AddComponent<BareLevelManager>();
        _mechanic = &SceneObject::Create("MechanicManager").AddComponent<MechanicManager>();
        _level->SetMechanicManager(_mechanic);
        _input = &SceneObject::Create("InputManager").AddComponent<KeyboardInput>();
        SceneObject& object = SceneObject::Create("NorthPoint");
        object.SetLayer(LayerMask::NameToLayer("Node"));
        object.AddComponent<SphereCollider>().SetIsTrigger(true);
        _node = &object.AddComponent<FriendNode>();
    }
    BareLevelManager* _level = nullptr;
    MechanicManager* _mechanic = nullptr;
    PlayerInput* _input = nullptr;
    FriendNode* _node = nullptr;
};

// The same tap is sent while the node is untappable and then tappable; only the second may reach
// the mechanic manager's buffer.
TEST_F(FriendNodeTest, AHiddenFriendNodeIsNeverQueued) {
    _node->SetIsTappable(false);
    _node->OnSelectEnd(*_input);
    EXPECT_TRUE(_mechanic->BufferedNodes().empty());
    _node->SetIsTappable(true);
    _node->OnSelectEnd(*_input);
    // A fatal check, because front() on an empty buffer would be undefined.
    ASSERT_EQ(_mechanic->BufferedNodes().size(), 1u);
    EXPECT_EQ(_mechanic->BufferedNodes().front().Get(), &_node->Owner());
}

// The node finds the Tako through a child collider tagged "PlayerPivot". An unrelated collider
// must neither set the reference on entering nor clear it on leaving.
TEST_F(FriendNodeTest, TheNodeKnowsTheCharacterWhosePivotIsOnIt) {
    SceneObject& character = SceneObject::Create("OutsideTako");
    Tako& tako = character.AddComponent<Tako>();
    SceneObject& pivot = SceneObject::Create("PivotPoint", &character);
    pivot.SetTag("PlayerPivot");
    Collider& sensor = pivot.AddComponent<SphereCollider>();
    SceneObject& other = SceneObject::Create("Cage");
    Collider& cage = other.AddComponent<BoxCollider>();
    _node->TriggerEnter(cage);
    EXPECT_EQ(_node->PlayerRef(), nullptr);
    _node->TriggerEnter(sensor);
    EXPECT_EQ(_node->PlayerRef(), &tako);
    // The cage leaves while the pivot is still inside, so a node that cleared its reference on any
    // exit would fail here.
    _node->TriggerExit(cage);
    EXPECT_EQ(_node->PlayerRef(), &tako);
    _node->TriggerExit(sensor);
    EXPECT_EQ(_node->PlayerRef(), nullptr);
}

// Adds a popup with a one-step sequence, a bubble animator and three sounds. The step and the
// tests' listeners write to the same list, which makes the order of their calls visible.
class PopupTest : public FriendNodeTest {
protected:
    PopupTest() {
        SceneObject::Create("ActionSequencer").AddComponent<ActionSequencer>();
        SceneObject& sequenceObject = SceneObject::Create("Hello");
        sequenceObject.AddComponent<ActionSequenceRunner>();
        _sequence = &sequenceObject.AddComponent<EventObjectSequencer>();
        SceneObject& step = SceneObject::Create("Note", &sequenceObject);
        // The list belongs to the fixture and is already constructed when this body runs, so its
        // address can be handed out here.
        step.AddComponent<PopupOrderStep>().order = &_order;
        step.AddComponent<EventObjectSequenceDetail>().sequenceType = SequenceType::WHENDONE;

        SceneObject& object = SceneObject::Create("Bubble");
        _bubble = &object.AddComponent<Animator>();
        _bubble->SetController(Controller(R"({"parameters": [{"name": "Enter", "kind": "trigger"},
                                                              {"name": "Exit", "kind": "trigger"}],
                                              "states": [{"name": "Hidden"}, {"name": "In"}, {"name": "Out"}],
                                              "transitions": [
                                                {"from": "*", "to": "In", "conditions": [{"parameter": "Enter"}]},
                                                {"from": "*", "to": "Out", "conditions": [{"parameter": "Exit"}]}]})"));
        // Two players share the kind Popup, with a UIButton one between them, so a test can tell
        // which of the matching sounds was picked.
        _sounds.AddPlayer(object, SoundEvent::EventType::Popup, "firstPopup");
        _sounds.AddPlayer(object, SoundEvent::EventType::UIButton, "button");
        _sounds.AddPlayer(object, SoundEvent::EventType::Popup, "lastPopup");
        _popup = &object.AddComponent<Popup>();
        for (const FieldInfo& field : _popup->GetTypeInfo().Fields()) {
            if (field.name == "_bubbleAnimator") {
                // Ref<Animator> must match the declared type of the field, since the pointer
                // handed to the callback carries no type.
                field.modify(OwnerPointer(*_popup), [&](void* v) { *static_cast<Ref<Animator>*>(v) = _bubble; });
            }
        }
    }
    EventObjectSequencer* _sequence = nullptr;
    Animator* _bubble = nullptr;
    testing::SoundRig _sounds{{"firstPopup", "button", "lastPopup"}};
    Popup* _popup = nullptr;
    std::vector<std::string> _order;
};

// Follows one tap through the popup: the sequence runs first, then the event is raised, and only
// then does the popup become untappable and play its exit.
TEST_F(PopupTest, ATapRunsTheSequenceThenRaisesItsEventThenHides) {
    SceneObject& speaker = SceneObject::Create("Speaker");
    _popup->Initialize(_sequence, &speaker);
    Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_TRUE(_bubble->IsInState("In"));
    // Both transitions start from any state, so a leftover Enter could compete with Exit; the
    // popup has to clear it for the bubble to reach Out.
    _bubble->SetTrigger("Enter");  // pending again when the tap comes
    _popup->OnTapSelect.AddListener([this] {
        // Reads tappability at the moment of the event, which shows that hiding comes after the
        // listeners.
        _order.push_back(std::string("event, ") + (_popup->IsTappable() ? "still tappable" : "untappable"));
    });
    _popup->OnSelectEnd(*_input);
    // No frame has run since the tap, so the sequence step was executed within the call itself.
    EXPECT_EQ(_order, (std::vector<std::string>{"sequence from Speaker", "event, still tappable"}));
    EXPECT_FALSE(_popup->IsTappable());
    Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_TRUE(_bubble->IsInState("Out")) << "playing a trigger clears the others";
    EXPECT_EQ(testing::SoundRig::Starts("lastPopup"), 1) << "the last sound of kind Popup plays";
    EXPECT_EQ(testing::SoundRig::Starts("firstPopup") + testing::SoundRig::Starts("button"), 0);

    _popup->OnSelectEnd(*_input);  // hidden: a second tap does nothing
    EXPECT_EQ(_order.size(), 2u);
    EXPECT_EQ(testing::SoundRig::Starts("lastPopup"), 1);

    _popup->SetTappable();
    _popup->OnSelectEnd(*_input);
    // The repeated tap adds one sequence note and one event note to the two already there, so the
    // listener is still attached after hiding.
    EXPECT_EQ(_order.size(), 4u);
}

// A second Initialize with a null sequence keeps the earlier one, but makes the popup tappable
// again, takes the new source and drops the old listeners.
TEST_F(PopupTest, InitializeKeepsTheAuthoredSequenceAndReplacesTheEvent) {
    _popup->Initialize(_sequence, nullptr);
    int raised = 0;
    _popup->OnTapSelect.AddListener([&raised] { ++raised; });
    _popup->SetUntappable();
    _popup->Initialize(nullptr, &_popup->Owner());
    EXPECT_TRUE(_popup->IsTappable());
    EXPECT_EQ(_popup->OnTapTrigger(), _sequence);
    _popup->OnSelectEnd(*_input);
    // The listener was added before the second Initialize, so the tap no longer reaches it.
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(_order, (std::vector<std::string>{"sequence from Bubble"}));
}

// Initialize is not called here; after one frame the popup has taken its own object as the source.
TEST_F(PopupTest, APlacedPopupRunsItsSequenceForItselfOnceStarted) {
    Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_EQ(_popup->Source(), &_popup->Owner());
}

}  // namespace
}  // namespace tako::test
