#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"

namespace tako {

// Observers of one kind in registration order. Add appends without a duplicate check; Remove takes the first
// equal entry out. Observers whose component is gone are skipped when notifying.
template <class T>
class ObserverList {
public:
    void Add(T& observer) { _entries.emplace_back(&observer); }
    void Remove(T& observer) {
        auto it = std::find_if(_entries.begin(), _entries.end(),
                               [&observer](const Ref<T>& entry) { return entry.Get() == &observer; });
        if (it != _entries.end()) {
            _entries.erase(it);
        }
    }
    const std::vector<Ref<T>>& Entries() const { return _entries; }
    std::size_t Size() const { return _entries.size(); }

    // Calls `notify(observer)` for each live observer, in order. Indexes, so that a list that grows during the
    // walk does not invalidate it.
    template <class F>
    void Notify(F&& notify) const {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (T* observer = _entries[i].Get()) {
                notify(*observer);
            }
        }
    }

private:
    std::vector<Ref<T>> _entries;
};

}  // namespace tako
