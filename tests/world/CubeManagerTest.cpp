// The cube manager: world set-up, queries, marker display, the swipe display with its fades, snaps, cube moves
// and the relinking after a move group.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/ExecutionOrder.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "tests/world/WorldFixture.h"
#include "world/CubeManager.h"
#include "world/OneMaterialMan.h"
#include "world/WallLink.h"

namespace tako::test {
namespace {

// Records a marker's alpha in the fixed steps and after the frame's updates (between the frame routines and the
// end of the frame).
class AlphaProbe : public Component {
    TAKO_COMPONENT(AlphaProbe, Component)

public:
    Ref<OneMaterialMan> target;
    std::vector<float> lateAlphas;
    // The fade-out test clears this after the release and reads the last entry as the time of the
    // latest physics step.
    std::vector<double> stepTimes;

    void FixedStep() override { stepTimes.push_back(Time::NowDouble()); }
    // Without a target the entry is -1, which cannot be mistaken for a real alpha.
    void LateUpdate() override { lateAlphas.push_back(target ? target->colors[0].a : -1.0f); }
};

class CubeManagerTest : public WorldFixture {
protected:
    // The world's cube manager, with a marker material on every node as the level data has it. Start() runs in
    // the next frame.
    CubeManager& AddManager(BuiltWorld& world) {
        for (const Ref<Node>& node : world.nodes) {
            OneMaterialMan& material = node->PointMeshObject()->AddComponent<OneMaterialMan>();
            // Alpha 1 is where the fade-in starts from, and the red of 0.3 is compared again later
            // to show that a fade leaves the colour alone.
            material.colors = {Color{0.3f, 0.6f, 0.9f, 1.0f}};
            material.DoUpdate = true;
        }
        CubeManager& manager = world.managerObject->AddComponent<CubeManager>();
        manager.SetLocation(world.location);
        if (world.location == PlayerSelection::OUTSIDE_PLUM) {
            Level().SetOutsideCubeManager(&manager);
        } else {
            Level().SetInsideCubeManager(&manager);
        }
        return manager;
    }

    // A test that has to alter the world before set-up, such as removing a link, must do so before
    // this call, because the frame run here performs the set-up.
    CubeManager& StartWorld(BuiltWorld& world) {
        CubeManager& manager = AddManager(world);
        Frames(1);
        return manager;
    }

    static OneMaterialMan& Material(const Node& node) {
        return *node.PointMeshObject()->GetComponent<OneMaterialMan>();
    }
    static bool Shown(const Node& node) { return MarkerBool(node, "isNodeVisible"); }
    static bool Active(const Node& node) { return MarkerBool(node, "isNodeActive"); }

    // The ASSERT leaves only this helper when a material is missing; the calling test carries on,
    // with the failure recorded.
    static void ExpectAlpha(const CubeManager& manager, float alpha, const std::string& when) {
        for (const Ref<OneMaterialMan>& material : manager.NodeMaterials()) {
            ASSERT_TRUE(material);
            EXPECT_NEAR(material->colors[0].a, alpha, 1e-5f) << when;
        }
    }

    // Names of the nodes whose marker shows.
    static std::vector<std::string> ShownNames(const CubeManager& manager) {
        // Names come out in the order of NodeLinks, and the tests compare whole vectors, so the
        // order is part of what they expect.
        std::vector<std::string> names;
        for (const Ref<NodeLink>& link : manager.NodeLinks()) {
            if (Shown(*link->GetNode())) {
                names.push_back(link->Owner().Name());
            }
        }
        return names;
    }

    // With a null current node the character keeps its old position and only the node references
    // and the selection change. That is how the tests describe a character standing on no node.
    void SelectOutside(Node* current, Node* previous = nullptr) {
        OutsideTako().SetCurrentNode(current);
        OutsideTako().SetPreviousNode(previous);
        if (current != nullptr) {
            OutsideTako().GetTransform().SetPosition(current->GetTransform().Position());
        }
        Mechanic().SetCurrentSelected(&OutsideTako().Owner());
    }

