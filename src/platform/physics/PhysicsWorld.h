#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/AabbTree.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

namespace tako {

class Transform;

// The platform's collider registry and broad phase. Colliders join on Enabled() and leave on Disabled() (and
// at destruction). World shapes are cached and refreshed before every query and contact step: colliders report
// changes of their own shape, and each transform's world version is compared with the one the cached shape was
// computed at, so a teleport or resize is seen at once.
// Layer, enabled and active flags are read live. Game code uses Physics; this class is its engine.
class PhysicsWorld {
public:
    static PhysicsWorld& Instance();

    // Queries; `dir` must be unit length and maxDist > 0 (Physics checks both). Results are sorted.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 dir, float maxDist, int layerMask);
    void RaycastAll(Vec3 origin, Vec3 dir, float maxDist, int layerMask, std::vector<RaycastHit>& out);
    void SphereCastAll(Vec3 origin, float radius, Vec3 dir, float maxDist, int layerMask,
                       std::vector<RaycastHit>& out);
    void OverlapSphere(Vec3 center, float radius, int layerMask, std::vector<Collider*>& out);
    void OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, int layerMask, std::vector<Collider*>& out);

    // Registered colliders (enabled, on active objects); for tests and benchmarks.
    int ColliderCount() const { return _count; }

    // Changes whenever a collider on one of the mask's layers moves, changes shape, joins or leaves (after
    // bringing the cached shapes up to date), or when any object changes layer. Unchanged: every query against
    // those layers answers as before. Lets callers keep results of queries until the world they asked about
    // changes.
    std::uint64_t LayersVersion(int layerMask);

    // A hit before conversion, with the collider id for ordering.
    struct RawHit {
        float distance;
        int id;
        Collider* collider;
        Vec3 point;
        Vec3 normal;
    };

    // --- For the contact step ---
    // A registration: the slot index and the serial it had when read. The serial changes with every
    // registration, so a collider switched off and on again is a new participant.
    struct Handle {
        int slot = -1;
        std::uint64_t serial = 0;
    };
    // Brings every cached shape up to date.
    void Refresh();
    // The collider registered under the handle, or null when it left the world since (or is being destroyed).
    Collider* Resolve(const Handle& handle) const;
    // visit(handle) for every registration whose shape changed (or that joined) since the last ClearMoved().
    template <class Visit>
    void ForEachMoved(Visit&& visit) const;
    bool Moved(const Handle& handle) const { return _slots[static_cast<std::size_t>(handle.slot)].moved; }
    // visit(handle) for every registration that left the world since the last ClearMoved().
    template <class Visit>
    void ForEachLeft(Visit&& visit) const {
        for (const Handle& h : _left) {
            visit(h);
        }
    }
    void ClearMoved();
    // visit(handle) for every registration whose bounds overlap those of `handle`.
    template <class Visit>
    void ForEachNear(const Handle& handle, Visit&& visit) const;
    // Exact closed overlap of two registered colliders' current shapes.
    bool Overlaps(const Handle& a, const Handle& b) const;

private:
    friend class Collider;

    struct Slot {
        Collider* collider = nullptr;  // null while free
        std::uint64_t serial = 0;
        ColliderShape shape;
        Aabb bounds;
        int proxy = AabbTree::kNull;  // null while the shape is not finite
        int watch = -1;               // index in _watch
        bool moved = false;
        bool shapeChanged = false;
    };
    // The hot part of the refresh scan, kept dense: each registered collider's transform and the world
    // version its cached shape was computed at.
    struct Watch {
        const Transform* transform;
        std::uint64_t worldVersion;
        int slot;
    };

    PhysicsWorld() = default;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Called by a collider whose authored shape (or trigger flag) changed.
    void ShapeChanged(const Collider& collider);
    void Recompute(int slot);
    void Touch(const Collider& collider);
    bool Accepts(const Slot& slot, int layerMask) const;

    std::vector<Slot> _slots;
    std::vector<int> _free;
    std::vector<Watch> _watch;
    std::vector<int> _changed;  // slots whose collider reported a shape change
    std::vector<int> _moved;    // slots with `moved` set
    std::vector<Handle> _left;  // registrations removed since the last ClearMoved()
    AabbTree _tree;
    std::vector<RawHit> _scratch;  // reused by the multi-hit queries (they call no game code)
    std::uint64_t _nextSerial = 1;
    int _count = 0;
    std::uint64_t _scannedWorldVersion = 0;  // Transform::LatestWorldVersion() at the last full scan
    std::uint64_t _layerVersions[32] = {};   // shape changes and joins, per layer
    std::uint64_t _removals = 0;
};

template <class Visit>
void PhysicsWorld::ForEachMoved(Visit&& visit) const {
    for (const int i : _moved) {
        const Slot& s = _slots[static_cast<std::size_t>(i)];
        if (s.collider != nullptr && s.moved) {
            visit(Handle{i, s.serial});
        }
    }
}

template <class Visit>
void PhysicsWorld::ForEachNear(const Handle& handle, Visit&& visit) const {
    const Slot& s = _slots[static_cast<std::size_t>(handle.slot)];
    if (s.proxy == AabbTree::kNull) {
        return;
    }
    _tree.Query(s.bounds, [&](int other) {
        if (other != handle.slot) {
            visit(Handle{other, _slots[static_cast<std::size_t>(other)].serial});
        }
    });
}

}  // namespace tako
