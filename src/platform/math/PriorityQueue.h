#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math/InvalidOperation.h"

namespace tako {

// Min-priority queue of distinct items. Among equal priorities the item enqueued first comes out first: every
// item keeps the sequence number it got at Enqueue, also across UpdatePriority.
// A binary heap plus a hash index from item to heap slot: Enqueue, Dequeue, UpdatePriority and Remove are
// O(log n), Contains is O(1).
template <typename T, typename Hash = std::hash<T>, typename KeyEqual = std::equal_to<T>>
class PriorityQueue {
public:
    PriorityQueue() = default;
    // Copies would leave the heap pointing into the other queue's index.
    PriorityQueue(const PriorityQueue&) = delete;
    PriorityQueue& operator=(const PriorityQueue&) = delete;
    PriorityQueue(PriorityQueue&&) noexcept = default;
    PriorityQueue& operator=(PriorityQueue&&) noexcept = default;

    int Count() const { return static_cast<int>(_heap.size()); }
    bool Empty() const { return _heap.empty(); }
    bool Contains(const T& item) const { return _index.find(item) != _index.end(); }

    // Throws InvalidOperation when the item is already queued.
    void Enqueue(const T& item, float priority) {
        auto [it, inserted] = _index.try_emplace(item, _heap.size());
        if (!inserted) {
            throw InvalidOperation("PriorityQueue.Enqueue: the item is already queued");
        }
        try {
            _heap.push_back(Node{priority, _nextSequence, &*it});
        } catch (...) {
            _index.erase(it);  // keep the index and the heap in step
            throw;
        }
        ++_nextSequence;
        SiftUp(_heap.size() - 1);
    }

    // Removes and returns the item of least priority. Throws InvalidOperation when empty.
    T Dequeue() {
        if (_heap.empty()) {
            throw InvalidOperation("PriorityQueue.Dequeue: the queue is empty");
        }
        T item = _heap.front().entry->first;
        RemoveAt(0);
        return item;
    }

    // The item of least priority, left in the queue. Throws InvalidOperation when empty.
    const T& First() const {
        if (_heap.empty()) {
            throw InvalidOperation("PriorityQueue.First: the queue is empty");
        }
        return _heap.front().entry->first;
    }

    // Throws InvalidOperation when the item is not queued.
    void UpdatePriority(const T& item, float priority) {
        const std::size_t slot = SlotOf(item, "PriorityQueue.UpdatePriority: the item is not queued");
        const float old = _heap[slot].priority;
        _heap[slot].priority = priority;
        if (priority < old) {
            SiftUp(slot);
        } else if (old < priority) {
            SiftDown(slot);
        }
    }

    // Throws InvalidOperation when the item is not queued.
    float GetPriority(const T& item) const {
        return _heap[SlotOf(item, "PriorityQueue.GetPriority: the item is not queued")].priority;
    }

    // Takes an item out wherever it is. Throws InvalidOperation when the item is not queued.
    void Remove(const T& item) { RemoveAt(SlotOf(item, "PriorityQueue.Remove: the item is not queued")); }

    void Clear() {
        _heap.clear();
        _index.clear();
        _nextSequence = 0;
    }

private:
    using Entry = std::pair<const T, std::size_t>;  // item and its heap slot; stable address in the map

    struct Node {
        float priority;
        std::uint64_t sequence;
        Entry* entry;
    };

    static bool Before(const Node& a, const Node& b) {
        return a.priority < b.priority || (!(b.priority < a.priority) && a.sequence < b.sequence);
    }

    std::size_t SlotOf(const T& item, const char* error) const {
        auto it = _index.find(item);
        if (it == _index.end()) {
            throw InvalidOperation(error);
        }
        return it->second;
    }

    void Place(std::size_t slot, const Node& node) {
        _heap[slot] = node;
        node.entry->second = slot;
    }

    void SiftUp(std::size_t slot) {
        const Node node = _heap[slot];
        while (slot > 0) {
            const std::size_t parent = (slot - 1) / 2;
            if (!Before(node, _heap[parent])) {
                break;
            }
            Place(slot, _heap[parent]);
            slot = parent;
        }
        Place(slot, node);
    }

    void SiftDown(std::size_t slot) {
        const Node node = _heap[slot];
        const std::size_t count = _heap.size();
        while (true) {
            std::size_t child = 2 * slot + 1;
            if (child >= count) {
                break;
            }
            if (child + 1 < count && Before(_heap[child + 1], _heap[child])) {
                ++child;
            }
            if (!Before(_heap[child], node)) {
                break;
            }
            Place(slot, _heap[child]);
            slot = child;
        }
        Place(slot, node);
    }

    void RemoveAt(std::size_t slot) {
        const Node removed = _heap[slot];
        const Node last = _heap.back();
        _heap.pop_back();
        if (slot < _heap.size()) {
            Place(slot, last);
            if (Before(last, removed)) {
                SiftUp(slot);
            } else {
                SiftDown(slot);
            }
        }
        _index.erase(_index.find(removed.entry->first));
    }

    std::vector<Node> _heap;
    std::unordered_map<T, std::size_t, Hash, KeyEqual> _index;
    std::uint64_t _nextSequence = 0;
};

}  // namespace tako
