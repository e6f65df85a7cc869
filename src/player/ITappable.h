#pragma once

namespace tako {

class PlayerInput;

// Something a press can select: the input asks IsTappable() before it selects, and sends the selection calls.
class ITappable {
public:
    virtual ~ITappable() = default;

    virtual bool IsTappable() const = 0;
    virtual void SetIsTappable(bool isTappable) = 0;
    virtual void OnSelectEnter(PlayerInput& playerInput) = 0;
    virtual void OnSelectEnd(PlayerInput& playerInput) = 0;
    virtual void OnDeselectEnter(PlayerInput& playerInput) = 0;
};

}  // namespace tako
