#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "player/ObserverPattern.h"

namespace tako {

class MechanicManager;
class PlayerSafeStateObserver;

// On "MechanicManager": the characters that store their rest state, in registration order. An observer that
// subscribes twice is listed twice.
class PlayerSafeStateSubject : public Component,
                               public Ostrel::ObserverPattern::ISubject<PlayerSafeStateObserver> {
    TAKO_COMPONENT(PlayerSafeStateSubject, Component)

public:
    // The live observers, in registration order.
    const std::vector<PlayerSafeStateObserver*>& Observers() const override;
    void SetObservers(std::vector<PlayerSafeStateObserver*> observers) override;
    void AddObserver(PlayerSafeStateObserver& observer) override;
    // Takes the first entry of that observer out.
    void RemoveObserver(PlayerSafeStateObserver& observer) override;

    // Runs the save actions of every live observer, in order.
    void NotifySave(MechanicManager& entity);
    // Runs the load actions of every live observer, in order.
    void NotifyLoad(MechanicManager& entity);

private:
    void Refresh() const;

    std::vector<Ref<PlayerSafeStateObserver>> _observers;
    mutable std::vector<PlayerSafeStateObserver*> _live;
};

}  // namespace tako
