#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"

namespace tako {

// The live members of one component kind (cameras, renderers, particle systems), in id order. Members
// join in Enabled() and leave in Disabled(); entries whose target is gone (freed without hooks) are dropped
// on the next walk. Joining and leaving find their place by id (a level enables and disables thousands of
// renderers at its start); a member that leaves only blanks its entry, and the next walk closes the gaps.
template <class T>
class ComponentRegistry {
public:
    void Add(T& item) {
        const std::size_t at = Find(item.Id());
        if (at < _ids.size() && _ids[at] == item.Id()) {
            _items[at] = Ref<T>(item);
            return;
        }
        _ids.insert(_ids.begin() + static_cast<std::ptrdiff_t>(at), item.Id());
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(at), Ref<T>(item));
    }
    void Remove(T& item) {
        const std::size_t at = Find(item.Id());
        if (at < _ids.size() && _ids[at] == item.Id() && _items[at].Get() == &item) _items[at].Reset();
    }
    // Live members in id order (also drops stale entries).
    const std::vector<Ref<T>>& Live() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (_items[i].Get() == nullptr) continue;
            _ids[kept] = _ids[i];
            _items[kept] = _items[i];
            ++kept;
        }
        _ids.resize(kept);
        _items.resize(kept);
        return _items;
    }

private:
    std::size_t Find(int id) const {
        return static_cast<std::size_t>(std::lower_bound(_ids.begin(), _ids.end(), id) - _ids.begin());
    }
    std::vector<int> _ids;  // the members' ids, ascending, one per entry
    std::vector<Ref<T>> _items;
};

}  // namespace tako
