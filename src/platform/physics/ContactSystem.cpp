#include "platform/physics/ContactSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/SceneObject.h"

namespace tako {
namespace {

const char* HookName(int kind) {
    static const char* const names[] = {"TriggerEnter", "TriggerStay", "TriggerExit", "CollisionEnter",
                                        "CollisionExit"};
    return names[kind];
}

}  // namespace

ContactSystem& ContactSystem::Instance() {
    // Never destroyed: the engine keeps a pointer to it until exit.
    static ContactSystem* system = new ContactSystem();
    return *system;
}

ContactSystem::Key ContactSystem::KeyOf(const Handle& a, const Handle& b) {
    return a.serial < b.serial ? Key{a.serial, b.serial} : Key{b.serial, a.serial};
}

ContactSystem::Pair ContactSystem::MakePair(const Handle& a, const Handle& b, const Collider& ca,
                                            const Collider& cb) {
    Pair p;
    p.trigger = ca.IsTrigger() || cb.IsTrigger();
    p.lowId = std::min(ca.Id(), cb.Id());
    p.highId = std::max(ca.Id(), cb.Id());
    // The trigger's object first; of two triggers or two solids, the lower id's.
    bool aFirst = ca.Id() < cb.Id();
    if (ca.IsTrigger() != cb.IsTrigger()) {
        aFirst = ca.IsTrigger();
    }
    p.first = aFirst ? a : b;
    p.second = aFirst ? b : a;
    return p;
}

namespace {
// Colliders of one object, or of an object and its ancestor, form one body and never touch each other: a
// friend's trigger child must not report its own parent's collider.
bool OneBody(const Collider& a, const Collider& b) {
    const SceneObject& oa = a.Owner();
    const SceneObject& ob = b.Owner();
    return &oa == &ob || oa.IsDescendantOf(ob) || ob.IsDescendantOf(oa);
}
}  // namespace

void ContactSystem::Insert(const Key& key, const Pair& pair) {
    _pairs.emplace(key, pair);
    for (const int slot : {pair.first.slot, pair.second.slot}) {
        if (_pairsOfSlot.size() <= static_cast<std::size_t>(slot)) {
            _pairsOfSlot.resize(static_cast<std::size_t>(slot) + 1);
        }
        _pairsOfSlot[static_cast<std::size_t>(slot)].push_back(key);
    }
    if (pair.trigger) {
        _triggersAdded.push_back(pair);
    }
}

void ContactSystem::Erase(const Key& key) {
    const auto it = _pairs.find(key);
    if (it == _pairs.end()) {
        return;
    }
    for (const int slot : {it->second.first.slot, it->second.second.slot}) {
        std::vector<Key>& keys = _pairsOfSlot[static_cast<std::size_t>(slot)];
        const auto at = std::find(keys.begin(), keys.end(), key);
        if (at != keys.end()) {
            *at = keys.back();
            keys.pop_back();
        }
    }
    if (it->second.trigger) {
        _triggersRemoved.push_back({it->second.lowId, it->second.highId});
    }
    _pairs.erase(it);
}

void ContactSystem::UpdateTriggerPairs() {
    const auto byIds = [](const Pair& x, const Pair& y) {
        return x.lowId < y.lowId || (x.lowId == y.lowId && x.highId < y.highId);
    };
    if (!_triggersRemoved.empty()) {
        std::sort(_triggersRemoved.begin(), _triggersRemoved.end());
        std::erase_if(_triggerPairs, [this](const Pair& p) {
            return std::binary_search(_triggersRemoved.begin(), _triggersRemoved.end(),
                                      std::pair<int, int>{p.lowId, p.highId});
        });
        _triggersRemoved.clear();
    }
    if (!_triggersAdded.empty()) {
        std::sort(_triggersAdded.begin(), _triggersAdded.end(), byIds);
        const auto middle = static_cast<std::ptrdiff_t>(_triggerPairs.size());
        _triggerPairs.insert(_triggerPairs.end(), _triggersAdded.begin(), _triggersAdded.end());
        std::inplace_merge(_triggerPairs.begin(), _triggerPairs.begin() + middle, _triggerPairs.end(), byIds);
        _triggersAdded.clear();
    }
}

void ContactSystem::Step() {
    PhysicsWorld& world = PhysicsWorld::Instance();
    world.Refresh();
    _exits.clear();
    _enters.clear();
    _stays.clear();
    _renewed.clear();

    // Known pairs: forget those whose collider left, test again those with a moved collider. Only the pairs of
    // the colliders that left or moved are visited.
    _visit.clear();
    world.ForEachLeft([&](const Handle& left) {
        if (static_cast<std::size_t>(left.slot) < _pairsOfSlot.size()) {
            for (const Key& key : _pairsOfSlot[static_cast<std::size_t>(left.slot)]) {
                if (key.low == left.serial || key.high == left.serial) {
                    _visit.push_back(key);
                }
            }
        }
    });
    for (const Key& key : _visit) {
        Erase(key);
    }
    _visit.clear();
    world.ForEachMoved([&](const Handle& moved) {
        if (static_cast<std::size_t>(moved.slot) < _pairsOfSlot.size()) {
            const std::vector<Key>& keys = _pairsOfSlot[static_cast<std::size_t>(moved.slot)];
            _visit.insert(_visit.end(), keys.begin(), keys.end());
        }
    });
    for (const Key& key : _visit) {
        const auto it = _pairs.find(key);
        if (it == _pairs.end()) {
            continue;  // a pair of two moved colliders, handled from the other one
        }
        const Pair p = it->second;
        const Collider* a = world.Resolve(p.first);
        const Collider* b = world.Resolve(p.second);
        if (a == nullptr || b == nullptr) {
            Erase(key);
            continue;
        }
        const bool overlapping = world.Overlaps(p.first, p.second);
        const bool trigger = a->IsTrigger() || b->IsTrigger();
        if (!overlapping || trigger != p.trigger) {
            _exits.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p});
            if (overlapping) {
                // The kind changed: the old contact ends and a new one begins.
                _renewed.push_back(MakePair(p.first, p.second, *a, *b));
            }
            Erase(key);
        }
    }
    for (const Pair& p : _renewed) {
        Insert(KeyOf(p.first, p.second), p);
        _enters.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p});
    }

    // New pairs: only a collider that moved or joined can have started to overlap.
    world.ForEachMoved([&](const Handle& moved) {
        world.ForEachNear(moved, [&](const Handle& near) {
            if (world.Moved(near) && near.slot < moved.slot) {
                return;  // found from `near` already
            }
            const Key key = KeyOf(moved, near);
            if (_pairs.count(key) != 0 || !world.Overlaps(moved, near)) {
                return;
            }
            const Collider* a = world.Resolve(moved);
            const Collider* b = world.Resolve(near);
            if (a == nullptr || b == nullptr || OneBody(*a, *b)) {
                return;
            }
            const Pair p = MakePair(moved, near, *a, *b);
            Insert(key, p);
            _enters.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p});
        });
    });
    world.ClearMoved();

    // Stays: every trigger pair, kept in delivery order. A step erases all the pairs it ends before it inserts
    // any, so this step's removals name pairs of the list as it stands and its insertions come after them.
    UpdateTriggerPairs();
    for (const Pair& p : _triggerPairs) {
        _stays.push_back({EventKind::TriggerStay, p});
    }

    const auto byIds = [](const Event& x, const Event& y) {
        return x.pair.lowId < y.pair.lowId || (x.pair.lowId == y.pair.lowId && x.pair.highId < y.pair.highId);
    };
    std::sort(_exits.begin(), _exits.end(), byIds);
    std::sort(_enters.begin(), _enters.end(), byIds);
    // Hooks may change the world but cannot start another step, so the lists stay put while delivering.
    for (const Event& e : _exits) {
        Deliver(e);
    }
    for (const Event& e : _enters) {
        Deliver(e);
    }
    for (const Event& e : _stays) {
        Deliver(e);
    }
}