    // Two cubes side by side: "Top(0,0,0)", "WallX(0,0,0)", "WallZ(0,0,0)", "Corner(0,0,0)", "Top(1,0,0)",
    // "WallZ(1,0,0)".
    BuiltWorld& Row() { return BuildOutside(Grid({{"##"}})); }
    // The cube (0,1,0) stands in front of the cube (1,0,1): each node of the far cube lies on the line of sight
    // of a node of the near one.
    BuiltWorld& CoveredPair() { return BuildOutside(Grid({{".", ".#"}, {"#"}})); }
};

// This is the order in which the manager lists the nodes of Row(). Expected lists in other tests
// are subsets in the same order, except for traversal results, which follow the walk.
const std::vector<std::string> kRowOrder{"Top(0,0,0)", "WallX(0,0,0)", "WallZ(0,0,0)",
                                         "Corner(0,0,0)", "Top(1,0,0)", "WallZ(1,0,0)"};

// --- set-up ---

TEST_F(CubeManagerTest, OnlyTheNearestNodeOfALineOfSightIsLiveAndTheCoveredOneIsNeverLinked) {
    // In a Grid the outer entries are layers along y, the strings are rows along z and the
    // characters run along x. The row ".#" is the second of layer 0, so its cube is (1,0,1), and
    // the "#" of layer 1 is (0,1,0).
    BuiltWorld& world = CoveredPair();
    CubeManager& manager = StartWorld(world);

    EXPECT_EQ(Names(manager.NodeLinks()),
              (std::vector<std::string>{"Top(0,1,0)", "WallX(0,1,0)", "WallZ(0,1,0)", "Corner(0,1,0)"}));
    for (const char* covered : {"Top(1,0,1)", "WallX(1,0,1)", "WallZ(1,0,1)", "Corner(1,0,1)"}) {
        const Node& node = world.At(covered);
        EXPECT_FALSE(IsLive(node)) << covered;
        EXPECT_FALSE(node.IsActivated()) << covered;
        EXPECT_TRUE(LinkNames(node).empty()) << covered;
    }
    // The same rule seen from the other side: no live node may name a node of the covered cube as
    // its neighbour.
    for (const Ref<NodeLink>& link : manager.NodeLinks()) {
        for (const std::string& neighbour : LinkNames(*link->GetNode())) {
            EXPECT_EQ(neighbour.find("(1,0,1)"), std::string::npos) << link->Owner().Name() << " links " << neighbour;
        }
    }
}

TEST_F(CubeManagerTest, SetUpLinksHidesEveryMarkerAndRegistersWithSliderAndInput) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);

    EXPECT_EQ(Names(manager.NodeLinks()), kRowOrder);
    // The two lists run in parallel: entry i of the materials belongs to the node of entry i of
    // the links. An equal size is asserted first because the loop indexes both.
    ASSERT_EQ(manager.NodeMaterials().size(), manager.NodeLinks().size());
    for (std::size_t i = 0; i < manager.NodeLinks().size(); ++i) {
        const Node& node = *manager.NodeLinks()[i]->GetNode();
        EXPECT_EQ(manager.NodeMaterials()[i].Get(), &Material(node));
        EXPECT_TRUE(IsLive(node));
        EXPECT_FALSE(Shown(node));
        EXPECT_FALSE(Active(node));
        EXPECT_FALSE(node.IsActivated()) << "no node is tappable before the character shows its nodes";
    }
    // The ground nodes link to each other but not to the walls below them, which is why a
    // character on top reaches two of the six nodes.
    EXPECT_EQ(LinkNames(world.At("Top(0,0,0)")), (std::vector<std::string>{"Top(1,0,0)"}));
    EXPECT_EQ(world.At("Corner(0,0,0)").NodeSurface(), NodeSurface::CORNER);
    EXPECT_EQ(world.At("WallZ(1,0,0)").NodeSurface(), NodeSurface::WALLZ);
    EXPECT_EQ(world.At("WallZ(1,0,0)").EffectorSO(), &EmptyEffector());

    ASSERT_EQ(manager.CubeList().size(), 2u);
    for (const Ref<Cube>& cube : manager.CubeList()) {
        EXPECT_EQ(cube->CubeId, cube->Owner().Id());
    }
    const auto& snaps = TheSlider().SnapObservers();
    // Counting to exactly 1 catches a second registration as well as a missing one; a double entry
    // would deliver each callback twice.
    EXPECT_EQ(std::count_if(snaps.begin(), snaps.end(), [&](const auto& o) { return o.Get() == &manager; }), 1);
    const auto& swipes = Input().Observers();
    EXPECT_EQ(std::count_if(swipes.begin(), swipes.end(), [&](const auto& o) { return o.Get() == &manager; }), 1);

    // Both orders are pinned as exact numbers, so changing either class's place in the execution
    // order means changing this check too.
    EXPECT_EQ(ExecutionOrder::Of(WallLink::StaticTypeInfo()), -50);
    EXPECT_EQ(ExecutionOrder::Of(CubeManager::StaticTypeInfo()), -40);
}

// A world without cubes (a level played in one world) is set up quietly; the error is for a manager whose
// list was never built.
TEST_F(CubeManagerTest, OnlyAMissingCubeListIsReported) {
    const char* const missing = "Cube list is empty. Please initialize it first";
    {
        SceneObject& empty = SceneObject::Create("EmptyCubeManager");
        CubeManager& manager = empty.AddComponent<CubeManager>();
        // The capture is opened after the component is added, so it covers just the frame in which
        // the manager starts.
        LogCapture capture;
        Frames(1);
        EXPECT_FALSE(capture.Contains(LogLevel::Error, missing));
        EXPECT_TRUE(manager.NodeLinks().empty());
    }
    {
        SceneObject& unset = SceneObject::Create("UnsetCubeManager");
        unset.SetActive(false);  // not created yet: its list is not built
        CubeManager& manager = unset.AddComponent<CubeManager>();
        LogCapture capture;
        // Start() is called directly, with no frame in between, so the captured error can come
        // from nothing but this call.
        manager.Start();
        EXPECT_TRUE(capture.Contains(LogLevel::Error, missing));
        EXPECT_TRUE(manager.NodeLinks().empty());
    }
}

