#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/Aabb.h"

namespace tako {

// Dynamic bounding volume tree over fattened boxes (insert, remove, move; kept shallow by rotations).
// Boxes must be finite.
// Leaves carry an integer item. Queries report the items of every leaf whose fat box meets the query; the caller
// runs the exact test.
class AabbTree {
public:
    static constexpr int kNull = -1;

    // Adds a leaf whose fat box encloses `box`; returns its proxy.
    int Insert(const Aabb& box, int item);
    void Remove(int proxy);
    // Refits the leaf to a new tight box; reinserts only when the box has left the fat box. True if reinserted.
    bool Move(int proxy, const Aabb& box);
    void Clear();

    int Item(int proxy) const { return _nodes[proxy].item; }
    const Aabb& FatBounds(int proxy) const { return _nodes[proxy].box; }
    int LeafCount() const { return _leafCount; }
    int Height() const { return _root == kNull ? 0 : _nodes[_root].height; }
    // Checks parent links, heights and enclosing boxes; for tests.
    bool Validate() const;

    // visit(item) for every leaf whose fat box overlaps `box`.
    template <class Visit>
    void Query(const Aabb& box, Visit&& visit) const;

    // visit(item, entry) for every leaf whose fat box, grown by `margin`, meets the segment origin + t dir,
    // t in [0, maxDist]. visit returns the new maxDist (return the argument to keep it), so a nearest-hit search
    // can prune. Leaves are reported in no particular order.
    template <class Visit>
    void QuerySegment(Vec3 origin, Vec3 dir, float maxDist, float margin, Visit&& visit) const;

private:
    struct Node {
        Aabb box;
        int parent = kNull;  // next free node while on the free list
        int child1 = kNull;
        int child2 = kNull;
        int height = 0;  // -1 when free
        int item = -1;
        bool IsLeaf() const { return child1 == kNull; }
    };

    // A traversal stack that lives on the call's stack for any tree of sensible height.
    template <class T>
    class Stack {
    public:
        void Push(T v) {
            if (_size < kInline) {
                _inline[_size++] = v;
            } else {
                _overflow.push_back(v);
                ++_size;
            }
        }
        T Pop() {
            --_size;
            if (_size < kInline) {
                return _inline[_size];
            }
            const T v = _overflow.back();
            _overflow.pop_back();
            return v;
        }
        bool Empty() const { return _size == 0; }

    private:
        static constexpr int kInline = 128;
        T _inline[kInline];
        int _size = 0;
        std::vector<T> _overflow;
    };

    int AllocateNode();
    void FreeNode(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Balance(int a);
    void Refit(int node);
    static Aabb Fatten(const Aabb& box);

    std::vector<Node> _nodes;
    int _root = kNull;
    int _freeList = kNull;
    int _leafCount = 0;
};

template <class Visit>
void AabbTree::Query(const Aabb& box, Visit&& visit) const {
    if (_root == kNull) {
        return;
    }
    Stack<int> stack;
    stack.Push(_root);
    while (!stack.Empty()) {
        const Node& node = _nodes[stack.Pop()];
        if (!node.box.Overlaps(box)) {
            continue;
        }
        if (node.IsLeaf()) {
            visit(node.item);
        } else {
            stack.Push(node.child1);
            stack.Push(node.child2);
        }
    }
}

template <class Visit>
void AabbTree::QuerySegment(Vec3 origin, Vec3 dir, float maxDist, float margin, Visit&& visit) const {
    float entry = 0.0f;
    const SegmentProbe probe(origin, dir, margin);
    if (_root == kNull || !probe.Entry(_nodes[_root].box, maxDist, entry)) {
        return;
    }
    // Nearer child first, so that a nearest-hit search shrinks maxDist early; a node popped after maxDist has
    // shrunk below its entry is skipped.
    struct Pending {
        int node;
        float entry;
    };
    Stack<Pending> stack;
    stack.Push({_root, entry});
    while (!stack.Empty()) {
        const Pending top = stack.Pop();
        if (top.entry > maxDist) {
            continue;
        }
        const Node& node = _nodes[top.node];
        if (node.IsLeaf()) {
            maxDist = visit(node.item, top.entry);
            continue;
        }
        Pending a{node.child1, 0.0f};
        Pending b{node.child2, 0.0f};
        const bool hitA = probe.Entry(_nodes[a.node].box, maxDist, a.entry);
        const bool hitB = probe.Entry(_nodes[b.node].box, maxDist, b.entry);
        if (hitA && hitB) {
            if (a.entry > b.entry) {
                std::swap(a, b);
            }
            stack.Push(b);
            stack.Push(a);
        } else if (hitA) {
            stack.Push(a);
        } else if (hitB) {
            stack.Push(b);
        }
    }
}

}  // namespace tako
