#pragma once

namespace tako {

class PlayerInput;

// Receives every pinch, in registration order; CanPinch is the observer's own gate.
class IPinchableObserver {
public:
    virtual ~IPinchableObserver() = default;

    virtual bool CanPinch() const = 0;
    virtual void SetCanPinch(bool canPinch) = 0;
    virtual void OnPinchEnter(PlayerInput& playerInput) = 0;
    virtual void OnPinching(PlayerInput& playerInput) = 0;
    virtual void OnPinchRelease(PlayerInput& playerInput) = 0;
};

}  // namespace tako