TEST_F(CubeManagerTest, NodeObjectsWithoutALinkAreSkipped) {
    BuiltWorld& world = Row();
    // The link is destroyed before the manager exists, so set-up itself meets a node object
    // without one.
    Destroy(*world.At("WallZ(1,0,0)").GetComponent<NodeLink>());
    CubeManager& manager = StartWorld(world);
    std::vector<std::string> expected = kRowOrder;
    // WallZ(1,0,0) is the last name in kRowOrder, so dropping the final entry leaves the five
    // nodes that still have links.
    expected.pop_back();
    EXPECT_EQ(Names(manager.NodeLinks()), expected);
}

// --- queries ---

TEST_F(CubeManagerTest, SameSurfaceQueriesOptionallyCountCornersAsWalls) {
    CubeManager& manager = StartWorld(Row());
    // With the flag set, asking for WALLZ or CORNER gives the same four nodes, including WallX,
    // where the exact match gives two and one. GROUND is unaffected by the flag, and a surface
    // that no node has gives an empty list.
    struct Case {
        NodeSurface surface;
        bool cornerSameAsWall;
        std::vector<std::string> expected;
    } cases[] = {
        {NodeSurface::GROUND, false, {"Top(0,0,0)", "Top(1,0,0)"}},
        {NodeSurface::GROUND, true, {"Top(0,0,0)", "Top(1,0,0)"}},
        {NodeSurface::WALLZ, false, {"WallZ(0,0,0)", "WallZ(1,0,0)"}},
        {NodeSurface::WALLZ, true, {"WallX(0,0,0)", "WallZ(0,0,0)", "Corner(0,0,0)", "WallZ(1,0,0)"}},
        {NodeSurface::CORNER, false, {"Corner(0,0,0)"}},
        {NodeSurface::CORNER, true, {"WallX(0,0,0)", "WallZ(0,0,0)", "Corner(0,0,0)", "WallZ(1,0,0)"}},
        {NodeSurface::FRIEND, true, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(manager.GetSameSurfaceNodes(c.surface, c.cornerSameAsWall)), c.expected)
            << static_cast<int>(c.surface) << " " << c.cornerSameAsWall;
    }
}

TEST_F(CubeManagerTest, VisibleAndNonVisibleSplitTheListByLayer) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    // These two nodes leave the live layer but stay in NodeLinks, so the two queries must split
    // the six names into four and two with none lost.
    world.At("WallX(0,0,0)").DisableNode(false, false, true);
    world.At("Top(1,0,0)").DisableNode(false, false, true);
    EXPECT_EQ(Names(manager.GetMostVisibleNodes()),
              (std::vector<std::string>{"Top(0,0,0)", "WallZ(0,0,0)", "Corner(0,0,0)", "WallZ(1,0,0)"}));
    EXPECT_EQ(Names(manager.GetNonVisibleNodes()), (std::vector<std::string>{"WallX(0,0,0)", "Top(1,0,0)"}));
    // Entry 1 is the disabled WallX and entry 2 the live WallZ, so each static overload must
    // return one of them. A result with other names would mean that it searched the manager's list
    // instead of the one passed in.
    const CubeManager::NodeLinkList some{manager.NodeLinks()[1], manager.NodeLinks()[2]};
    EXPECT_EQ(Names(CubeManager::GetMostVisibleNodes(some)), (std::vector<std::string>{"WallZ(0,0,0)"}));
    EXPECT_EQ(Names(CubeManager::GetNonVisibleNodes(some)), (std::vector<std::string>{"WallX(0,0,0)"}));
}

TEST_F(CubeManagerTest, TraversableNodesStartAtTheCurrentNodeAndLeaveNoMarks) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    // The neighbour is marked as travelled before the search and must still be found, so an old
    // mark may not cut the result short. The loop below then checks that the search clears its own
    // marks.
    world.At("Top(1,0,0)").GetNodeLink()->SetIsTravelled(true);
    const CubeManager::NodeLinkList ground = manager.GetTraversableNodes(world.At("Top(0,0,0)"));
    EXPECT_EQ(Names(ground), (std::vector<std::string>{"Top(0,0,0)", "Top(1,0,0)"}));
    for (const Ref<NodeLink>& link : ground) {
        EXPECT_FALSE(link->IsTravelled());
    }
    // The result is in walking order from the start, not in list order: along the wall to
    // WallZ(0,0,0), on to the corner and round it to WallX.
    EXPECT_EQ(Names(manager.GetTraversableNodes(world.At("WallZ(1,0,0)"))),
              (std::vector<std::string>{"WallZ(1,0,0)", "WallZ(0,0,0)", "Corner(0,0,0)", "WallX(0,0,0)"}));
}

// --- display ---

TEST_F(CubeManagerTest, PlayerNodesShowTheReachableSetAndHideTheRestKeepingTheirTapSwitch) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    manager.DisplayPlayerNodes(&world.At("Top(0,0,0)"));
    for (const Ref<NodeLink>& link : manager.NodeLinks()) {
        const Node& node = *link->GetNode();
        // Both tops are linked, so from Top(0,0,0) the reachable set is exactly the ground nodes,
        // and the surface can stand in for it here.
        const bool reachable = node.NodeSurface() == NodeSurface::GROUND;
        EXPECT_EQ(Shown(node), reachable) << link->Owner().Name();
        EXPECT_EQ(Active(node), reachable) << link->Owner().Name();
        // Set-up left every node untappable, so this shows that the display switches taps on for
        // the four hidden nodes as well as the two shown.
        EXPECT_TRUE(node.IsActivated()) << link->Owner().Name();
        EXPECT_TRUE(IsLive(node)) << link->Owner().Name();
    }
}

