/*
 * Gives each object an id and a slot in the generation table that handles are checked against.
 * Releasing the slot raises its generation, which turns old handles null before the slot is used
 * again.
 */
#include "platform/core/EngineObject.h"

namespace tako {

namespace {
int gNextId = 1;
}

std::uint32_t ObjectSlots::Acquire() {
    if (!_free.empty()) {
        const std::uint32_t slot = _free.back();
        _free.pop_back();
        return slot;
    }
    if (_generations.empty()) {
        _generations.push_back(1);  // slot 0 stays unused, so a zeroed handle never matches
    }
    _generations.push_back(1);
    return static_cast<std::uint32_t>(_generations.size() - 1);
}

void ObjectSlots::Release(std::uint32_t slot) {
    // An object in slot 1 at generation 1 leaves it at 2, so its handles no longer match, while
    // the slot's next object starts with 2.
    ++_generations[slot];
    _free.push_back(slot);
}

EngineObject::EngineObject() : _id(gNextId++), _slot(ObjectSlots::Acquire()) {
    _generation = ObjectSlots::_generations[_slot];
}

EngineObject::~EngineObject() { ReleaseHandle(); }

void EngineObject::ReleaseHandle() {
    // Without the flag, the destructor would release a second time after an early release, and
    // could cut off the slot's new object.
    if (!_handleReleased) {
        _handleReleased = true;
        ObjectSlots::Release(_slot);
    }
}

int EngineObject::PeekNextId() { return gNextId; }

}  // namespace tako
