/*
 * Keeps the registrations as references that can turn null and derives from them the plain pointer
 * list that Observers hands out. Each change to the registrations rebuilds that list. The notify
 * calls walk the registrations themselves, so a rebuild during a callback does not disturb them.
 */
#include "player/PlayerSafeStateSubject.h"

#include <algorithm>

#include "player/PlayerSafeStateObserver.h"

namespace tako {

const std::vector<PlayerSafeStateObserver*>& PlayerSafeStateSubject::Observers() const {
    // Rebuilt on reading as well, since an observer can go away between two changes. The returned
    // reference is to the shared list, whose pointers are replaced by the next rebuild.
    Refresh();
    return _live;
}

void PlayerSafeStateSubject::SetObservers(std::vector<PlayerSafeStateObserver*> observers) {
    _observers.clear();
    for (PlayerSafeStateObserver* observer : observers) {
        if (observer != nullptr) {
            _observers.emplace_back(observer);
        }
    }
    Refresh();
}

void PlayerSafeStateSubject::AddObserver(PlayerSafeStateObserver& observer) {
    _observers.emplace_back(&observer);
    Refresh();
}

void PlayerSafeStateSubject::RemoveObserver(PlayerSafeStateObserver& observer) {
    auto it = std::find_if(_observers.begin(), _observers.end(),
                           [&observer](const Ref<PlayerSafeStateObserver>& entry) { return entry.Get() == &observer; });
    if (it != _observers.end()) {
        _observers.erase(it);
    }
    Refresh();
}

void PlayerSafeStateSubject::NotifySave(MechanicManager& entity) {
    // By index: an action may subscribe again while the list is walked.
    for (std::size_t i = 0; i < _observers.size(); ++i) {
        // One entry runs all of the observer's actions: after two Subscribe calls there are two
        // entries and two save actions, so four runs.
        if (PlayerSafeStateObserver* observer = _observers[i].Get()) {
            observer->OnNotify(entity);
        }
    }
}

void PlayerSafeStateSubject::NotifyLoad(MechanicManager& entity) {
    for (std::size_t i = 0; i < _observers.size(); ++i) {
        if (PlayerSafeStateObserver* observer = _observers[i].Get()) {
            observer->OnNotifyLoad(entity);
        }
    }
}

void PlayerSafeStateSubject::Refresh() const {
    _live.clear();
    for (const Ref<PlayerSafeStateObserver>& entry : _observers) {
        if (PlayerSafeStateObserver* observer = entry.Get()) {
            _live.push_back(observer);
        }
    }
}

}  // namespace tako