TEST_F(CubeManagerTest, HidingToInactiveAndEnablingAgainMovesEveryLiveNodeBetweenLayers) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    manager.DisplayAllNodes();
    EXPECT_EQ(ShownNames(manager), kRowOrder);

    // The first argument keeps the markers on screen, while the call still takes the nodes off the
    // live layer and switches their taps off. Marker, layer and tap switch are separate states,
    // and the steps below change them one group at a time.
    manager.HideAllActiveNodes(false, true, true);
    for (const Ref<NodeLink>& link : manager.NodeLinks()) {
        EXPECT_FALSE(IsLive(*link->GetNode()));
        EXPECT_FALSE(link->GetNode()->IsActivated());
        EXPECT_TRUE(Shown(*link->GetNode())) << "isDisableMesh false keeps the marker";
    }
    EXPECT_TRUE(manager.GetMostVisibleNodes().empty());

    manager.DisplayAllNodes();  // shows, but leaves the layers
    EXPECT_TRUE(manager.GetMostVisibleNodes().empty());

    // This is the call that brings back the layer. DisplayAllNodes above could not, so code that
    // moved nodes off the live layer has to enable them again before the visible-node query
    // returns them.
    manager.EnableAllActiveNodes();
    for (const Ref<NodeLink>& link : manager.NodeLinks()) {
        EXPECT_TRUE(IsLive(*link->GetNode()));
        EXPECT_TRUE(link->GetNode()->IsActivated());
        EXPECT_TRUE(Active(*link->GetNode()));
    }
    // With its default arguments the call does the opposite of the one above: the markers
    // disappear while all six nodes stay on the live layer.
    manager.HideAllActiveNodes();
    EXPECT_TRUE(ShownNames(manager).empty());
    EXPECT_EQ(manager.GetMostVisibleNodes().size(), kRowOrder.size());
}

TEST_F(CubeManagerTest, SameSurfaceDisplayIgnoresTheStepTests) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    Node& start = world.At("WallZ(1,0,0)");
    AddObstacle(start.GetTransform().Position());  // blocks every step from the start
    // A result of one is the start node itself: a blocked start still counts as reachable.
    EXPECT_EQ(manager.GetTraversableNodes(start).size(), 1u);
    // The display goes by surface alone, with the corner counted as a wall, so it shows all four
    // wall nodes even though the obstacle allows no step.
    manager.UpdateSameSurfaceNodes(&start);
    EXPECT_EQ(ShownNames(manager),
              (std::vector<std::string>{"WallX(0,0,0)", "WallZ(0,0,0)", "Corner(0,0,0)", "WallZ(1,0,0)"}));
    EXPECT_TRUE(Active(world.At("WallX(0,0,0)")));
    EXPECT_FALSE(Active(world.At("Top(0,0,0)")));
}

// --- swipe display ---

TEST_F(CubeManagerTest, ASwipeShowsEveryNodeAndItsReleaseKeepsOnlyTheReachableOnes) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    SelectOutside(&world.At("Top(0,0,0)"));
    // Starting from two visible markers makes the swipe's effect visible: entering raises the
    // count to six and releasing brings it back to two.
    manager.DisplayPlayerNodes(&world.At("Top(0,0,0)"));

    manager.OnSwipeEnter(Input());
    EXPECT_TRUE(manager.IsSwipeEnter());
    EXPECT_EQ(ShownNames(manager), kRowOrder);

    manager.OnSwipeRelease(Input());
    EXPECT_FALSE(manager.IsSwipeEnter());
    EXPECT_EQ(ShownNames(manager), (std::vector<std::string>{"Top(0,0,0)", "Top(1,0,0)"}));
    // A swipe release also switches off the taps of the nodes it hides. DisplayPlayerNodes and a
    // snap release leave them on, so the three ways of arriving at the same markers differ in what
    // can be tapped.
    EXPECT_FALSE(world.At("WallX(0,0,0)").IsActivated());
    EXPECT_TRUE(world.At("Top(1,0,0)").IsActivated());
}

TEST_F(CubeManagerTest, ReleaseHidesEveryMarkerWhenTheCharacterIsOnTheHiddenSideOrOnNoNode) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    SelectOutside(&world.At("Top(0,0,0)"));

    OutsideFace().SetActive(false);  // the outside world is nowhere shown
    // All markers are shown first, so the empty list afterwards is the work of the release and not
    // left over from set-up.
    manager.DisplayAllNodes();
    manager.OnSwipeRelease(Input());
    EXPECT_TRUE(ShownNames(manager).empty());
    for (const Ref<NodeLink>& link : manager.NodeLinks()) {
        EXPECT_FALSE(link->GetNode()->IsActivated());
    }

    // The face is shown again so that the second half fails to find a node for one reason alone,
    // the missing current node.
    OutsideFace().SetActive(true);
    SelectOutside(nullptr, &world.At("Top(0,0,0)"));  // the release looks at the current node only
    manager.DisplayAllNodes();
    manager.OnSwipeRelease(Input());
    EXPECT_TRUE(ShownNames(manager).empty());
}

