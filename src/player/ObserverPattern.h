#pragma once

#include <vector>

namespace tako::Ostrel::ObserverPattern {

// Something told about an entity of type T.
template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;

    virtual void OnNotify(T& entity) = 0;
};

// Keeps observers of type T.
template <class T>
class ISubject {
public:
    virtual ~ISubject() = default;

    virtual const std::vector<T*>& Observers() const = 0;
    virtual void SetObservers(std::vector<T*> observers) = 0;
    virtual void AddObserver(T& observer) = 0;
    virtual void RemoveObserver(T& observer) = 0;
};

}  // namespace tako::Ostrel::ObserverPattern
