/*
 * Keeps a binary tree of boxes in one vector, linked by index, where an inner node's box encloses
 * both children. Insertion descends to the cheapest sibling and joins it with the new leaf under a
 * fresh parent; removal splices that parent out again. Both then climb to the root through Refit,
 * which rebalances and recomputes each ancestor. A proxy is the leaf's index and stays valid until
 * Remove or Clear, since rotations relink nodes without moving them.
 */
#include "platform/physics/AabbTree.h"

#include <algorithm>
#include <cmath>

namespace tako {

Aabb AabbTree::Fatten(const Aabb& box) {
    // Room for small moves without reinsertion: a tenth of the largest side, at least a little.
    const float side = std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
    // A longest side of 2 gives a margin of 0.2, one of 0.05 gives the minimum 0.01. With an
    // infinite side the margin is 0, as an infinite one would stretch the other axes too.
    const float margin = std::isfinite(side) ? std::max(0.1f * side, 0.01f) : 0.0f;
    return box.Expanded(margin);
}

// Growing the vector can move all nodes, so a Node reference must not be held across this call;
// keep indices instead.
int AabbTree::AllocateNode() {
    if (_freeList == kNull) {
        _nodes.emplace_back();
        return static_cast<int>(_nodes.size()) - 1;
    }
    const int node = _freeList;
    // Read the link to the next free node before the reset below wipes it.
    _freeList = _nodes[node].parent;
    _nodes[node] = Node{};
    return node;
}

void AabbTree::FreeNode(int node) {
    _nodes[node].parent = _freeList;
    _nodes[node].height = -1;
    _freeList = node;
}

int AabbTree::Insert(const Aabb& box, int item) {
    const int leaf = AllocateNode();
    _nodes[leaf].box = Fatten(box);
    _nodes[leaf].item = item;
    _nodes[leaf].height = 0;
    InsertLeaf(leaf);
    ++_leafCount;
    return leaf;
}

// The proxy must be a live leaf. Unlink it first: RemoveLeaf needs the parent link that FreeNode
// overwrites with the free list.
void AabbTree::Remove(int proxy) {
    RemoveLeaf(proxy);
    FreeNode(proxy);
    --_leafCount;
}

bool AabbTree::Move(int proxy, const Aabb& box) {
    if (_nodes[proxy].box.Contains(box)) {
        return false;
    }
    // The leaf keeps its node, so proxy and item survive the move. Only the inner parent is freed,
    // and InsertLeaf can take it again.
    RemoveLeaf(proxy);
    _nodes[proxy].box = Fatten(box);
    InsertLeaf(proxy);
    return true;
}

void AabbTree::Clear() {
    _nodes.clear();
    _root = kNull;
    _freeList = kNull;
    _leafCount = 0;
}

void AabbTree::InsertLeaf(int leaf) {
    if (_root == kNull) {
        _root = leaf;
        _nodes[leaf].parent = kNull;
        return;
    }
    // Descend toward the sibling that grows the tree's total area least.
    const Aabb leafBox = _nodes[leaf].box;
    int index = _root;
    while (!_nodes[index].IsLeaf()) {
        const Node& node = _nodes[index];
        const float area = node.box.HalfArea();
        const float combinedArea = Aabb::Union(node.box, leafBox).HalfArea();
        // Cost of a new parent for this node and the leaf; pushing the leaf lower adds the inherited growth.
        const float cost = 2.0f * combinedArea;
        // Going lower enlarges this node as well. With area 10 and combined area 12, stopping here
        // costs 24 and the inherited growth is 4; a leaf child whose merged area is 7 then costs
        // 11, so the descent goes on.
        const float inherited = 2.0f * (combinedArea - area);
        // A leaf child would need a new parent, so its whole merged area counts; an inner child
        // already exists, so only its growth does.
        auto childCost = [&](int child) {
            const Aabb merged = Aabb::Union(leafBox, _nodes[child].box);
            if (_nodes[child].IsLeaf()) {
                return merged.HalfArea() + inherited;
            }
            return merged.HalfArea() - _nodes[child].box.HalfArea() + inherited;
        };
        const float cost1 = childCost(node.child1);
        const float cost2 = childCost(node.child2);
        if (cost < cost1 && cost < cost2) {
            break;
        }
        index = cost1 < cost2 ? node.child1 : node.child2;
    }

    const int sibling = index;
    const int oldParent = _nodes[sibling].parent;
    // May reallocate the nodes, which is why the leaf's box was copied and the sibling and old
    // parent are held as indices.
    const int newParent = AllocateNode();
    _nodes[newParent].parent = oldParent;
    _nodes[newParent].box = Aabb::Union(leafBox, _nodes[sibling].box);
    _nodes[newParent].height = _nodes[sibling].height + 1;
    _nodes[newParent].child1 = sibling;
    _nodes[newParent].child2 = leaf;
    _nodes[sibling].parent = newParent;
    _nodes[leaf].parent = newParent;
    if (oldParent == kNull) {
        _root = newParent;
    } else if (_nodes[oldParent].child1 == sibling) {
        _nodes[oldParent].child1 = newParent;
    } else {
        _nodes[oldParent].child2 = newParent;
    }
    Refit(_nodes[leaf].parent);
}

void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == _root) {
        _root = kNull;
        return;
    }
    // A leaf that is not the root has a parent, and an inner node has exactly two children, so the
    // sibling can take the parent's place.
    const int parent = _nodes[leaf].parent;
    const int grandParent = _nodes[parent].parent;
    const int sibling = _nodes[parent].child1 == leaf ? _nodes[parent].child2 : _nodes[parent].child1;
    // The sibling becomes the root with its box and height unchanged, and no ancestor is left to
    // refit.
    if (grandParent == kNull) {
        _root = sibling;
        _nodes[sibling].parent = kNull;
        FreeNode(parent);
        return;
    }
    if (_nodes[grandParent].child1 == parent) {
        _nodes[grandParent].child1 = sibling;
    } else {
        _nodes[grandParent].child2 = sibling;
    }
    _nodes[sibling].parent = grandParent;
    FreeNode(parent);
    Refit(grandParent);
}