TEST_F(CubeManagerTest, TheInsideManagerReleasesByTheInsideCharacter) {
    BuildOutside(Grid({{"#"}}));
    BuiltWorld& inside = BuildInside(Grid({{"##"}}));
    CubeManager& manager = StartWorld(inside);
    Node& floor = inside.At("Floor(0,0,0)");
    InsideTako().SetCurrentNode(&floor);
    InsideTako().GetTransform().SetPosition(floor.GetTransform().Position());
    // The outside character is left without a node. If the inside manager released by that
    // character it would hide every marker, and the two floor names below would be missing.
    OutsideTako().SetCurrentNode(nullptr);

    manager.DisplayAllNodes();
    manager.OnSwipeRelease(Input());
    EXPECT_EQ(ShownNames(manager), (std::vector<std::string>{"Floor(0,0,0)", "Floor(1,0,0)"}));
}

TEST_F(CubeManagerTest, ASwipeDuringTheSpringBackIsEnteredOnTheFirstStepAfterIt) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    TheSlider().SetRubberBandSnapBack(true);
    ASSERT_TRUE(TheSlider().IsRubberBandSnapBack());

    // Neither the entry nor the swiping call may take effect while the slider springs back, and
    // three frames are run to show that no fade was started in the background.
    manager.OnSwipeEnter(Input());
    manager.OnSwiping(Input());
    Frames(3);
    EXPECT_FALSE(manager.IsSwipeEnter());
    EXPECT_TRUE(ShownNames(manager).empty());
    ExpectAlpha(manager, 1.0f, "no fade while springing back");

    TheSlider().ResetRubberBand();
    // No second OnSwipeEnter comes: the refused entry is made up for by the next swiping call,
    // which must show the markers and start the fade as a normal entry would.
    manager.OnSwiping(Input());
    EXPECT_TRUE(manager.IsSwipeEnter());
    EXPECT_EQ(ShownNames(manager), kRowOrder);
    // A frame of 0.05 s is a quarter of the 0.2 s fade, so the alpha goes from 1 to 0.8.
    Frames(1, 0.05);
    ExpectAlpha(manager, Lerp(1.0f, 0.2f, 0.25f), "the late entry starts the fade");
}

TEST_F(CubeManagerTest, WithItsSwipeGateClosedTheManagerIgnoresSwipesButStillHidesOnRelease) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    SelectOutside(&world.At("Top(0,0,0)"));
    manager.SetCanSwipe(false);
    manager.OnSwipeEnter(Input());
    manager.OnSwiping(Input());
    EXPECT_FALSE(manager.IsSwipeEnter());
    EXPECT_TRUE(ShownNames(manager).empty());

    manager.SetCanSwipe(true);
    manager.OnSwipeEnter(Input());
    // The gate closes in the middle of a swipe that has already shown all six markers. The release
    // must still cut them to the reachable two, or the whole set would stay on screen.
    manager.SetCanSwipe(false);
    manager.OnSwipeRelease(Input());
    EXPECT_TRUE(manager.IsSwipeEnter()) << "the flag is cleared only while the gate is open";
    EXPECT_EQ(ShownNames(manager), (std::vector<std::string>{"Top(0,0,0)", "Top(1,0,0)"}));
}

