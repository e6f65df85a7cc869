/*
 * Replays the shared random stream from the same seed, samples int and float ranges for their
 * bounds and spread, and compares two generators with different seeds.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace tako {
namespace {

TEST(Random, SameSeedRepeatsAndRangesHoldTheirBounds) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Value());
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Value(), first[static_cast<std::size_t>(i)]);

    Random::InitState(7);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        int v = Random::Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        // The int range excludes its upper bound, so v is -1, 0 or 1, and v + 1 gives an index
        // from 0 to 2.
        ++seen[v + 1];
        float f = Random::Range(2.5f, 3.5f);
        ASSERT_GE(f, 2.5f);
        ASSERT_LE(f, 3.5f);
    }
    for (int count : seen) EXPECT_GT(count, 800);  // each of three values near 1000
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(Random, DifferentSeedsGiveDifferentStreams) {
    Random::Generator a(1), b(2);
    int same = 0;
    for (int i = 0; i < 64; ++i) same += a.Next() == b.Next() ? 1 : 0;
    EXPECT_LT(same, 2);
}

}  // namespace
}  // namespace tako
