#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "player/ObserverPattern.h"

namespace tako {

class MechanicManager;
class PlayerSafeStateSubject;

// On each character: the actions that store and restore its rest state, run when the subject on
// "MechanicManager" notifies.
class PlayerSafeStateObserver : public Component, public Ostrel::ObserverPattern::IObserver<MechanicManager> {
    TAKO_COMPONENT(PlayerSafeStateObserver, Component)

public:
    using Action = std::function<void(MechanicManager&)>;

    // Finds the subject on "MechanicManager" unless one is set.
    void Created() override;

    // Appends the two actions and registers at the subject again (so a second call is notified twice). Without
    // a subject the actions are kept and a warning is logged.
    void Subscribe(Action saveMethod, Action loadMethod);
    // Runs the save actions in the order added.
    void OnNotify(MechanicManager& entity) override;
    // Runs the load actions in the order added.
    void OnNotifyLoad(MechanicManager& entity);

    PlayerSafeStateSubject* Subject() const { return _subject.Get(); }
    void SetSubject(Ref<PlayerSafeStateSubject> subject) { _subject = subject; }
    std::size_t SaveActionCount() const { return _notifySave.size(); }
    std::size_t LoadActionCount() const { return _notifyLoad.size(); }

private:
    Ref<PlayerSafeStateSubject> _subject;
    std::vector<Action> _notifySave;
    std::vector<Action> _notifyLoad;
};

}  // namespace tako
