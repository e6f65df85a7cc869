// The kept step answers against the rules asked live: on random level-shaped worlds the reachable sets and the
// paths are the ones a search that asks every step test afresh finds, also after the world changes between
// searches (an obstacle moves, a face of the view goes, a node's cost or the view direction changes).

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/math/PriorityQueue.h"
#include "tests/world/WorldFixture.h"
#include "world/NodeLinkGraph.h"

namespace tako::test {
namespace {

using Names_ = std::vector<std::string>;

// The search as the rules state it, every step test asked when it is needed, over the library's queue.
struct LiveRules {
    // Depth-first and pre-order: a node is appended before its own neighbours are looked at. The
    // tests compare this order name by name, and Path queues links in it, so it also bears on
    // which of two equal paths wins.
    static void Dfs(NodeLink& u, std::vector<Ref<NodeLink>>& links, std::unordered_set<const NodeLink*>& members,
                    int nodeLayer) {
        for (const NodeContainer& c : u.LinkedNodes()) {
            NodeLink* n = c.NodeLink.Get();
            if (n == nullptr || members.count(n) != 0 || n->Owner().Layer() != nodeLayer) {
                continue;
            }
            // The step is asked in the direction of travel. A refused neighbour is not put into
            // members, so it can still be entered later from another side.
            if (!NodeLinkGraph::IsValidPath(u.Owner(), n->Owner())) {
                continue;
            }
            links.emplace_back(n);
            members.insert(n);
            Dfs(*n, links, members, nodeLayer);
        }
    }
    static std::vector<Ref<NodeLink>> Reachable(NodeLink& start) {
        std::vector<Ref<NodeLink>> links{&start};
        std::unordered_set<const NodeLink*> members{&start};
        Dfs(start, links, members, LayerMask::NameToLayer("Node"));
        return links;
    }

