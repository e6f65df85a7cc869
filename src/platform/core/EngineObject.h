#pragma once

#include <cstdint>
#include <vector>

namespace tako {

class EngineObject;

// Slot table behind Ref<T>: a slot's generation changes when its object is destroyed, so every handle that
// remembers the old generation reads null from then on. Slots are reused; generations never repeat for a slot.
class ObjectSlots {
public:
    static bool IsLive(std::uint32_t slot, std::uint32_t generation) {
        return slot < _generations.size() && _generations[slot] == generation;
    }

private:
    friend class EngineObject;
    static std::uint32_t Acquire();
    static void Release(std::uint32_t slot);

    static inline std::vector<std::uint32_t> _generations;
    static inline std::vector<std::uint32_t> _free;
};

// Base of everything with an identity: scene objects, components, loaded assets. Ids come from one global
// counter, start at 1, increase with every creation and are never reused or reset.
class EngineObject {
public:
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    int Id() const { return _id; }
    // False once the object has been destroyed (its handles read null).
    bool IsAlive() const { return ObjectSlots::IsLive(_slot, _generation); }

    std::uint32_t HandleSlot() const { return _slot; }
    std::uint32_t HandleGeneration() const { return _generation; }

    // The id the next created object will get.
    static int PeekNextId();

protected:
    EngineObject();
    // Makes every handle to this object read null. Idempotent.
    void ReleaseHandle();

private:
    int _id;
    std::uint32_t _slot;
    std::uint32_t _generation;
    bool _handleReleased = false;
};

}  // namespace tako
