#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tako {

// A multicast event of an outside service. Handlers run in subscription order. A handler removed while the
// event is being raised is not called afterwards; one added while it is raised first runs at the next raise.
// A subscription may carry a key (usually the subscriber's address): subscribing again with the same key
// replaces the earlier handler, so a subscriber is never subscribed twice, and UnsubscribeAll(key) removes it.
// Main thread only.
template <typename... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }

    Token Subscribe(const void* key, Handler handler) {
        UnsubscribeAll(key);
        return Add(key, std::move(handler));
    }

    bool Unsubscribe(Token token) {
        return Remove([token](const Slot& slot) { return slot.token == token; });
    }

    bool UnsubscribeAll(const void* key) {
        if (key == nullptr) return false;
        return Remove([key](const Slot& slot) { return slot.key == key; });
    }

    void Clear() {
        Remove([](const Slot&) { return true; });
    }

    void Raise(Args... args) const {
        const std::vector<std::shared_ptr<Slot>> snapshot = _slots;
        for (const auto& slot : snapshot) {
            if (slot->active) slot->handler(args...);
        }
    }

    std::size_t Count() const { return _slots.size(); }

private:
    struct Slot {
        Token token;
        const void* key;
        Handler handler;
        bool active = true;
    };

    Token Add(const void* key, Handler handler) {
        if (!handler) return 0;
        const Token token = ++_nextToken;
        _slots.push_back(std::make_shared<Slot>(Slot{token, key, std::move(handler)}));
        return token;
    }

    template <typename Predicate>
    bool Remove(Predicate matches) {
        bool removed = false;
        for (auto& slot : _slots) {
            if (matches(*slot)) {
                slot->active = false;
                removed = true;
            }
        }
        _slots.erase(std::remove_if(_slots.begin(), _slots.end(), [](const auto& slot) { return !slot->active; }),
                     _slots.end());
        return removed;
    }

    std::vector<std::shared_ptr<Slot>> _slots;
    Token _nextToken = 0;
};

}  // namespace tako