TEST_F(CubeManagerTest, FadeInStepsOncePerFrameAtTheEndOfTheFrameAndFadeOutOncePerPhysicsStep) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    SelectOutside(&world.At("Top(0,0,0)"));
    SceneObject& probeObject = SceneObject::Create("Probe");
    AlphaProbe& probe = probeObject.AddComponent<AlphaProbe>();
    probe.target = manager.NodeMaterials().front();
    Frames(1);  // the probe starts
    // The entry from the probe's own first frame is dropped, so index 0 is the first frame of the
    // fade.
    probe.lateAlphas.clear();

    // Fade in over 0.2 s, one step per frame, resumed at the end of each frame.
    const double enterTime = Time::NowDouble();
    manager.OnSwipeEnter(Input());
    ExpectAlpha(manager, 1.0f, "first step at once");
    // Seven frames of 0.03 s make 0.21 s, just past the 0.2 s fade. Frame 1 is at 0.15 of it,
    // alpha 0.88; frame 6 is at 0.9, alpha 0.28; frame 7 is held at 0.2.
    const double dt = 0.03;
    std::vector<float> expected;
    for (int frame = 1; frame <= 7; ++frame) {
        Frames(1, dt);
        const double elapsed = Time::NowDouble() - enterTime;
        // Time past the end gives the final alpha itself, without extrapolating beyond 0.2.
        const float alpha = elapsed < 0.2 ? Lerp(1.0f, 0.2f, static_cast<float>(elapsed / 0.2)) : 0.2f;
        expected.push_back(alpha);
        ExpectAlpha(manager, alpha, "fade-in frame " + std::to_string(frame));
    }
    EXPECT_FLOAT_EQ(expected.back(), 0.2f);
    // During each frame's late update the marker still has the previous frame's value.
    ASSERT_EQ(probe.lateAlphas.size(), 7u);
    EXPECT_FLOAT_EQ(probe.lateAlphas[0], 1.0f);
    for (std::size_t i = 1; i < 7; ++i) {
        EXPECT_NEAR(probe.lateAlphas[i], expected[i - 1], 1e-5f) << "late update of frame " << i + 1;
    }
    for (const Ref<OneMaterialMan>& material : manager.NodeMaterials()) {
        EXPECT_FLOAT_EQ(material->colors[0].r, 0.3f) << "only the alpha fades";
    }

    // Fade out over 0.2 s, one step per physics step (0.02 s), starting between two steps.
    const double releaseTime = Time::NowDouble();
    manager.OnSwipeRelease(Input());
    ExpectAlpha(manager, 0.2f, "first step at once");
    // Cleared at the release, so an entry can only be a physics step that came after it.
    probe.stepTimes.clear();
    Frames(1, 0.005);  // no physics step in this frame
    ASSERT_TRUE(probe.stepTimes.empty());
    ExpectAlpha(manager, 0.2f, "a frame without a physics step leaves the fade");
    // Six frames of 0.05 s run for 0.3 s, so the loop covers the whole fade and some frames after
    // its end.
    for (int frame = 1; frame <= 6; ++frame) {
        Frames(1, 0.05);
        ASSERT_FALSE(probe.stepTimes.empty());
        // Elapsed time is taken from the last physics step, not from the end of the frame. A 0.05
        // s frame holds several 0.02 s steps, and the alpha left by the last of them is the one
        // seen here.
        const double elapsed = probe.stepTimes.back() - releaseTime;
        const float alpha = elapsed < 0.2 ? Lerp(0.2f, 1.0f, static_cast<float>(elapsed / 0.2)) : 1.0f;
        ExpectAlpha(manager, alpha, "fade-out frame " + std::to_string(frame));
    }
    ExpectAlpha(manager, 1.0f, "fade-out ends opaque");
}

// --- snaps ---

TEST_F(CubeManagerTest, SnapReleaseShowsTheSelectedCharactersReachableNodesInItsWorldOnly) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);

    SelectOutside(nullptr, &world.At("Top(0,0,0)"));  // no current node: the previous one counts
    // Entering and moving through a snap must leave the markers alone; they come with the release.
    manager.OnSnapEnter(Mechanic());
    manager.OnSnapping(Mechanic());
    EXPECT_TRUE(ShownNames(manager).empty());
    manager.OnSnapRelease(Mechanic());
    EXPECT_EQ(ShownNames(manager), (std::vector<std::string>{"Top(0,0,0)", "Top(1,0,0)"}));
    // WallX is hidden but can still be tapped, unlike after a swipe release.
    EXPECT_TRUE(world.At("WallX(0,0,0)").IsActivated());

    // The markers are hidden first so that a display made for the wrong world's character would
    // show up below.
    manager.HideAllActiveNodes();
    Mechanic().SetCurrentSelected(&InsideTako().Owner());
    manager.OnSnapRelease(Mechanic());
    EXPECT_TRUE(ShownNames(manager).empty());
}

// --- cube moves ---

TEST_F(CubeManagerTest, AMovingCubeStepsOncePerFrameAndEndsExactlyOnItsTarget) {
    BuiltWorld& world = BuildOutside(Grid({{"#.#"}}));
    CubeManager& manager = StartWorld(world);
    Cube& cube = world.CubeAt(1);
    // Move() takes an index into MovableCubes, not into the world's cubes, so index 0 here is the
    // world's cube 1.
    manager.MovableCubes().emplace_back(&cube);
    manager.SetCubesMovedCount(1);
    const Vec3 end = OutsideCell(2, 1, 0);
    const float speed = 4.0f;
    // Worked out before the call because Move() takes its first step at once, using the current
    // frame's delta, and so changes the position this reads.
    Vec3 expected = Lerp(cube.GetTransform().Position(), end, Time::Delta() * speed);
    manager.Move(0, end, speed);
    EXPECT_TRUE(ApproxEqual(cube.GetTransform().Position(), expected));

    int frames = 0;
    // At speed 4 and 0.02 s a frame, each step covers 8% of the distance that is left. The
    // remainder shrinks but never reaches zero that way, so the move needs an arrival distance at
    // which it ends.
    while (Distance(expected, end) > CubeManager::MoveArrivalDistance) {
        Frames(1);
        ++frames;
        expected = Distance(expected, end) > CubeManager::MoveArrivalDistance
                       ? Lerp(expected, end, 0.02f * speed)
                       : end;
        ASSERT_LT(frames, 200);
        if (expected == end) {
            break;
        }
        EXPECT_LT(Distance(cube.GetTransform().Position(), expected), 1e-3f) << "frame " << frames;
        // A cube still on its way must not be counted as completed, because the group finishes
        // when that count reaches the number announced.
        EXPECT_EQ(manager.CubesCompletedCount(), 0);
    }
    // Once within the arrival distance the cube is set onto the target by one more frame. The
    // comparisons below can therefore be exact, with no tolerance.
    Frames(1);
    EXPECT_EQ(cube.GetTransform().Position(), end);
    EXPECT_EQ(cube.CurrentPosition(), end);
    EXPECT_EQ(manager.CubesMovedCount(), 0) << "the group is done";
}

