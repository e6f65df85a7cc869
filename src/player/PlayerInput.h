#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "player/ISwippableObserver.h"

namespace tako {

// The level's input front, as far as the world model uses it: the tap count of the running press, the tap and
// swipe gates, the swipe lock and the swipe observer list. Touch handling and gesture recognition belong to
// the player module and are not built here yet.
class PlayerInput : public Component {
    TAKO_COMPONENT(PlayerInput, Component)

public:
    int TapCount() const { return _tapCount; }
    void SetTapCount(int tapCount) { _tapCount = tapCount; }
    bool CanTap() const { return _canTap; }
    void SetCanTap(bool canTap) { _canTap = canTap; }
    bool CanSwipe() const { return _canSwipe; }
    void SetCanSwipe(bool canSwipe) { _canSwipe = canSwipe; }
    bool LockSwipe() const { return _lockSwipe; }
    void SetLockSwipe(bool lockSwipe) { _lockSwipe = lockSwipe; }

    // Appends (no duplicate check); Remove takes the first equal entry out.
    void AddObserver(ISwippableObserver& observer) { _observers.emplace_back(&observer); }
    void RemoveObserver(ISwippableObserver& observer) {
        auto it = std::find_if(_observers.begin(), _observers.end(),
                               [&observer](const Ref<ISwippableObserver>& o) { return o.Get() == &observer; });
        if (it != _observers.end()) {
            _observers.erase(it);
        }
    }
    const std::vector<Ref<ISwippableObserver>>& Observers() const { return _observers; }

private:
    int _tapCount = 0;
    bool _canTap = true;
    bool _canSwipe = true;
    bool _lockSwipe = false;
    std::vector<Ref<ISwippableObserver>> _observers;
};

}  // namespace tako