// Walks up from `node`, rebalancing and refitting boxes and heights.
void AabbTree::Refit(int node) {
    int index = node;
    while (index != kNull) {
        // Balance may put another node in this place, so the climb continues from the returned
        // one. The children's heights are already current because the walk goes upward.
        index = Balance(index);
        Node& n = _nodes[index];
        n.height = 1 + std::max(_nodes[n.child1].height, _nodes[n.child2].height);
        n.box = Aabb::Union(_nodes[n.child1].box, _nodes[n.child2].box);
        index = n.parent;
    }
}

// One rotation at `a` if its subtrees differ in height by more than one; returns the subtree's new root.
int AabbTree::Balance(int a) {
    Node& nodeA = _nodes[a];
    if (nodeA.IsLeaf() || nodeA.height < 2) {
        return a;
    }
    const int b = nodeA.child1;
    const int c = nodeA.child2;
    const int balance = _nodes[c].height - _nodes[b].height;

    // Promotes `up` (a child of a) over a; `other` is a's remaining child.
    auto rotate = [&](int up, bool upIsChild2) {
        Node& nodeUp = _nodes[up];
        const int f = nodeUp.child1;
        const int g = nodeUp.child2;
        nodeUp.child1 = a;
        // Take over a's parent before the next line overwrites it; otherwise the link to the rest
        // of the tree is lost.
        nodeUp.parent = _nodes[a].parent;
        _nodes[a].parent = up;
        if (nodeUp.parent == kNull) {
            _root = up;
        } else if (_nodes[nodeUp.parent].child1 == a) {
            _nodes[nodeUp.parent].child1 = up;
        } else {
            _nodes[nodeUp.parent].child2 = up;
        }
        const int other = upIsChild2 ? _nodes[a].child1 : _nodes[a].child2;
        // Keep the taller grandchild under `up`; hand the other to a.
        int keep = f;
        int give = g;
        if (_nodes[f].height < _nodes[g].height) {
            keep = g;
            give = f;
        }
        nodeUp.child2 = keep;
        if (upIsChild2) {
            _nodes[a].child2 = give;
        } else {
            _nodes[a].child1 = give;
        }
        _nodes[give].parent = a;
        // The order matters: a is now a child of `up`, so its box and height must be right before
        // those of `up` are derived from them.
        _nodes[a].box = Aabb::Union(_nodes[other].box, _nodes[give].box);
        _nodes[a].height = 1 + std::max(_nodes[other].height, _nodes[give].height);
        nodeUp.box = Aabb::Union(_nodes[a].box, _nodes[keep].box);
        nodeUp.height = 1 + std::max(_nodes[a].height, _nodes[keep].height);
        return up;
    };

    // Example: b has height 0 and c height 2, with grandchildren of heights 0 and 1. c rises and
    // keeps the taller one, a takes the other and gets height 1, and the subtree ends at height 2
    // instead of 3.
    if (balance > 1) {
        return rotate(c, true);
    }
    if (balance < -1) {
        return rotate(b, false);
    }
    return a;
}

bool AabbTree::Validate() const {
    if (_root == kNull) {
        return _leafCount == 0;
    }
    if (_nodes[_root].parent != kNull) {
        return false;
    }
    int leaves = 0;
    Stack<int> stack;
    stack.Push(_root);
    while (!stack.Empty()) {
        const int index = stack.Pop();
        const Node& n = _nodes[index];
        if (n.IsLeaf()) {
            // IsLeaf looks at child1 alone, so a half-linked node is caught here.
            if (n.height != 0 || n.child2 != kNull) {
                return false;
            }
            ++leaves;
            continue;
        }
        const Node& c1 = _nodes[n.child1];
        const Node& c2 = _nodes[n.child2];
        if (c1.parent != index || c2.parent != index) {
            return false;
        }
        if (n.height != 1 + std::max(c1.height, c2.height)) {
            return false;
        }
        // Needs no tolerance: Union copies the children's bounds without rounding.
        if (!n.box.Contains(c1.box) || !n.box.Contains(c2.box)) {
            return false;
        }
        stack.Push(n.child1);
        stack.Push(n.child2);
    }
    // The walk sees only what the root reaches, so a mismatch reveals leaves that were cut off or
    // linked twice.
    return leaves == _leafCount;
}

}  // namespace tako
