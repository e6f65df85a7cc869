/*
 * Holds handlers in a shared list that is replaced, not edited, on each change, so a running
 * Invoke keeps the list it started with. Member and free functions are identified by target,
 * pointer type and pointer bytes, while AddListener callables are identified by token. Entries
 * whose target is an EngineObject also remember its handle slot and generation, which Invoke
 * checks before the call.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/EngineObject.h"
#include "platform/core/Exceptions.h"

namespace tako {

// Multicast callback list. Add appends (duplicates allowed); Remove takes away the last equal entry (same target
// and member, or same function); Invoke calls a snapshot of the list in order, so handlers added or removed
// during an invoke take effect from the next one. A handler whose target component or object has been destroyed
// is skipped. A handler that throws is reported and the remaining ones still run.
template <class... Args>
class Event {
public:
    using Token = std::uint64_t;

    // `target` may be of a class derived from the method's class (Add(this, &Friend::OnSwipe) in a subclass).
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    void Add(T* target, void (C::*method)(Args...)) {
        // With multiple inheritance a T* and its C* can hold different addresses. Add and Remove
        // both convert to C* first, so their keys compare equal.
        C* self = target;
        Entry e = MakeMemberEntry(self, method);
        e.call = [self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); };
        Append(std::move(e));
    }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    void Add(T* target, void (C::*method)(Args...) const) {
        C* self = target;
        Entry e = MakeMemberEntry(self, method);
        e.call = [self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); };
        Append(std::move(e));
    }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    void Remove(T* target, void (C::*method)(Args...)) {
        C* self = target;
        RemoveLast(MakeMemberEntry(self, method));
    }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    void Remove(T* target, void (C::*method)(Args...) const) {
        C* self = target;
        RemoveLast(MakeMemberEntry(self, method));
    }

    void Add(void (*function)(Args...)) {
        Entry e = MakeFunctionEntry(function);
        e.call = function;
        Append(std::move(e));
    }
    void Remove(void (*function)(Args...)) { RemoveLast(MakeFunctionEntry(function)); }

    // Any callable; removable only by the returned token.
    Token AddListener(std::function<void(Args...)> fn) {
        Entry e;
        // Counting up before use makes the first token 1, which leaves 0 to mark entries that have
        // no token.
        const Token token = ++_nextToken;
        e.token = token;
        e.call = std::move(fn);
        Append(std::move(e));
        return token;
    }
    void RemoveListener(Token token) {
        Entry key;
        key.token = token;
        // The key has no type, so a token of 0 matches nothing, not even member or function
        // entries.
        RemoveLast(key);
    }

    void Invoke(Args... args) const {
        // This copy of the pointer keeps the entries alive even if a handler adds, removes or
        // clears.
        const std::shared_ptr<const std::vector<Entry>> snapshot = _entries;
        if (!snapshot) {
            return;
        }
        for (const Entry& e : *snapshot) {
            // Checked right before each call, so a target destroyed by an earlier handler in this
            // same invoke is skipped too. Entries without an EngineObject get no such check and
            // must be removed before what they use dies.
            if (e.hasObject && !ObjectSlots::IsLive(e.slot, e.generation)) {
                continue;
            }
            // The arguments are passed as lvalues, not forwarded: moving them into the first
            // handler could leave later ones with emptied values.
            CallGuarded("event handler", [&] { e.call(args...); });
        }
    }

    int Count() const { return _entries ? static_cast<int>(_entries->size()) : 0; }
    bool Empty() const { return Count() == 0; }
    // The token counter is kept, so a token from before the clear cannot match a listener added
    // later.
    void Clear() { _entries.reset(); }

private:
    // Room for four pointers, 32 bytes on a 64-bit platform; a larger member pointer stops the
    // build in MakeMemberEntry.
    static constexpr std::size_t KeySize = sizeof(void*) * 4;

    struct Entry {
        std::function<void(Args...)> call;
        const void* target = nullptr;
        const std::type_info* type = nullptr;
        // Zeroed so that the bytes beyond a shorter pointer compare equal in SameAs.
        unsigned char key[KeySize] = {};
        Token token = 0;
        bool hasObject = false;
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;

        // If either side has a token, only tokens count. Otherwise the pointer types are compared
        // before the raw bytes, as bytes alone mean nothing across different types.
        bool SameAs(const Entry& o) const {
            if (token != 0 || o.token != 0) {
                return token == o.token;
            }
            return target == o.target && type != nullptr && o.type != nullptr && *type == *o.type &&
                   std::memcmp(key, o.key, KeySize) == 0;
        }
    };

    template <class T, class M>
    static Entry MakeMemberEntry(T* target, M method) {
        static_assert(sizeof(M) <= KeySize, "member pointer too large for the event key");
        Entry e;
        e.target = static_cast<const void*>(target);
        e.type = &typeid(M);
        std::memcpy(e.key, &method, sizeof(M));
        // dynamic_cast needs a polymorphic source, and a class without virtual functions cannot
        // derive from EngineObject. The cast also finds the EngineObject part when the method
        // belongs to a separate interface class.
        if constexpr (std::is_polymorphic_v<T>) {
            const EngineObject* object = nullptr;
            if constexpr (std::is_base_of_v<EngineObject, T>) {
                object = target;
            } else {
                object = dynamic_cast<const EngineObject*>(target);
            }
            if (object != nullptr) {
                e.hasObject = true;
                e.slot = object->HandleSlot();
                e.generation = object->HandleGeneration();
            }
        }
        return e;
    }

    // There is no target here, so the entry has no liveness check and stays callable until it is
    // removed.
    static Entry MakeFunctionEntry(void (*function)(Args...)) {
        Entry e;
        e.type = &typeid(function);
        std::memcpy(e.key, &function, sizeof(function));
        return e;
    }

    // Always builds a new vector, even for one entry, because an Invoke further up the stack may
    // be walking the old one. Each change therefore costs a copy of the list.
    void Append(Entry e) {
        auto next = _entries ? std::make_shared<std::vector<Entry>>(*_entries) : std::make_shared<std::vector<Entry>>();
        next->push_back(std::move(e));
        _entries = std::move(next);
    }

    void RemoveLast(const Entry& key) {
        if (!_entries) {
            return;
        }
        // Walks backwards, testing i before lowering it so the unsigned index can stop at 0. With
        // A, B, A and a key for A, index 2 goes first and A, B remain.
        for (std::size_t i = _entries->size(); i-- > 0;) {
            if ((*_entries)[i].SameAs(key)) {
                auto next = std::make_shared<std::vector<Entry>>(*_entries);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _entries = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Entry>> _entries;
    Token _nextToken = 0;
};

}  // namespace tako
