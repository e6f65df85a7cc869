#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace tako {

class Component;

// Trigger and collision contacts from the overlap state after each fixed step's FixedStep() hooks.
// A pair of overlapping registered colliders is a trigger pair when either is a trigger, else a collision pair.
// Enter on the first overlapping step, Stay (triggers only) on every overlapping step including that one, Exit on
// the first step without overlap. A pair whose collider leaves the world (disabled, deactivated, destroyed) is
// forgotten without an Exit. Per step: all Exits, then all Enters, then all Stays, each by (lower id, higher id);
// an event is delivered to every component of the trigger's object (of two triggers or two solids, the lower
// id's) and then of the other's, each with the other collider; events whose collider left earlier are skipped.
// Only pairs with a collider that moved (or joined) since the last step are tested again.
class ContactSystem final : public EngineSystem {
public:
    // The one system that RegisterPhysicsTypes() adds to the engine.
    static ContactSystem& Instance();

    void AfterFixedStep() override { Step(); }
    void Step();
    // Pairs currently overlapping.
    int PairCount() const { return static_cast<int>(_pairs.size()); }

private:
    using Handle = PhysicsWorld::Handle;

    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

    struct Pair {
        Handle first;  // receives first
        Handle second;
        int lowId = 0;
        int highId = 0;
        bool trigger = false;
    };
    struct Key {
        std::uint64_t low;
        std::uint64_t high;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return static_cast<std::size_t>(k.low * 0x9E3779B97F4A7C15ull ^ (k.high + 0x632BE59BD9B4E019ull));
        }
    };
    struct Event {
        EventKind kind;
        Pair pair;
    };

    ContactSystem() = default;
    static Key KeyOf(const Handle& a, const Handle& b);
    static Pair MakePair(const Handle& a, const Handle& b, const Collider& ca, const Collider& cb);
    void Insert(const Key& key, const Pair& pair);
    void Erase(const Key& key);
    void UpdateTriggerPairs();
    void Deliver(const Event& event);
    bool DeliverTo(const Event& event, const Handle& self, const Handle& other);

    std::unordered_map<Key, Pair, KeyHash> _pairs;
    std::vector<std::vector<Key>> _pairsOfSlot;  // by world slot: the pairs its registration takes part in
    std::vector<Pair> _triggerPairs;             // the trigger pairs by ids
    std::vector<Pair> _triggersAdded;            // this step's changes to _triggerPairs, applied before its stays
    std::vector<std::pair<int, int>> _triggersRemoved;  // by ids
    std::vector<Key> _visit;
    std::vector<Event> _exits;
    std::vector<Event> _enters;
    std::vector<Event> _stays;
    std::vector<Pair> _renewed;
    std::vector<Component*> _receivers;
};

}  // namespace tako
