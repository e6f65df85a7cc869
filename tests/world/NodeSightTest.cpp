#include <gtest/gtest.h>

#include "platform/core/LayerMask.h"
#include "tests/world/WorldFixture.h"

namespace tako::test {
namespace {

using NodeSight = WorldFixture;

// Two cells stacked along the view: the upper-left cell's top lies in front of the lower-right cell's top.
WorldGrid TwoOnOneSightLine() { return Grid({{"..", ".#"}, {"#.", ".."}}); }

TEST_F(NodeSight, OutsideKeepsTheNearestNodeOfEachLineOfSight) {
    BuiltWorld& world = BuildOutside(TwoOnOneSightLine());
    Node& front = world.At("Top(0,1,0)");
    Node& back = world.At("Top(1,0,1)");
    // Asked from the back node's own position, the query must return the other node. The checks
    // below mean nothing unless the two share a line, hence the assert.
    ASSERT_EQ(Node::GetFrontNode(MainCamera(), back.GetTransform().Position(), false), &front.Owner());
    // The sorted list runs from the camera outward and includes the node at the queried position
    // itself.
    EXPECT_EQ(Names(Node::GetFrontSortedNodes(MainCamera(), back.GetTransform().Position(), false)),
              (std::vector<std::string>{"Top(0,1,0)", "Top(1,0,1)"}));
    EXPECT_EQ(Node::GetBackNode(MainCamera(), front.GetTransform().Position(), false), &back.Owner());

    const std::vector<Ref<NodeLink>> live = SetUpLiveNodes(world);
    const std::vector<std::string> names = Names(live);
    EXPECT_NE(std::find(names.begin(), names.end(), "Top(0,1,0)"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Top(1,0,1)"), names.end());
    EXPECT_TRUE(IsLive(front));
    EXPECT_FALSE(IsLive(back));
    EXPECT_FALSE(back.IsActivated());
}

TEST_F(NodeSight, InsideKeepsTheFarthestNodeOfEachLineOfSight) {
    BuildOutside(Grid({{"#"}}));
    BuiltWorld& world = BuildInside(TwoOnOneSightLine());
    Node& near = world.At("Floor(0,1,0)");
    Node& far = world.At("Floor(1,0,1)");
    EXPECT_EQ(Node::GetBackNode(MainCamera(), near.GetTransform().Position(), false), &far.Owner());

    SetUpLiveNodes(world);
    EXPECT_TRUE(IsLive(far));
    EXPECT_FALSE(IsLive(near));
}

// An outside top and an inside floor on one screen line: each is the live node of its own world.
TEST_F(NodeSight, CoveredNodesAreSwitchedOffOnlyWithinTheirWorld) {
    BuiltWorld& outside = BuildOutside(Grid({{"#"}}));
    BuiltWorld& inside = BuildInside(Grid({{"."}, {"#"}}));
    Node& top = outside.At("Top(0,0,0)");
    Node& floor = inside.At("Floor(0,1,0)");
    // The outside top is nearest and the inside floor farthest, so each wins by its own world's
    // rule. Were the worlds mixed, one set-up would switch off the other's node.
    ASSERT_EQ(Names(Node::GetFrontSortedNodes(MainCamera(), top.GetTransform().Position(), false)).front(),
              "Top(0,0,0)");
    EXPECT_EQ(Node::GetBackNode(MainCamera(), floor.GetTransform().Position(), false), &floor.Owner());

    SetUpLiveNodes(outside);
    SetUpLiveNodes(inside);
    EXPECT_TRUE(IsLive(top));
    EXPECT_TRUE(IsLive(floor));
}

TEST_F(NodeSight, AnInactiveNodeSwitchesItselfOffAndNotTheNodesBehindIt) {
    BuiltWorld& world = BuildOutside(TwoOnOneSightLine());
    Node& front = world.At("Top(0,1,0)");
    Node& back = world.At("Top(1,0,1)");
    // Both nodes are switched on by hand, so a change seen afterwards comes from the single check
    // on the front node.
    front.EnableNode(false, true, true);
    back.EnableNode(false, true, true);
    front.Owner().SetActive(false);

    front.CheckNodeTappability(MainCamera());
    EXPECT_FALSE(IsLive(front));
    EXPECT_FALSE(front.IsActivated());
    EXPECT_TRUE(IsLive(back));
    EXPECT_TRUE(back.IsActivated());
}

TEST_F(NodeSight, PlayerNodesAreSkippedOnlyWhenAsked) {
    BuiltWorld& world = BuildOutside(TwoOnOneSightLine());
    world.At("Top(0,1,0)").Owner().SetTag("PlayerNode");
    const Vec3 p = world.At("Top(1,0,1)").GetTransform().Position();
    EXPECT_EQ(Names(Node::GetFrontSortedNodes(MainCamera(), p, true)), (std::vector<std::string>{"Top(1,0,1)"}));
    EXPECT_EQ(Names(Node::GetBackSortedNodes(MainCamera(), p, false)),
              (std::vector<std::string>{"Top(1,0,1)", "Top(0,1,0)"}));
    // Raised by 50 units, the point is off the line of both tops, and a query that meets no node
    // gives null.
    EXPECT_EQ(Node::GetFrontNode(MainCamera(), p + Vec3{0.0f, 50.0f, 0.0f}, false), nullptr);
}

// Where the worlds meet on screen each world's visible node is its own; a world with no node on the line has
// none there, whatever the other world has on it. The points lie in the asked world's depth band, where the
// characters stand: an inside point is an outside one moved by the map offset.
TEST_F(NodeSight, TheVisibleNodeOfAWorldIsNeverTheOtherWorlds) {
    BuiltWorld& outside = BuildOutside(Grid({{"#"}}));
    BuiltWorld& inside = BuildInside(Grid({{".."}, {"##"}}));
    const Node& top = outside.At("Top(0,0,0)");
    const Node& meeting = inside.At("Floor(0,1,0)");
    const Node& alone = inside.At("Floor(1,1,0)");
    const Vec3 toInside = GameLevelManager::MapOffset;
    struct Case {
        const char* what;
        Vec3 point;
        PlayerSelection world;
        const Node* expected;
    };
    const Case cases[] = {
        {"outside at the top", top.GetTransform().Position(), PlayerSelection::OUTSIDE_PLUM, &top},
        {"inside where the top meets a floor", top.GetTransform().Position() + toInside, PlayerSelection::INSIDE_PLUM,
         &meeting},
        {"outside where a floor meets the top", meeting.GetTransform().Position() - toInside,
         PlayerSelection::OUTSIDE_PLUM, &top},
        {"outside over the floor with no block", alone.GetTransform().Position() - toInside,
         PlayerSelection::OUTSIDE_PLUM, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(Node::GetFrontSortedNodes(MainCamera(), c.point, false).empty()) << c.what;
        SceneObject* found = Node::GetVisibleNodeOfWorld(MainCamera(), c.point, c.world);
        EXPECT_EQ(found, c.expected != nullptr ? &c.expected->Owner() : nullptr) << c.what;
    }
    // The other world's node is on that last line: the plain front node finds it.
    EXPECT_EQ(Node::GetFrontNode(MainCamera(), alone.GetTransform().Position() - toInside, false), &alone.Owner());
}
}  // namespace
}  // namespace tako::test