TEST_F(CubeManagerTest, ACubeWithinATenthOfItsTargetIsPlacedOnItAfterOneFrame) {
    BuiltWorld& world = Row();
    CubeManager& manager = StartWorld(world);
    Cube& cube = world.CubeAt(1);
    manager.MovableCubes().emplace_back(&cube);
    // An offset of 0.09 is already inside the arrival distance, so the step made by Move() itself
    // leaves the cube short and the next frame places it.
    const Vec3 end = cube.GetTransform().Position() + Vec3{0.0f, 0.0f, 0.09f};
    manager.Move(0, end, 1.0f);
    EXPECT_NE(cube.GetTransform().Position(), end);
    Frames(1);
    EXPECT_EQ(cube.GetTransform().Position(), end);
}

TEST_F(CubeManagerTest, AGroupOfTwoMovesRelinksOnceAfterTheSecondCubeArrives) {
    BuiltWorld& world = BuildOutside(Grid({{"#.#.#"}}));
    CubeManager& manager = StartWorld(world);
    SelectOutside(&world.At("Top(0,0,0)"));
    manager.DisplayPlayerNodes(&world.At("Top(0,0,0)"));
    // The cubes stand in cells 0, 2 and 4 with gaps between them, so at first the character
    // reaches nothing but its own node.
    ASSERT_EQ(ShownNames(manager), (std::vector<std::string>{"Top(0,0,0)"}));
    Cube& near = world.CubeAt(1);
    Cube& far = world.CubeAt(2);
    manager.MovableCubes() = {Ref<Cube>(&near), Ref<Cube>(&far)};
    // The test locks both swipe switches before the moves, as the check is that the end of the
    // group opens them again and the first arrival does not.
    TheSlider().SetCanSwipe(false);
    Mechanic().SetTakoSwippable(false);
    NodeEffectorSO& other = Effector("Other");
    world.At("WallZ(0,0,0)").SetEffectorSO(&other);
    world.At("WallZ(4,0,0)").SetEffectorSO(&other);
    // Both WallZ nodes carry the other effector, but this one is marked as set by hand. That flag
    // alone decides which of the two is reset after the relinking.
    world.At("WallZ(4,0,0)").SetIsEffectorManuallyModified(true);

    // The size of the group is announced before the moves start, because each arrival is counted
    // against it.
    manager.SetCubesMovedCount(2);
    // Both cubes travel one cell. At 0.02 s a frame this one covers 20% of the rest per step and
    // the other 10%, so there is a stretch in which one has arrived and the other has not.
    manager.Move(0, OutsideCell(1, 0, 0), 10.0f);  // arrives first
    manager.Move(1, OutsideCell(3, 0, 0), 5.0f);
    int frames = 0;
    // Waiting for an exact position works because arrival assigns the target itself. The limit of
    // 500 frames is shared with the second loop and stops a move that never ends.
    while (near.GetTransform().Position() != OutsideCell(1, 0, 0) && frames < 500) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(near.GetTransform().Position(), OutsideCell(1, 0, 0));
    EXPECT_EQ(manager.CubesCompletedCount(), 1);
    EXPECT_FALSE(TheSlider().CanSwipe());
    EXPECT_FALSE(Mechanic().IsTakoSwippable());
    EXPECT_EQ(LinkNames(world.At("Top(0,0,0)")), std::vector<std::string>{}) << "not relinked yet";
    EXPECT_EQ(world.At("WallZ(0,0,0)").EffectorSO(), &other);
    // The moved cube's walk-side pieces are cast again on arrival: its -x piece now meets the neighbour's.
    SceneObject* sideX = near.Walls().front().Get();
    // The name is checked before the tag so that a changed order of the wall pieces fails here and
    // not as a puzzling tag.
    ASSERT_EQ(sideX->Name(), "SideWallX");
    EXPECT_EQ(sideX->Tag(), "Untagged");

    while (far.GetTransform().Position() != OutsideCell(3, 0, 0) && frames < 500) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(far.GetTransform().Position(), OutsideCell(3, 0, 0));
    // Both counters are back at zero, so the next group starts from a clean count.
    EXPECT_EQ(manager.CubesCompletedCount(), 0);
    EXPECT_EQ(manager.CubesMovedCount(), 0);
    EXPECT_TRUE(TheSlider().CanSwipe());
    EXPECT_TRUE(Mechanic().IsTakoSwippable());
    // Nodes keep the names of the cells they were built in: Top(2,0,0) now lies in cell 1, next to
    // the character. Top(4,0,0) moved to cell 3 and is still cut off by the gap in cell 2, so it
    // is neither linked here nor shown.
    EXPECT_EQ(LinkNames(world.At("Top(0,0,0)")), (std::vector<std::string>{"Top(2,0,0)"}));
    EXPECT_EQ(ShownNames(manager), (std::vector<std::string>{"Top(0,0,0)", "Top(2,0,0)"}));
    // Side-face nodes get the level's default effector again, unless a level element placed theirs.
    EXPECT_EQ(world.At("WallZ(0,0,0)").EffectorSO(), &EmptyEffector());
    EXPECT_EQ(world.At("WallZ(4,0,0)").EffectorSO(), &other);
}