    // Names of the path's nodes, start first, and the goal's cost (INT_MAX when not reached).
    static std::pair<Names_, int> Path(const std::vector<Ref<NodeLink>>& set, NodeLink& goal, NodeLink& start) {
        if (!NodeLinkGraph::IsTraversableSurface(start.Owner(), goal.Owner())) {
            return {{}, INT_MAX};
        }
        std::vector<NodeLink*> links;
        for (const Ref<NodeLink>& r : set) {
            links.push_back(r.Get());
        }
        // Slot 0 is the start and slot i + 1 is links[i]. Reachable puts the start into the set
        // too: for start A and set {A, B, C} the slots are A, A, B, C, and slot 1 stays unused.
        std::vector<int> distance(links.size() + 1, INT_MAX);
        std::vector<int> previous(links.size() + 1, -1);
        std::vector<bool> settled(links.size() + 1, false);
        auto indexOf = [&](const NodeLink* l) {
            if (l == &start) return 0;
            for (std::size_t i = 0; i < links.size(); ++i) {
                if (links[i] == l) return static_cast<int>(i) + 1;
            }
            return -1;
        };
        std::vector<NodeLink*> all{&start};
        all.insert(all.end(), links.begin(), links.end());
        PriorityQueue<int> queue;
        distance[0] = 0;
        queue.Enqueue(0, 0.0f);
        for (std::size_t i = 1; i < all.size(); ++i) {
            // Leaves out the start's second slot and repeated links, because indexOf leads to the
            // first slot alone. The rest are queued in set order, on which ties between equal
            // costs depend.
            if (all[i] != &start && !queue.Contains(static_cast<int>(i)) && indexOf(all[i]) == static_cast<int>(i)) {
                queue.Enqueue(static_cast<int>(i), static_cast<float>(INT_MAX));
            }
        }
        while (queue.Count() > 0) {
            const int u = queue.Dequeue();
            // Stops before the goal's own links are looked at. A goal that is also the start ends
            // here at once, with cost 0.
            if (all[static_cast<std::size_t>(u)] == &goal) {
                break;
            }
            // An unreached node can still come out of the queue; adding a priority to INT_MAX
            // would overflow, so its links are skipped.
            if (distance[static_cast<std::size_t>(u)] != INT_MAX) {
                // The priority paid is that of the node being left, so the goal's own does not
                // count. With priorities A 0, B 2, C 3 and nothing added for the steps, A to B
                // costs 0 and A to C through B costs 2.
                const int priority = all[static_cast<std::size_t>(u)]->GetNode()->EffectorSO()->NodePriority();
                for (const NodeContainer& c : all[static_cast<std::size_t>(u)]->LinkedNodes()) {
                    const int v = indexOf(c.NodeLink.Get());
                    if (v < 0 || settled[static_cast<std::size_t>(v)] || !queue.Contains(v)) continue;
                    const int cost = priority + distance[static_cast<std::size_t>(u)] +
                                     NodeLinkGraph::ModifyPriorityCost(all[static_cast<std::size_t>(u)]->Owner(),
                                                                       c.NodeLink->Owner());
                    if (cost < distance[static_cast<std::size_t>(v)]) {
                        distance[static_cast<std::size_t>(v)] = cost;
                        previous[static_cast<std::size_t>(v)] = u;
                        queue.UpdatePriority(v, static_cast<float>(cost));
                    }
                }
            }
            settled[static_cast<std::size_t>(u)] = true;
        }
        const int g = indexOf(&goal);
        if (g < 0) return {{}, INT_MAX};
        Names_ path;
        // Walks back from the goal until a slot has no predecessor. The search lets an invalid
        // step through at a price, so each step is asked again here, from p to w; one that fails
        // drops all the names but still returns the cost.
        for (int w = g; w >= 0; w = previous[static_cast<std::size_t>(w)]) {
            const int p = previous[static_cast<std::size_t>(w)];
            if (p >= 0 && (!NodeLinkGraph::IsValidPath(all[static_cast<std::size_t>(p)]->Owner(),
                                                        all[static_cast<std::size_t>(w)]->Owner()) ||
                           NodeLinkGraph::IsTransit(all[static_cast<std::size_t>(p)]->Owner(),
                                                    all[static_cast<std::size_t>(w)]->Owner()))) {
                return {{}, distance[static_cast<std::size_t>(g)]};
            }
            path.push_back(all[static_cast<std::size_t>(w)]->Owner().Name());
        }
        std::reverse(path.begin(), path.end());
        // An unreached goal has no predecessor, so the walk yields the goal alone; that does not
        // begin with the start and is cleared.
        if (path.empty() || path.front() != start.Owner().Name()) path.clear();
        return {path, distance[static_cast<std::size_t>(g)]};
    }
};

// Runs the kept search and LiveRules over the same world and expects equal results. RandomWorld
// fills _live, on which the other helpers draw, so it comes first.
class StepGraphAgainstLiveRules : public WorldFixture {
protected:
    // Two layers of random cells (a level's ground with towers and gaps), random costs, random obstacles.
    BuiltWorld& RandomWorld(std::mt19937& rng) {
        std::uniform_int_distribution<int> percent(0, 99);
        std::vector<std::string> ground;
        std::vector<std::string> upper;
        for (int z = 0; z < 6; ++z) {
            std::string g;
            std::string u;
            for (int x = 0; x < 7; ++x) {
                g += percent(rng) < 85 ? '#' : '.';
                u += percent(rng) < 15 ? '#' : '.';
            }
            ground.push_back(g);
            upper.push_back(u);
        }
        BuiltWorld& world = BuildOutside(Grid({ground, upper}));
        _live = SetUpLiveNodes(world);
        for (int i = 0; i < 3; ++i) {
            _costs.push_back(&Effector("Cost" + std::to_string(i), i + 1));
        }
        for (const Ref<NodeLink>& link : _live) {
            const int pick = percent(rng);
            // One draw decides both whether a node gets a cost and which: 0 to 29 pass, ten for
            // each cost. A draw of 7 gives 7 % 3 = 1, the effector Cost1 with priority 2.
            if (pick < 30) {
                link->GetNode()->SetEffectorSO(_costs[static_cast<std::size_t>(pick % 3)]);
            }
        }
        for (int i = 0; i < 4; ++i) {
            AddObstacle(RandomStepMiddle(rng));
        }
        return world;
    }
    Vec3 RandomStepMiddle(std::mt19937& rng) {
        // Needs a non-empty _live, since size() - 1 is unsigned and would wrap. Five units along x
        // is half way to a neighbour ten units off, if the node has one there.
        std::uniform_int_distribution<std::size_t> pick(0, _live.size() - 1);
        const Vec3 a = _live[pick(rng)]->GetTransform().Position();
        return a + Vec3{5.0f, 0.0f, 0.0f};
    }
    // Every start and goal of the live set: the kept answers give what the live rules give.
    void ExpectSameSearches(const std::string& when) {
        for (const Ref<NodeLink>& start : _live) {
            if (!start || !IsLive(*start->GetNode())) continue;
            std::vector<Ref<NodeLink>> kept{start.Get()};
            NodeLinkGraph::DFS(*start, kept, false);
            // Travel marks sit on the links themselves, so they are cleared before the next search
            // runs over the same links.
            NodeLinkGraph::ResetTravelledNodes(kept);
            const std::vector<Ref<NodeLink>> live = LiveRules::Reachable(*start);
            ASSERT_EQ(Names(kept), Names(live)) << when << ": reachable from " << start->Owner().Name();
            for (const Ref<NodeLink>& goal : kept) {
                const auto expected = LiveRules::Path(live, *goal, *start);
                NodePathStack stack = NodeLinkGraph::Dijkstra(kept, goal->Owner(), start->Owner());
                NodeLinkGraph::ResetTravelledNodes(kept);
                Names_ path;
                for (; !stack.empty(); stack.pop()) path.push_back(stack.top()->Name());
                ASSERT_EQ(path, expected.first) << when << ": " << start->Owner().Name() << " to "
                                                << goal->Owner().Name();
                // Two empty paths compare equal whatever the reason; the cost tells an unreached
                // goal (INT_MAX) from a route dropped for an invalid step.
                ASSERT_EQ(goal->NodeDistanceToSource(), expected.second) << when;
            }
        }
    }

