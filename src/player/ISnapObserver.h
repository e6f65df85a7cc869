#pragma once

namespace tako {

class MechanicManager;

// Receives the slider's snap notifications, in registration order.
class ISnapObserver {
public:
    virtual ~ISnapObserver() = default;

    virtual void OnSnapEnter(MechanicManager& mechanicManager) = 0;
    virtual void OnSnapping(MechanicManager& mechanicManager) = 0;
    virtual void OnSnapRelease(MechanicManager& mechanicManager) = 0;
};

}  // namespace tako