void ContactSystem::Deliver(const Event& event) {
    if (DeliverTo(event, event.pair.first, event.pair.second)) {
        DeliverTo(event, event.pair.second, event.pair.first);
    }
}

// Calls the hook on every live component of self's object, with the other collider. False once either collider
// has left the world (the rest of the event is then skipped).
bool ContactSystem::DeliverTo(const Event& event, const Handle& self, const Handle& other) {
    PhysicsWorld& world = PhysicsWorld::Instance();
    Collider* selfCollider = world.Resolve(self);
    Collider* otherCollider = world.Resolve(other);
    if (selfCollider == nullptr || otherCollider == nullptr) {
        return false;
    }
    // Snapshot of the receivers; nested deliveries (none today) would stack above it.
    const std::size_t begin = _receivers.size();
    const SceneObject& owner = selfCollider->Owner();
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        _receivers.push_back(&owner.ComponentAt(i));
    }
    const Ref<Collider> otherRef(otherCollider);
    bool valid = true;
    for (std::size_t i = begin; i < _receivers.size(); ++i) {
        if (world.Resolve(self) == nullptr || world.Resolve(other) == nullptr) {
            valid = false;
            break;
        }
        Component* c = _receivers[i];
        if (!c->IsAlive() || c->IsDestroyed()) {
            continue;
        }
        Collider& arg = *otherRef.Get();
        try {
            switch (event.kind) {
                case EventKind::TriggerEnter: c->TriggerEnter(arg); break;
                case EventKind::TriggerStay: c->TriggerStay(arg); break;
                case EventKind::TriggerExit: c->TriggerExit(arg); break;
                case EventKind::CollisionEnter: c->CollisionEnter(arg); break;
                case EventKind::CollisionExit: c->CollisionExit(arg); break;
            }
        } catch (...) {
            const std::string where =
                std::string(HookName(static_cast<int>(event.kind))) + " of " + c->GetTypeInfo().Name();
            ReportCaughtException(where, std::current_exception());
        }
    }
    _receivers.resize(begin);
    return valid;
}

}  // namespace tako
