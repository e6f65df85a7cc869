#pragma once

namespace tako {

class PlayerInput;

// Receives every swipe of the view, in registration order; CanSwipe is the observer's own gate.
class ISwippableObserver {
public:
    virtual ~ISwippableObserver() = default;

    virtual bool CanSwipe() const = 0;
    virtual void SetCanSwipe(bool canSwipe) = 0;
    virtual void OnSwipeEnter(PlayerInput& playerInput) = 0;
    virtual void OnSwiping(PlayerInput& playerInput) = 0;
    virtual void OnSwipeRelease(PlayerInput& playerInput) = 0;
};

}  // namespace tako