TEST_F(CubeManagerTest, AGroupMissingAMoveNeverRelinks) {
    BuiltWorld& world = BuildOutside(Grid({{"#.#"}}));
    CubeManager& manager = StartWorld(world);
    manager.MovableCubes().emplace_back(&world.CubeAt(1));
    TheSlider().SetCanSwipe(false);
    // Two moves are announced and one is made, so the completed count stops at 1 of 2. The swipe
    // lock and the old links then stay as they are, which is why a caller must announce exactly as
    // many moves as it starts.
    manager.SetCubesMovedCount(2);
    manager.Move(0, OutsideCell(1, 0, 0), 50.0f);
    Frames(60);
    EXPECT_EQ(world.CubeAt(1).GetTransform().Position(), OutsideCell(1, 0, 0));
    EXPECT_EQ(manager.CubesCompletedCount(), 1);
    EXPECT_FALSE(TheSlider().CanSwipe());
    EXPECT_TRUE(LinkNames(world.At("Top(0,0,0)")).empty());

    LogCapture capture;
    // MovableCubes holds one entry, so 3 lies past its end and -1 before its start. Each call must
    // log one entry and move nothing.
    manager.Move(3, OutsideCell(0, 0, 0), 1.0f);
    manager.Move(-1, OutsideCell(0, 0, 0), 1.0f);
    EXPECT_EQ(capture.GameEntries().size(), 2u) << "a bad index is reported, not followed";
}

TEST_F(CubeManagerTest, ANodeUncoveredByAMoveStaysInactive) {
    BuiltWorld& world = CoveredPair();
    CubeManager& manager = StartWorld(world);
    Node& top = world.At("Top(0,1,0)");
    SelectOutside(&top);
    manager.MovableCubes().emplace_back(&world.CubeAt(1));
    // The order of the world's cubes is confirmed here, since moving the far cube instead would
    // leave the test passing through the wrong situation.
    ASSERT_EQ(world.CubeAt(1).Owner().Name(), "Cube(0,1,0)");
    manager.SetCubesMovedCount(1);
    // Two cells along -x clear the line of sight to the far cube. With 0.02 s frames, speed 50
    // covers the whole distance in a step, so 60 frames are ample.
    manager.Move(0, OutsideCell(-2, 1, 0), 50.0f);
    Frames(60);
    ASSERT_EQ(world.CubeAt(1).GetTransform().Position(), OutsideCell(-2, 1, 0));
    ASSERT_EQ(manager.CubesMovedCount(), 0);

    // The display ops after the move ran for the selected character...
    EXPECT_TRUE(Shown(top));
    EXPECT_TRUE(IsLive(top));
    // ...but the set of live nodes is not recomputed: the far cube's nodes stay switched off.
    for (const char* uncovered : {"Top(1,0,1)", "WallX(1,0,1)", "WallZ(1,0,1)", "Corner(1,0,1)"}) {
        EXPECT_FALSE(IsLive(world.At(uncovered))) << uncovered;
        EXPECT_FALSE(Shown(world.At(uncovered))) << uncovered;
        EXPECT_TRUE(LinkNames(world.At(uncovered)).empty()) << uncovered;
    }
}

TEST_F(CubeManagerTest, ALiveNodeCoveredByAMoveIsSwitchedOffUntilADisplayOperationBringsItBack) {
    // The cube (0,1,0) moves to (1,1,0), in front of the cube (2,0,1).
    BuiltWorld& world = BuildOutside(Grid({{"..", "..#"}, {"#"}}));
    CubeManager& manager = StartWorld(world);
    // Neither cube covers the other at the start, so both contribute all four of their nodes to
    // the live set.
    ASSERT_EQ(manager.NodeLinks().size(), 8u);
    Mechanic().SetCurrentSelected(&InsideTako().Owner());  // the other world's character: no display after
    manager.MovableCubes().emplace_back(&world.CubeAt(1));
    ASSERT_EQ(world.CubeAt(1).Owner().Name(), "Cube(0,1,0)");
    manager.SetCubesMovedCount(1);
    manager.Move(0, OutsideCell(1, 1, 0), 50.0f);
    Frames(60);
    ASSERT_EQ(manager.CubesMovedCount(), 0);

    const char* covered[] = {"Top(2,0,1)", "WallX(2,0,1)", "WallZ(2,0,1)", "Corner(2,0,1)"};
    for (const char* name : covered) {
        // The covered nodes leave the live layer because of the relinking after the move, not
        // because of a display call, as the selected character belongs to the other world.
        EXPECT_FALSE(IsLive(world.At(name))) << name;
    }
    EXPECT_TRUE(IsLive(world.At("Top(0,1,0)")));
    EXPECT_EQ(manager.NodeLinks().size(), 8u) << "the live-node set itself is kept";

    // The call works through the kept set of eight and does not look at the lines of sight, so the
    // four nodes come back to the live layer although the moved cube still stands in front of
    // them.
    manager.EnableAllActiveNodes();
    for (const char* name : covered) {
        EXPECT_TRUE(IsLive(world.At(name))) << name;
    }
}

}  // namespace
}  // namespace tako::test
