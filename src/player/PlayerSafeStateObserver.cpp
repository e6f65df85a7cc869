/*
 * Keeps two callback lists for one character and replays them when the subject notifies. Subscribe
 * fills both lists and registers this component, and the subject then calls OnNotify to save and
 * OnNotifyLoad to restore.
 */
#include "player/PlayerSafeStateObserver.h"

#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "player/PlayerSafeStateSubject.h"

namespace tako {

namespace {

PlayerSafeStateSubject* FindSubject() {
    SceneObject* manager = SceneObject::Find("MechanicManager");
    return manager != nullptr ? manager->GetComponent<PlayerSafeStateSubject>() : nullptr;
}

}  // namespace

void PlayerSafeStateObserver::Created() {
    if (_subject.Get() == nullptr) {
        _subject = FindSubject();
    }
}

void PlayerSafeStateObserver::Subscribe(Action saveMethod, Action loadMethod) {
    _notifySave.push_back(std::move(saveMethod));
    _notifyLoad.push_back(std::move(loadMethod));
    if (_subject.Get() == nullptr) {
        // The subject may have been added after this observer was created.
        _subject = FindSubject();
    }
    if (PlayerSafeStateSubject* subject = _subject.Get()) {
        subject->AddObserver(*this);
    } else {
        Log::Warning("PlayerSafeStateSubject not found on MechanicManager");
    }
}

void PlayerSafeStateObserver::OnNotify(MechanicManager& entity) {
    // The size is read on each pass, so an action appended during the walk still runs in this
    // notification.
    for (std::size_t i = 0; i < _notifySave.size(); ++i) {
        // A copy: the action may subscribe again, which grows the list.
        const Action action = _notifySave[i];
        // Subscribe stores empty actions too, and calling an empty std::function throws.
        if (action) {
            action(entity);
        }
    }
}

void PlayerSafeStateObserver::OnNotifyLoad(MechanicManager& entity) {
    for (std::size_t i = 0; i < _notifyLoad.size(); ++i) {
        // Copied as in OnNotify, because growth of the vector would move the running action.
        const Action action = _notifyLoad[i];
        if (action) {
            action(entity);
        }
    }
}

}  // namespace tako
