/*
 * Checks a queue that yields the least priority first, breaks ties by enqueue order and lets
 * priorities change while items wait. An item doubles as its own key, so it can be queued only
 * once at a time. Short hand-made sequences cover ties, updates, misuse, pointer items and moving,
 * and a long random run compares the queue with a pair of std::map models.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/PriorityQueue.h"

namespace tako {
namespace {

// Works on the caller's queue and leaves it empty, which the misuse test relies on when it expects
// Dequeue to throw afterwards.
template <typename T>
std::vector<T> Drain(PriorityQueue<T>& q) {
    std::vector<T> out;
    while (q.Count() > 0) {
        out.push_back(q.Dequeue());
    }
    return out;
}

TEST(PriorityQueueTest, EqualPrioritiesComeOutInEnqueueOrder) {
    // Enough items that an unstable heap would reorder them.
    PriorityQueue<int> q;
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) {
        q.Enqueue(i, 7.0f);
        expected.push_back(i);
    }
    EXPECT_EQ(Drain(q), expected);
}

TEST(PriorityQueueTest, LeastPriorityFirstWithTiesInEnqueueOrder) {
    // By priority the items group as g at -1, then b e i at 1, d h at 2 and a c f at 3, each group
    // in enqueue order.
    const std::pair<std::string, float> in[] = {{"a", 3}, {"b", 1}, {"c", 3}, {"d", 2}, {"e", 1},
                                                {"f", 3}, {"g", -1}, {"h", 2}, {"i", 1}};
    PriorityQueue<std::string> q;
    for (const auto& [item, priority] : in) {
        q.Enqueue(item, priority);
    }
    EXPECT_EQ(q.Count(), 9);
    // First only looks: g is still at the head when Drain runs.
    EXPECT_EQ(q.First(), "g");
    EXPECT_EQ(Drain(q), (std::vector<std::string>{"g", "b", "e", "i", "d", "h", "a", "c", "f"}));
}

TEST(PriorityQueueTest, UpdatePriorityKeepsTheEnqueueSequence) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> updates;  // applied in order after enqueueing 0..4 at priority 5
        std::vector<int> expected;
    };
    // An update keeps the item's original place among equals. When 4 and then 1 are lowered to 2,
    // 1 still comes out first because it was enqueued earlier.
    const Case cases[] = {
        {"unchanged", {{2, 5}}, {0, 1, 2, 3, 4}},
        {"raised and lowered back", {{0, 9}, {0, 5}}, {0, 1, 2, 3, 4}},
        {"lowered and raised back", {{3, 1}, {3, 5}}, {0, 1, 2, 3, 4}},
        {"lowered below the rest", {{3, 1}}, {3, 0, 1, 2, 4}},
        {"raised above the rest", {{1, 8}}, {0, 2, 3, 4, 1}},
        {"two lowered to the same value", {{4, 2}, {1, 2}}, {1, 4, 0, 2, 3}},
        {"all raised to one value", {{4, 6}, {3, 6}, {2, 6}, {1, 6}, {0, 6}}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PriorityQueue<int> q;
        for (int i = 0; i < 5; ++i) {
            q.Enqueue(i, 5.0f);
        }
        for (const auto& [item, priority] : c.updates) {
            q.UpdatePriority(item, priority);
            EXPECT_EQ(q.GetPriority(item), priority);
        }
        EXPECT_EQ(Drain(q), c.expected);
    }
}

TEST(PriorityQueueTest, MisuseThrowsInvalidOperationAndLeavesTheQueueIntact) {
    PriorityQueue<int> q;
    EXPECT_THROW(q.Dequeue(), InvalidOperation);
    EXPECT_THROW(q.First(), InvalidOperation);
    EXPECT_THROW(q.UpdatePriority(1, 2.0f), InvalidOperation);  // never queued

    q.Enqueue(1, 1.0f);
    q.Enqueue(2, 2.0f);
    EXPECT_THROW(q.Enqueue(1, 0.5f), InvalidOperation);  // already queued
    // The rejected Enqueue had a better priority, but it must not act as an update: both count and
    // priority stay as they were.
    EXPECT_EQ(q.Count(), 2);
    EXPECT_EQ(q.GetPriority(1), 1.0f);

    EXPECT_EQ(q.Dequeue(), 1);
    EXPECT_FALSE(q.Contains(1));
    EXPECT_THROW(q.UpdatePriority(1, 0.0f), InvalidOperation);  // dequeued
    EXPECT_THROW(q.Remove(1), InvalidOperation);
    EXPECT_EQ(q.Count(), 1);
    EXPECT_TRUE(q.Contains(2));

    // A dequeued item may come back, and gets a new place in the order.
    q.Enqueue(3, 2.0f);
    q.Enqueue(1, 2.0f);
    // All three have priority 2 by now. Item 2 has waited longest, and 1 lost its old place when
    // it was dequeued.
    EXPECT_EQ(Drain(q), (std::vector<int>{2, 3, 1}));
    EXPECT_THROW(q.Dequeue(), InvalidOperation);

    // InvalidOperation is a logic_error, so generic handlers see it too.
    EXPECT_THROW(q.Dequeue(), std::logic_error);
}

struct Node {
    int id;
};

TEST(PriorityQueueTest, PointerItemsAndRemoval) {
    // The queue holds addresses into this vector, so the vector must not grow while they are
    // queued.
    std::vector<Node> nodes{{0}, {1}, {2}, {3}, {4}};
    PriorityQueue<const Node*> q;
    for (const Node& n : nodes) {
        // Priorities fall from 10 to 6 as ids rise, which reverses the order. With 2 removed and 0
        // lowered to 0, the ids come out as 0, 4, 3, 1.
        q.Enqueue(&n, static_cast<float>(10 - n.id));
    }
    EXPECT_TRUE(q.Contains(&nodes[2]));
    q.Remove(&nodes[2]);
    EXPECT_FALSE(q.Contains(&nodes[2]));
    q.UpdatePriority(&nodes[0], 0.0f);
    std::vector<int> order;
    while (!q.Empty()) {
        order.push_back(q.Dequeue()->id);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 4, 3, 1}));
    q.Enqueue(&nodes[1], 1.0f);
    // Clear has to forget membership as well as the order, or Contains would still find the item.
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
    EXPECT_FALSE(q.Contains(&nodes[1]));
}

// Random operations checked against an ordered map keyed by (priority, sequence).
TEST(PriorityQueueTest, AgreesWithAReferenceUnderRandomOperations) {
    // The fixed seed makes a failing step repeatable with the same standard library.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> itemDist(0, 199);
    std::uniform_int_distribution<int> priorityDist(0, 9);  // few values, many ties
    std::uniform_int_distribution<int> opDist(0, 9);

    PriorityQueue<int> q;
    // reference is sorted by priority and then sequence, so its first entry is the next item due.
    // keyOf finds an item's entry in it, so both maps must change together.
    std::map<std::pair<float, long>, int> reference;
    std::map<int, std::pair<float, long>> keyOf;
    long sequence = 0;

    for (int step = 0; step < 20000; ++step) {
        const int op = opDist(rng);
        const int item = itemDist(rng);
        const float priority = static_cast<float>(priorityDist(rng));
        const bool queued = keyOf.count(item) > 0;
        // ASSERT stops at the first difference, since every later step would build on a queue and
        // model that no longer match.
        ASSERT_EQ(q.Contains(item), queued);
        // Out of ten draws, 0 to 3 enqueue, 4 to 6 update, 7 and 8 dequeue, and 9 removes the item
        // if it is queued.
        if (op < 4) {
            if (queued) {
                ASSERT_THROW(q.Enqueue(item, priority), InvalidOperation);
            } else {
                q.Enqueue(item, priority);
                keyOf[item] = {priority, sequence};
                reference[{priority, sequence}] = item;
                ++sequence;
            }
        } else if (op < 7) {
            if (!queued) {
                ASSERT_THROW(q.UpdatePriority(item, priority), InvalidOperation);
            } else {
                q.UpdatePriority(item, priority);
                // This is a copy, because keyOf[item] is overwritten before the old sequence
                // number is used for the last time.
                const auto old = keyOf[item];
                reference.erase(old);
                keyOf[item] = {priority, old.second};
                reference[{priority, old.second}] = item;
            }
        } else if (op < 9) {
            if (reference.empty()) {
                ASSERT_THROW(q.Dequeue(), InvalidOperation);
            } else {
                const int expected = reference.begin()->second;
                ASSERT_EQ(q.Dequeue(), expected) << "step " << step;
                reference.erase(reference.begin());
                keyOf.erase(expected);
            }
        } else if (queued) {
            q.Remove(item);
            // keyOf must still hold the item here; erased first, the lookup would insert a default
            // key and the wrong entry would be looked up.
            reference.erase(keyOf[item]);
            keyOf.erase(item);
        }
        ASSERT_EQ(q.Count(), static_cast<int>(reference.size()));
    }
    // Whatever is left over must also come out in the model's order.
    while (!reference.empty()) {
        ASSERT_EQ(q.Dequeue(), reference.begin()->second);
        reference.erase(reference.begin());
    }
}

TEST(PriorityQueueTest, MovedQueueKeepsWorking) {
    PriorityQueue<int> a;
    for (int i = 0; i < 10; ++i) {
        a.Enqueue(i, static_cast<float>(10 - i));
    }
    PriorityQueue<int> b = std::move(a);
    // Updating by item shows that the lookup moved along with the contents: 0 goes from priority
    // 10 to -1 and leads, followed by 9 at priority 1.
    b.UpdatePriority(0, -1.0f);
    EXPECT_EQ(b.Dequeue(), 0);
    EXPECT_EQ(b.Dequeue(), 9);
}

}  // namespace
}  // namespace tako
