#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Ref.h"

namespace tako {

// The live members of one component kind (cameras, renderers, particle systems), in id order. Members
// join in Enabled() and leave in Disabled(); entries whose target is gone (freed without hooks) are dropped
// on the next walk.
template <class T>
class ComponentRegistry {
public:
    void Add(T& item) {
        const auto at = std::lower_bound(_items.begin(), _items.end(), item.Id(),
                                         [](const Ref<T>& r, int id) { return Key(r) < id; });
        if (at != _items.end() && at->Get() == &item) return;
        _items.insert(at, Ref<T>(item));
    }
    void Remove(T& item) {
        const auto it = std::find_if(_items.begin(), _items.end(), [&](const Ref<T>& r) { return r.Get() == &item; });
        if (it != _items.end()) _items.erase(it);
    }
    // Live members in id order (also drops stale entries).
    const std::vector<Ref<T>>& Live() {
        std::erase_if(_items, [](const Ref<T>& r) { return r.Get() == nullptr; });
        return _items;
    }

private:
    // A stale entry sorts first; Live() removes it.
    static int Key(const Ref<T>& r) { return r.Get() != nullptr ? r.Get()->Id() : 0; }
    std::vector<Ref<T>> _items;
};

}  // namespace tako
