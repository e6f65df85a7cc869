/*
 * Checks which nodes a node links to when rays are cast from its marker children. Each test builds
 * a row of cubes along x, lets SetUpLiveNodes prepare the nodes, and compares the links by name,
 * in order and with duplicates. Some tests then change a surface, a marker or a node's state and
 * call LinkNodes again to see the new result.
 */
#include <gtest/gtest.h>

#include "platform/core/LayerMask.h"
#include "tests/world/WorldFixture.h"

namespace tako::test {
namespace {

using NodeLinks = WorldFixture;

using Names_ = std::vector<std::string>;

TEST_F(NodeLinks, RaysLinkTheNodesTheyPassInMarkerOrder) {
    BuiltWorld& world = BuildOutside(Grid({{"##"}}));
    SetUpLiveNodes(world);
    EXPECT_EQ(LinkNames(world.At("Top(0,0,0)")), (Names_{"Top(1,0,0)"}));
    EXPECT_EQ(LinkNames(world.At("Top(1,0,0)")), (Names_{"Top(0,0,0)"}));
    // The order is part of the contract: a corner lists its z wall before its x wall, following
    // its markers.
    EXPECT_EQ(LinkNames(world.At("Corner(0,0,0)")), (Names_{"WallZ(0,0,0)", "WallX(0,0,0)"}));
    EXPECT_EQ(LinkNames(world.At("WallZ(0,0,0)")), (Names_{"WallZ(1,0,0)", "Corner(0,0,0)"}));
    EXPECT_EQ(LinkNames(world.At("WallX(0,0,0)")), (Names_{"Corner(0,0,0)"}));
}

// Two tops whose surfaces are set per case; the first one's +x ray passes the second.
TEST_F(NodeLinks, SurfaceCompatibility) {
    BuiltWorld& world = BuildOutside(Grid({{"##"}}));
    SetUpLiveNodes(world);
    Node& a = world.At("Top(0,0,0)");
    Node& b = world.At("Top(1,0,0)");
    using S = NodeSurface;
    struct Case {
        S s;
        S t;
        bool linked;
    };
    // Flat surfaces link only to their own kind, a corner also links to both walls but not to the
    // ground, and an overlap links to nothing, not even another overlap.
    const Case cases[] = {
        {S::GROUND, S::GROUND, true},  {S::GROUND, S::WALLX, false},  {S::WALLX, S::GROUND, false},
        {S::WALLX, S::WALLX, true},    {S::WALLX, S::WALLZ, false},   {S::CORNER, S::WALLX, true},
        {S::CORNER, S::WALLZ, true},   {S::WALLZ, S::CORNER, true},   {S::CORNER, S::CORNER, true},
        {S::CORNER, S::GROUND, false}, {S::OVERLAP, S::OVERLAP, false}, {S::GROUND, S::OVERLAP, false},
        {S::FRIEND, S::FRIEND, true},  {S::FRIEND, S::GROUND, false},
    };
    for (const Case& c : cases) {
        a.SetNodeSurface(c.s);
        b.SetNodeSurface(c.t);
        // Linking replaces the earlier result: the count drops from 1 to 0 between the first two
        // cases instead of adding up.
        a.GetNodeLink()->LinkNodes();
        EXPECT_EQ(a.GetNodeLink()->LinkedNodes().size(), c.linked ? 1u : 0u)
            << static_cast<int>(c.s) << " -> " << static_cast<int>(c.t);
    }
}

TEST_F(NodeLinks, CoveredNodesAreNeverLinkedAndTwoRaysGiveTwoLinks) {
    BuiltWorld& world = BuildOutside(Grid({{"###"}}));
    SetUpLiveNodes(world);
    Node& middle = world.At("Top(1,0,0)");
    Node& left = world.At("Top(0,0,0)");

    // A second marker of the left node behind the middle one: one more ray that hits it.
    SceneObject& extra = SceneObject::Create("Extra", &left.Owner());
    extra.SetTag("NodelinkRaycast");
    extra.GetTransform().SetLocalPosition({12.0f, 0.0f, 0.0f});
    // Markers are gathered here, so the new one gives no ray until this runs again; LinkNodes then
    // uses the gathered rays.
    left.GetNodeLink()->AwakeInitialize();
    left.GetNodeLink()->LinkNodes();
    EXPECT_EQ(LinkNames(left), (Names_{"Top(1,0,0)", "Top(1,0,0)"}));

    // Once covered, the middle node is dropped by both neighbours, and they do not link to each
    // other across it.
    middle.DisableNode(true, true, true);
    left.GetNodeLink()->LinkNodes();
    EXPECT_TRUE(LinkNames(left).empty());
    world.At("Top(2,0,0)").GetNodeLink()->LinkNodes();
    EXPECT_EQ(LinkNames(world.At("Top(2,0,0)")), Names_{});
}

TEST_F(NodeLinks, InactiveMarkersGiveNoRay) {
    BuiltWorld& world = BuildOutside(Grid({{"##"}}));
    Node& a = world.At("Top(0,0,0)");
    // Must come before SetUpLiveNodes, which gathers the rays. This marker's ray was the one that
    // reached Top(1,0,0), so no link is left.
    a.Owner().Child(0).SetActive(false);  // the +x marker
    SetUpLiveNodes(world);
    EXPECT_EQ(a.GetNodeLink()->NodeRays().size(), 3u);
    EXPECT_TRUE(LinkNames(a).empty());
}

}  // namespace
}  // namespace tako::test
