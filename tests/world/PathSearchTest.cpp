#include <gtest/gtest.h>

#include <climits>

#include "platform/core/LayerMask.h"
#include "platform/io/Log.h"
#include "tests/world/WorldFixture.h"
#include "world/NodeLinkGraph.h"

namespace tako::test {
namespace {

using Names_ = std::vector<std::string>;

class PathSearch : public WorldFixture {
protected:
    // Each string is a row along z and each character a cell along x. Live nodes are set up before
    // returning, because the walk does not enter nodes that are switched off.
    BuiltWorld& Flat(std::vector<std::string> rows) {
        BuiltWorld& world = BuildOutside(Grid({std::move(rows)}));
        SetUpLiveNodes(world);
        return world;
    }
    // The start link is put in by hand and the walk appends what it enters, so the start comes
    // first even if nothing else is reachable. The marks are cleared so that a following path
    // search begins unmarked.
    std::vector<Ref<NodeLink>> Reachable(Node& start, bool ignoreObstacles = false) {
        std::vector<Ref<NodeLink>> links{start.GetNodeLink()};
        NodeLinkGraph::DFS(*start.GetNodeLink(), links, ignoreObstacles);
        NodeLinkGraph::ResetTravelledNodes(links);
        return links;
    }
    // The character's path question: the reachable set, then the search over it.
    Names_ Path(Node& from, Node& to) {
        const std::vector<Ref<NodeLink>> set = Reachable(from);
        // The target is passed before the source. The reset after it lets a test ask for several
        // paths in the same world.
        NodePathStack stack = NodeLinkGraph::Dijkstra(set, to.Owner(), from.Owner());
        NodeLinkGraph::ResetTravelledNodes(set);
        return Unstack(stack);
    }
    // Works on a copy, so the caller's stack stays whole. The start lies on top, which makes the
    // names come out in walking order.
    static Names_ Unstack(NodePathStack stack) {
        Names_ names;
        while (!stack.empty()) {
            names.push_back(stack.top() ? stack.top()->Name() : "<gone>");
            stack.pop();
        }
        return names;
    }
    static int WarningCount(const LogCapture& log, const std::string& text) {
        int count = 0;
        for (const LogEntry& e : log.Entries()) {
            count += e.level == LogLevel::Warning && e.text == text ? 1 : 0;
        }
        return count;
    }
};

// WarningCount compares whole texts, so this must match the logged message letter for letter.
const char* const kNotQueued = "Exception caught: Nodelink not in priortiy queue";

TEST_F(PathSearch, ReachableSetIsDepthFirstPreOrderInLinkOrder) {
    BuiltWorld& world = Flat({"###", "###", "###"});
    // The order shows how links are tried: +x first, then -x, then +z. The walk runs out to
    // (2,0,0), steps to the second row, comes back along it to (0,0,1) and snakes into the third.
    EXPECT_EQ(Names(Reachable(world.At("Top(0,0,0)"))),
              (Names_{"Top(0,0,0)", "Top(1,0,0)", "Top(2,0,0)", "Top(2,0,1)", "Top(1,0,1)", "Top(0,0,1)",
                      "Top(0,0,2)", "Top(1,0,2)", "Top(2,0,2)"}));
}

TEST_F(PathSearch, EqualCostsFollowTheQueuesFirstInOrder) {
    BuiltWorld& world = Flat({"###", "###", "###"});
    // Via (1,0,0) or via (0,0,1) cost the same; (1,0,0) was queued first.
    EXPECT_EQ(Path(world.At("Top(0,0,0)"), world.At("Top(1,0,1)")), (Names_{"Top(0,0,0)", "Top(1,0,0)", "Top(1,0,1)"}));
    // Now the way over (1,0,0) costs 5 and the way over (0,0,1) still costs 0, so cost outweighs
    // queue order.
    world.At("Top(1,0,0)").SetEffectorSO(&Effector("Dear", 5));
    EXPECT_EQ(Path(world.At("Top(0,0,0)"), world.At("Top(1,0,1)")), (Names_{"Top(0,0,0)", "Top(0,0,1)", "Top(1,0,1)"}));
}

TEST_F(PathSearch, PathToItselfAndSurfacesThatDoNotJoin) {
    BuiltWorld& world = Flat({"##"});
    Node& top = world.At("Top(0,0,0)");
    EXPECT_EQ(Path(top, top), (Names_{"Top(0,0,0)"}));
    // The set is put together by hand so that both surfaces are in it. With no step joining the
    // top to the wall, the result is an empty stack.
    std::vector<Ref<NodeLink>> set{top.GetNodeLink(), world.At("WallX(0,0,0)").GetNodeLink()};
    EXPECT_TRUE(NodeLinkGraph::Dijkstra(set, world.At("WallX(0,0,0)").Owner(), top.Owner()).empty());
}

// Top row (0,0,0) (1,0,0) (2,0,0) with an obstacle between the last two; the way round the second row is valid.
TEST_F(PathSearch, ACheapestPathWithAnInvalidStepIsThrownAwayWhole) {
    BuiltWorld& world = Flat({"###", "###"});
    AddObstacle(OutsideCell(1, 0, 0) + Vec3{5.0f, 5.0f, 0.0f});
    Node& start = world.At("Top(0,0,0)");
    Node& goal = world.At("Top(2,0,0)");
    ASSERT_FALSE(NodeLinkGraph::IsValidPath(world.At("Top(1,0,0)").Owner(), goal.Owner()));
    // The invalid step is penalised and not forbidden: on a goal of priority 0 it costs 10, so it
    // can still win against a dearer way round.
    EXPECT_EQ(NodeLinkGraph::ModifyPriorityCost(world.At("Top(1,0,0)").Owner(), goal.Owner()), 10);

    // With every priority 0 the way round costs 0 and is walked.
    EXPECT_EQ(Path(start, goal), (Names_{"Top(0,0,0)", "Top(1,0,0)", "Top(1,0,1)", "Top(2,0,1)", "Top(2,0,0)"}));

    // Made dear (40), the way round loses to the invalid step (10): no path at all.
    NodeEffectorSO& dear = Effector("Dear", 20);
    world.At("Top(1,0,1)").SetEffectorSO(&dear);
    world.At("Top(2,0,1)").SetEffectorSO(&dear);
    EXPECT_TRUE(Path(start, goal).empty());
}

TEST_F(PathSearch, AnObstacleAtTheStartBlocksEveryStep) {
    BuiltWorld& world = Flat({"###"});
    Node& start = world.At("Top(1,0,0)");
    // A small obstacle close to the middle node's centre counts against leaving that node, not
    // against entering it: from (0,0,0) the walk still takes in (1,0,0) but gets no further.
    AddObstacle(start.GetTransform().Position() + Vec3{0.0f, 0.0f, 0.8f}, 0.1f);
    EXPECT_EQ(Names(Reachable(start)), (Names_{"Top(1,0,0)"}));
    EXPECT_EQ(Names(Reachable(start, true)), (Names_{"Top(1,0,0)", "Top(2,0,0)", "Top(0,0,0)"}));
    EXPECT_EQ(Names(Reachable(world.At("Top(0,0,0)"))), (Names_{"Top(0,0,0)", "Top(1,0,0)"}));
}

TEST_F(PathSearch, AStepAcrossTheSeamBetweenTheViewsGivesNoPath) {
    BuiltWorld& world = Flat({"##"});
    AddSeam(OutsideCell(0, 0, 0) + Vec3{5.0f, 5.0f, 0.0f}, {0.2f, 4.0f, 4.0f});
    Node& a = world.At("Top(0,0,0)");
    Node& b = world.At("Top(1,0,0)");
    // The walk crosses the seam, so reachability alone does not promise a path. Only the path
    // search turns the transit step down, in both directions.
    EXPECT_EQ(Names(Reachable(a)), (Names_{"Top(0,0,0)", "Top(1,0,0)"}));
    EXPECT_TRUE(NodeLinkGraph::IsTransit(a.Owner(), b.Owner()));
    EXPECT_TRUE(Path(a, b).empty());
    EXPECT_TRUE(Path(b, a).empty());
}

TEST_F(PathSearch, NodesOnTheHiddenSideAreNotEntered) {
    BuiltWorld& world = Flat({"##"});
    Node& a = world.At("Top(0,0,0)");
    Node& b = world.At("Top(1,0,0)");
    OutsideFace().SetActive(false);
    // The slider face is 6 units wide and centred on a, so it shows a but does not reach b.
    AddSliderFace(PlayerSelection::OUTSIDE_PLUM, a.GetTransform().Position(), {6.0f, 6.0f, 1.0f});
    EXPECT_TRUE(NodeLinkGraph::IsVisible(a.Owner()));
    EXPECT_FALSE(NodeLinkGraph::IsVisible(b.Owner()));
    EXPECT_EQ(Names(Reachable(a)), (Names_{"Top(0,0,0)"}));
    // The start is not tested for visibility: hidden b is still listed, and a is entered from it.
    EXPECT_EQ(Names(Reachable(b)), (Names_{"Top(1,0,0)", "Top(0,0,0)"}));
    // An inside face does not show outside nodes.
    OutsideFace().SetActive(true);
    EXPECT_TRUE(NodeLinkGraph::IsVisible(b.Owner()));
    OutsideFace().SetActive(false);
    InsideFace().SetActive(true);
    EXPECT_FALSE(NodeLinkGraph::IsNextNodeWithinCamera(b.Owner()));
}

TEST_F(PathSearch, CoveredNodesAreNotEntered) {
    BuiltWorld& world = Flat({"###"});
    world.At("Top(1,0,0)").DisableNode(true, true, true);
    // The far node is missing too, since the only way to it leads over the covered one.
    EXPECT_EQ(Names(Reachable(world.At("Top(0,0,0)"))), (Names_{"Top(0,0,0)"}));
}

// What play does: a first search stops at its goal and leaves the end of the row unreached (the largest
// distance); an obstacle then takes that node out of the reachable set while its neighbour still links to it.
// The second search passes it over: no queue failure, no warning, and the path stays within the set.
TEST_F(PathSearch, ANeighbourOutsideTheSearchedSetIsPassedOver) {
    BuiltWorld& world = Flat({"###"});
    Node& a = world.At("Top(0,0,0)");
    Node& b = world.At("Top(1,0,0)");
    Node& c = world.At("Top(2,0,0)");
    ASSERT_EQ(Path(a, b), (Names_{"Top(0,0,0)", "Top(1,0,0)"}));
    ASSERT_EQ(c.GetNodeLink()->NodeDistanceToSource(), INT_MAX);

    AddObstacle(b.GetTransform().Position() + Vec3{5.0f, 0.0f, 0.0f});
    ASSERT_EQ(Names(Reachable(b)), (Names_{"Top(1,0,0)", "Top(0,0,0)"}));
    LogCapture log;
    EXPECT_EQ(Path(b, a), (Names_{"Top(1,0,0)", "Top(0,0,0)"}));
    EXPECT_EQ(WarningCount(log, kNotQueued), 0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(c.GetNodeLink()->NodeDistanceToSource(), INT_MAX) << "not entered";

    // A destination outside the set has no path (the caller asks only for nodes of the set).
    const std::vector<Ref<NodeLink>> set{a.GetNodeLink(), b.GetNodeLink()};
    EXPECT_TRUE(NodeLinkGraph::Dijkstra(set, c.Owner(), a.Owner()).empty());
}

TEST_F(PathSearch, MarksAreSetBySearchAndClearedByReset) {
    BuiltWorld& world = Flat({"###"});
    Node& start = world.At("Top(0,0,0)");
    const std::vector<Ref<NodeLink>> set = Reachable(start);
    // Reachable has already cleared its own marks, so the ones read below were left by this
    // search.
    const NodePathStack stack = NodeLinkGraph::Dijkstra(set, world.At("Top(2,0,0)").Owner(), start.Owner());
    EXPECT_EQ(stack.size(), 3u);
    EXPECT_TRUE(start.GetNodeLink()->IsTravelled());
    EXPECT_FALSE(world.At("Top(2,0,0)").GetNodeLink()->IsTravelled());  // the search stops on reaching it
    NodeLinkGraph::ResetTravelledNodes(set);
    for (const Ref<NodeLink>& link : set) {
        EXPECT_FALSE(link->IsTravelled()) << link->Owner().Name();
    }
}

}  // namespace
}  // namespace tako::test
