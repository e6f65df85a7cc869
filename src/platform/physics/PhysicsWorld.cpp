/*
 * Keeps each registered collider in a reusable slot with its cached world shape, and keeps the
 * finite ones in a bounds tree as well. The scene queries first call Refresh(), which passes stale
 * slots to Recompute(); the tree then proposes candidates, Accepts() filters them by their live
 * flags and the exact shape test decides. Recompute() updates shape, bounds, tree entry, layer
 * version and moved list together, so these stay in step. Contact code reads the moved and left
 * registrations, which pile up until ClearMoved().
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace tako {
namespace {

bool IsFinite(const Aabb& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// How far the broad phase must look beyond a query shape so the exact test's slop is never cut off.
float QueryMargin(Vec3 at, float extent) {
    // At coordinate 100 with no extent the slop is 1e-5 + 2.4e-5 = 3.4e-5, so the margin is
    // 6.8e-5.
    return static_cast<float>(2.0 * Geometry::Slop(static_cast<double>(MaxAbs(at)) + extent));
}

using RawHit = PhysicsWorld::RawHit;

// The id breaks ties, so hits at equal distance come out in the same order whatever order the tree
// visits them in.
bool Before(const RawHit& a, const RawHit& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.id < b.id);
}

void Emit(std::vector<RawHit>& raw, std::vector<RaycastHit>& out) {
    std::sort(raw.begin(), raw.end(), Before);
    out.clear();
    out.reserve(raw.size());
    for (const RawHit& h : raw) {
        out.push_back(RaycastHit{Ref<Collider>(h.collider), h.distance, h.point, h.normal});
    }
}

void SortById(std::vector<Collider*>& out) {
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); });
}

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    // Never destroyed: colliders may leave it from destructors at exit.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

// Joining twice is a no-op. A freed slot is reused before the array grows, and the fresh serial
// stops handles to the slot's earlier registration from resolving.
void PhysicsWorld::Add(Collider& collider) {
    if (collider._worldSlot >= 0) {
        return;
    }
    int index;
    if (_free.empty()) {
        index = static_cast<int>(_slots.size());
        _slots.emplace_back();
    } else {
        index = _free.back();
        _free.pop_back();
    }
    Slot& s = _slots[static_cast<std::size_t>(index)];
    s = Slot{};
    s.collider = &collider;
    s.serial = _nextSerial++;
    s.watch = static_cast<int>(_watch.size());
    // Version 0 is only a placeholder: Recompute() below stores the real one, and needs the slot's
    // collider and watch index already set.
    _watch.push_back({&collider.GetTransform(), 0, index});
    collider._worldSlot = index;
    ++_count;
    Recompute(index);
}

// Layers outside 0 to 31 are not counted; Accepts() refuses them too, so no query result depends
// on them.
void PhysicsWorld::Touch(const Collider& collider) {
    const int layer = collider.Owner().Layer();
    if (layer >= 0 && layer < 32) {
        ++_layerVersions[layer];
    }
}

std::uint64_t PhysicsWorld::LayersVersion(int layerMask) {
    // Must come first: pending shape changes and moves raise the layer counters only once they are
    // recomputed.
    Refresh();
    std::uint64_t version = SceneObject::LayerChanges() + _removals;
    // Each round clears the lowest set bit: mask 5 adds layer 0, becomes 4, adds layer 2, then
    // ends at 0.
    for (unsigned bits = static_cast<unsigned>(layerMask); bits != 0; bits &= bits - 1) {
        version += _layerVersions[std::countr_zero(bits)];
    }
    return version;
}

void PhysicsWorld::Remove(Collider& collider) {
    const int index = collider._worldSlot;
    if (index < 0) {
        return;
    }
    Slot& s = _slots[static_cast<std::size_t>(index)];
    // Recorded before the slot is wiped below, which would lose the serial.
    _left.push_back({index, s.serial});
    ++_removals;  // the owner may be half destroyed: counts for every layer
    if (s.proxy != AabbTree::kNull) {
        _tree.Remove(s.proxy);
    }
    // Fills the gap with the last entry to keep the array dense, then corrects that entry's slot.
    // Removing index 1 of 4 moves entry 3 to index 1, and its slot's watch becomes 1.
    const std::size_t last = _watch.size() - 1;
    if (static_cast<std::size_t>(s.watch) != last) {
        _watch[static_cast<std::size_t>(s.watch)] = _watch[last];
        _slots[static_cast<std::size_t>(_watch[last].slot)].watch = s.watch;
    }
    _watch.pop_back();
    // The reset also clears shapeChanged and moved, so an index still queued in _changed or _moved
    // is skipped.
    s = Slot{};
    _free.push_back(index);
    collider._worldSlot = -1;
    --_count;
}

void PhysicsWorld::ShapeChanged(const Collider& collider) {
    if (collider._worldSlot < 0) {
        return;  // computed afresh when it joins
    }
    Slot& s = _slots[static_cast<std::size_t>(collider._worldSlot)];
    // The flag queues a slot once, so several setter calls between two refreshes cost one
    // recompute.
    if (!s.shapeChanged) {
        s.shapeChanged = true;
        _changed.push_back(collider._worldSlot);
    }
}

void PhysicsWorld::Recompute(int index) {
    Slot& s = _slots[static_cast<std::size_t>(index)];
    Watch& w = _watch[static_cast<std::size_t>(s.watch)];
    w.worldVersion = w.transform->WorldVersion();
    s.shape = s.collider->ComputeShape(*w.transform);
    s.bounds = s.shape.Bounds();
    s.shapeChanged = false;
    Touch(*s.collider);
    // Queued once until ClearMoved(), however often the shape is recomputed in between.
    if (!s.moved) {
        s.moved = true;
        _moved.push_back(index);
    }
    // A shape with infinite or NaN bounds stays registered but leaves the tree, so no query finds
    // it and Overlaps() answers false. It is inserted again once its bounds are finite.
    if (!IsFinite(s.bounds)) {
        if (s.proxy != AabbTree::kNull) {
            _tree.Remove(s.proxy);
            s.proxy = AabbTree::kNull;
        }
    } else if (s.proxy == AabbTree::kNull) {
        s.proxy = _tree.Insert(s.bounds, index);
    } else {
        _tree.Move(s.proxy, s.bounds);
    }
}

void PhysicsWorld::Refresh() {
    for (const int index : _changed) {
        // A slot freed (and perhaps reused) since it was queued has its flag cleared.
        if (_slots[static_cast<std::size_t>(index)].shapeChanged) {
            Recompute(index);
        }
    }
    _changed.clear();
    // Every watched transform recorded its version when its shape was computed, so when no transform has
    // changed since the last scan there is nothing to compare.
    const std::uint64_t latest = Transform::LatestWorldVersion();
    if (latest == _scannedWorldVersion) {
        return;
    }
    _scannedWorldVersion = latest;
    for (const Watch& w : _watch) {
        // A slot just recomputed from _changed already holds the current version, so it is not
        // computed twice.
        if (w.worldVersion != w.transform->WorldVersion()) {
            Recompute(w.slot);
        }
    }
}

bool PhysicsWorld::Accepts(const Slot& s, int layerMask) const {
    const Collider& c = *s.collider;
    const SceneObject& owner = c.Owner();
    const int layer = owner.Layer();
    // The range test must precede the shift, which is undefined for a negative count or one of 32
    // and more. Mask 8 accepts layer 3, since 8 >> 3 is 1; mask -1 has all 32 bits set.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0 && c.IsEnabled() && !c.IsDestroyed() &&
           owner.ActiveInHierarchy() && !owner.IsDestroyed();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 dir, float maxDist, int layerMask) {
    Refresh();
    std::optional<RawHit> best;
    _tree.QuerySegment(origin, dir, maxDist, QueryMargin(origin, 0.0f), [&](int index, float) {
        const Slot& s = _slots[static_cast<std::size_t>(index)];
        if (Accepts(s, layerMask)) {
            if (auto hit = s.shape.Raycast(origin, dir, maxDist)) {
                const RawHit raw{hit->distance, s.collider->Id(), s.collider, hit->point, hit->normal};
                // The exact test runs to the full maxDist, so a hit level with the best one still
                // competes by id.
                if (!best || Before(raw, *best)) {
                    best = raw;
                }
            }
        }
        // Nothing farther than the best hit can come first.
        return best ? std::min(maxDist, best->distance) : maxDist;
    });
    if (!best) {
        return std::nullopt;
    }
    return RaycastHit{Ref<Collider>(best->collider), best->distance, best->point, best->normal};
}

void PhysicsWorld::RaycastAll(Vec3 origin, Vec3 dir, float maxDist, int layerMask, std::vector<RaycastHit>& out) {
    Refresh();
    // The buffer is shared by the multi-hit queries, so they must not be nested or run
    // concurrently.
    std::vector<RawHit>& raw = _scratch;
    raw.clear();
    _tree.QuerySegment(origin, dir, maxDist, QueryMargin(origin, 0.0f), [&](int index, float) {
        const Slot& s = _slots[static_cast<std::size_t>(index)];
        if (Accepts(s, layerMask)) {
            if (auto hit = s.shape.Raycast(origin, dir, maxDist)) {
                raw.push_back({hit->distance, s.collider->Id(), s.collider, hit->point, hit->normal});
            }
        }
        // Never shortens the search, because farther hits are wanted as well.
        return maxDist;
    });
    Emit(raw, out);
}

void PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 dir, float maxDist, int layerMask,
                                 std::vector<RaycastHit>& out) {
    Refresh();
    std::vector<RawHit>& raw = _scratch;
    raw.clear();
    // The tree sees the sweep as a segment widened by the radius: 0.5 at the world origin becomes
    // about 0.50002 with the margin.
    _tree.QuerySegment(origin, dir, maxDist, radius + QueryMargin(origin, radius), [&](int index, float) {
        const Slot& s = _slots[static_cast<std::size_t>(index)];
        if (Accepts(s, layerMask)) {
            if (auto hit = s.shape.SphereCast(origin, radius, dir, maxDist)) {
                raw.push_back({hit->distance, s.collider->Id(), s.collider, hit->point, hit->normal});
            }
        }
        return maxDist;
    });
    Emit(raw, out);
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask, std::vector<Collider*>& out) {
    Refresh();
    out.clear();
    ColliderShape query;
    query.kind = ColliderShape::Kind::Sphere;
    query.sphere = {center, radius};
    // The tree compares only axis-aligned bounds, so a candidate near a corner of the query's box
    // may still fail the exact test.
    _tree.Query(query.Bounds(), [&](int index) {
        const Slot& s = _slots[static_cast<std::size_t>(index)];
        if (Accepts(s, layerMask) && query.Overlaps(s.shape)) {
            out.push_back(s.collider);
        }
    });
    SortById(out);
}

void PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, int layerMask,
                              std::vector<Collider*>& out) {
    Refresh();
    out.clear();
    ColliderShape query;
    query.kind = ColliderShape::Kind::Box;
    query.box = {center, halfExtents, rotation};
    _tree.Query(query.Bounds(), [&](int index) {
        const Slot& s = _slots[static_cast<std::size_t>(index)];
        if (Accepts(s, layerMask) && query.Overlaps(s.shape)) {
            out.push_back(s.collider);
        }
    });
    SortById(out);
}

// Slot 4 with serial 9, freed and reused under serial 12, makes the handle {4, 9} resolve to null.
// Flags are read live, so a collider that is registered but no longer active also gives null.
Collider* PhysicsWorld::Resolve(const Handle& handle) const {
    if (handle.slot < 0 || handle.slot >= static_cast<int>(_slots.size())) {
        return nullptr;
    }
    const Slot& s = _slots[static_cast<std::size_t>(handle.slot)];
    if (s.collider == nullptr || s.serial != handle.serial || !Accepts(s, -1)) {
        return nullptr;
    }
    return s.collider;
}

// The stored indices stay valid because _slots never shrinks. Without resetting the flags, later
// changes of these slots would not be queued again.
void PhysicsWorld::ClearMoved() {
    for (const int index : _moved) {
        _slots[static_cast<std::size_t>(index)].moved = false;
    }
    _moved.clear();
    _left.clear();
}

// Serials are not compared and shapes are not refreshed here: both handles must name current
// registrations, and Refresh() must have run after the last change.
bool PhysicsWorld::Overlaps(const Handle& a, const Handle& b) const {
    const Slot& sa = _slots[static_cast<std::size_t>(a.slot)];
    const Slot& sb = _slots[static_cast<std::size_t>(b.slot)];
    if (sa.proxy == AabbTree::kNull || sb.proxy == AabbTree::kNull || !sa.bounds.Overlaps(sb.bounds)) {
        return false;
    }
    return sa.shape.Overlaps(sb.shape);
}

}  // namespace tako
