#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/EngineObject.h"

namespace tako {

namespace detail {
// Thrown when a null handle is dereferenced; the platform catches it where it called game code.
[[noreturn]] void ThrowNullRef(const char* what);

template <class T>
const EngineObject* AsEngineObject(const T* p) {
    if constexpr (std::is_base_of_v<EngineObject, T>) {
        return p;
    } else {
        return dynamic_cast<const EngineObject*>(p);
    }
}
}  // namespace detail

// Weak handle to a scene object, a component or an interface a component implements. Get() is null once the
// target has been destroyed (also by a scene unload). Raw pointers live only inside one call; fields are Refs.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) {
        Assign(other.Get());
    }

    T* Get() const { return _ptr != nullptr && ObjectSlots::IsLive(_slot, _generation) ? _ptr : nullptr; }
    T* operator->() const {
        T* p = Get();
        if (p == nullptr) {
            detail::ThrowNullRef("Ref dereferenced after its target was destroyed, or never set");
        }
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    // The engine object slot the handle names (see EngineObject::HandleSlot); meaningful while Get() is not null.
    std::uint32_t HandleSlot() const { return _slot; }
    // The same handle (target and generation), without asking whether it is alive.
    bool SameHandle(const Ref& other) const {
        return _ptr == other._ptr && _slot == other._slot && _generation == other._generation;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Assign(T* target) {
        static_assert(std::is_polymorphic_v<T>, "Ref<T> needs a polymorphic target type");
        if (target == nullptr) {
            return;
        }
        const EngineObject* object = detail::AsEngineObject(target);
        if (object == nullptr || !object->IsAlive()) {
            return;
        }
        _ptr = target;
        _slot = object->HandleSlot();
        _generation = object->HandleGeneration();
    }

    T* _ptr = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace tako