    std::vector<Ref<NodeLink>> _live;
    std::vector<NodeEffectorSO*> _costs;
};

TEST_F(StepGraphAgainstLiveRules, RandomWorldsAndChangesBetweenSearches) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // The framework has already run SetUp before the body, so that scene is taken down first
        // and each seed starts afresh; the last scene is left to the framework's own TearDown.
        TearDown();
        SetUp();
        _live.clear();
        _costs.clear();
        RandomWorld(rng);
        ExpectSameSearches("as built");

        SceneObject& obstacle = AddObstacle(RandomStepMiddle(rng));
        ExpectSameSearches("an obstacle added");
        // Nothing here tells the graph about the move; the kept answers have to follow it by
        // themselves.
        obstacle.GetTransform().SetPosition(RandomStepMiddle(rng));
        ExpectSameSearches("the obstacle moved");

        AddSeam(RandomStepMiddle(rng), {0.2f, 4.0f, 4.0f});
        ExpectSameSearches("a seam added");

        // 25 is more than the 10 an invalid step adds, so the cheapest route can switch to one
        // that is then thrown away.
        _live[_live.size() / 2]->GetNode()->SetEffectorSO(&Effector("Dear", 25));
        ExpectSameSearches("a node made dear");

        // The big face would go on showing the whole side, so it is switched off before the small
        // one replaces it.
        OutsideFace().SetActive(false);
        AddSliderFace(PlayerSelection::OUTSIDE_PLUM, _live.front()->GetTransform().Position(), {25.0f, 25.0f, 1.0f});
        ExpectSameSearches("the shown side shrunk");

        tako::Slider::ViewDirection = -tako::Slider::ViewDirection;
        ExpectSameSearches("the view turned");
    }
}

}  // namespace
}  // namespace tako::test
