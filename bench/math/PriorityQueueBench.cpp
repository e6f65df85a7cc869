#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/math/PriorityQueue.h"

namespace {

struct Node {
    int id = 0;
};

struct Workload {
    std::vector<Node> nodes;
    std::vector<float> priorities;  // one random priority per step
    std::vector<int> picks;         // random node indices per step

    explicit Workload(int count) : nodes(count) {
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> priority(0.0f, 100.0f);
        std::uniform_int_distribution<int> pick(0, count - 1);
        for (int i = 0; i < count; ++i) {
            nodes[i].id = i;
        }
        for (int i = 0; i < 4 * count; ++i) {
            // Whole numbers, as path costs on a grid are: many ties.
            priorities.push_back(static_cast<float>(static_cast<int>(priority(rng))));
            picks.push_back(pick(rng));
        }
    }
};

// Fill with every node, then empty the queue.
void BM_EnqueueThenDequeueAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Workload w(count);
    for (auto _ : state) {
        tako::PriorityQueue<const Node*> q;
        for (int i = 0; i < count; ++i) {
            q.Enqueue(&w.nodes[i], w.priorities[i]);
        }
        while (q.Count() > 0) {
            benchmark::DoNotOptimize(q.Dequeue());
        }
    }
    state.SetItemsProcessed(state.iterations() * count * 2);
}

// A search-like mix on a full queue: each step dequeues the best node, puts it back with a new cost and lowers
// the cost of two other queued nodes (one Dequeue, one Enqueue, two UpdatePriority and two Contains per step).
void BM_SearchMix(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Workload w(count);
    tako::PriorityQueue<const Node*> q;
    for (int i = 0; i < count; ++i) {
        q.Enqueue(&w.nodes[i], w.priorities[i]);
    }
    std::size_t step = 0;
    const std::size_t steps = w.picks.size() - 2;
    for (auto _ : state) {
        const Node* best = q.Dequeue();
        q.Enqueue(best, w.priorities[step] + 100.0f);
        for (int k = 1; k <= 2; ++k) {
            const Node* other = &w.nodes[w.picks[step + k]];
            if (q.Contains(other)) {
                q.UpdatePriority(other, q.GetPriority(other) - w.priorities[step + k] * 0.01f);
            }
        }
        step = step + 1 < steps ? step + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_EnqueueThenDequeueAll)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SearchMix)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
