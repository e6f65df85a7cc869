/*
 * Checks the bounding-box tree against plain loops over the same boxes, with fixed seeds so that a
 * run can be repeated. One test churns inserts, moves and removals and compares box queries with
 * the tight boxes kept beside the tree; the other does the same for segment queries, first without
 * pruning and then with a shrinking distance. The tree works with larger fat boxes, so a query may
 * report more items than the tight boxes justify but must not miss one.
 */
#include "platform/physics/AabbTree.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace tako {
namespace {

// The sizes are half extents of at least 0.05, so min stays below max on every axis. Braced
// initialisers are evaluated left to right, which fixes the order of the draws from rng.
Aabb RandomBox(std::mt19937& rng, float range) {
    std::uniform_real_distribution<float> pos(-range, range);
    std::uniform_real_distribution<float> size(0.05f, 3.0f);
    const Vec3 c{pos(rng), pos(rng), pos(rng)};
    const Vec3 h{size(rng), size(rng), size(rng)};
    return {c - h, c + h};
}

std::set<int> QueryAll(const AabbTree& tree, const Aabb& box) {
    std::set<int> items;
    tree.Query(box, [&](int item) { items.insert(item); });
    return items;
}

// Random inserts, moves and removals keep the tree valid and shallow, and queries find every leaf whose
// tight box meets the query, and nothing whose fat box does not.
TEST(AabbTree, QueriesMatchBruteForceUnderChurn) {
    std::mt19937 rng(99u);
    AabbTree tree;
    std::vector<Aabb> tight(2000);
    // proxy[i] is the tree's handle for item i, or kNull while the item is out of the tree. It
    // must change together with the tree, since the checks below count and look up leaves through
    // it.
    std::vector<int> proxy(2000, AabbTree::kNull);
    for (int i = 0; i < 2000; ++i) {
        tight[i] = RandomBox(rng, 100.0f);
        proxy[i] = tree.Insert(tight[i], i);
    }
    std::uniform_int_distribution<int> pick(0, 1999);
    std::uniform_real_distribution<float> nudge(-0.05f, 0.05f);
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 200; ++k) {
            const int i = pick(rng);
            if (proxy[i] == AabbTree::kNull) {
                tight[i] = RandomBox(rng, 100.0f);
                proxy[i] = tree.Insert(tight[i], i);
            } else if (k % 3 == 0) {
                tree.Remove(proxy[i]);
                proxy[i] = AabbTree::kNull;
            } else if (k % 3 == 1) {
                const Vec3 d{nudge(rng), nudge(rng), nudge(rng)};  // small move: stays in its fat box
                tight[i] = {tight[i].min + d, tight[i].max + d};
                tree.Move(proxy[i], tight[i]);
            } else {
                tight[i] = RandomBox(rng, 100.0f);  // teleport
                EXPECT_TRUE(tree.Move(proxy[i], tight[i]));
            }
        }
        ASSERT_TRUE(tree.Validate());
        const int leaves = static_cast<int>(std::count_if(proxy.begin(), proxy.end(),
                                                          [](int p) { return p != AabbTree::kNull; }));
        ASSERT_EQ(tree.LeafCount(), leaves);
        // The bound is logarithmic: with 1023 leaves it allows a height of 3 * 10 = 30, where a
        // tree degenerated into a chain would be far deeper.
        EXPECT_LE(tree.Height(), 3.0 * std::log2(leaves + 1.0));

        for (int q = 0; q < 20; ++q) {
            const Aabb query = RandomBox(rng, 100.0f).Expanded(5.0f);
            const std::set<int> found = QueryAll(tree, query);
            for (int i = 0; i < 2000; ++i) {
                if (proxy[i] == AabbTree::kNull) {
                    EXPECT_EQ(found.count(i), 0u);
                    continue;
                }
                // The check is one-sided on purpose: a tight overlap demands a report, but a
                // report demands only that the fat box overlaps.
                if (tight[i].Overlaps(query)) {
                    EXPECT_EQ(found.count(i), 1u) << i;
                }
                if (found.count(i) != 0) {
                    EXPECT_TRUE(tree.FatBounds(proxy[i]).Overlaps(query)) << i;
                    EXPECT_TRUE(tree.FatBounds(proxy[i]).Contains(tight[i])) << i;
                }
            }
        }
    }
}

TEST(AabbTree, SegmentQueryFindsEveryBoxOnTheSegmentAndCanPrune) {
    std::mt19937 rng(5u);
    AabbTree tree;
    std::vector<Aabb> boxes;
    for (int i = 0; i < 1000; ++i) {
        boxes.push_back(RandomBox(rng, 50.0f));
        tree.Insert(boxes.back(), i);
    }
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int q = 0; q < 200; ++q) {
        const Vec3 origin{unit(rng) * 60, unit(rng) * 60, unit(rng) * 60};
        Vec3 dir{unit(rng), unit(rng), unit(rng)};
        dir = dir / dir.Magnitude();
        if (q % 4 == 0) {
            // With x and y at zero the ray never crosses those slabs, so a division by the
            // direction needs care. A q divisible by 4 is also even, so these rays have infinite
            // length.
            dir = {0, 0, 1};  // exercises the parallel slabs
        }
        const float maxDist = q % 2 == 0 ? std::numeric_limits<float>::infinity() : 40.0f;
        std::set<int> found;
        tree.QuerySegment(origin, dir, maxDist, 0.0f, [&](int item, float) {
            found.insert(item);
            // Returning the full length leaves the search range as it was, so every box on the
            // segment must turn up.
            return maxDist;
        });
        float nearest = std::numeric_limits<float>::infinity();
        for (int i = 0; i < 1000; ++i) {
            float entry = 0;
            if (boxes[i].SegmentEntry(origin, dir, maxDist, entry)) {
                EXPECT_EQ(found.count(i), 1u) << q << " " << i;
                nearest = std::min(nearest, entry);
            }
        }
        // Pruned search: shrinking maxDist to each visited entry still meets the nearest box.
        float best = std::numeric_limits<float>::infinity();
        tree.QuerySegment(origin, dir, maxDist, 0.0f, [&](int item, float) {
            float entry = 0;
            // The visited item is tested again with its tight box, because only a real entry may
            // shorten the search. Until one is found, best is infinite and the callback returns
            // maxDist. If nothing is hit, best and nearest both stay infinite and compare equal.
            if (boxes[item].SegmentEntry(origin, dir, maxDist, entry)) {
                best = std::min(best, entry);
            }
            return std::min(maxDist, best);
        });
        EXPECT_EQ(best, nearest) << q;
    }
}

}  // namespace
}  // namespace tako
