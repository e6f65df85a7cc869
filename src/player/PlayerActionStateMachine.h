#pragma once

#include "player/PlayerActionState.h"

namespace tako {

class MechanicManager;

// What the selected character is doing. Changing the state runs the old state's exit, then the new one's
// enter; writing CurrentState or PreviousState directly runs neither.
class PlayerActionStateMachine {
public:
    explicit PlayerActionStateMachine(MechanicManager& mechanicManager) : _mechanicManager(&mechanicManager) {}

    PlayerActionState CurrentState() const { return _currentState; }
    void SetCurrentState(PlayerActionState state) { _currentState = state; }
    PlayerActionState PreviousState() const { return _previousState; }
    void SetPreviousState(PlayerActionState state) { _previousState = state; }

    void ChangeState(PlayerActionState newState);
    // Back to the previous state (nothing when it equals the current one); always gives false.
    bool RevertToPreviousState();
    bool IsInState(PlayerActionState state) const { return _currentState == state; }
    // The current state's per-frame work.
    void Update();

private:
    MechanicManager* _mechanicManager;
    PlayerActionState _currentState = PlayerActionState::IDLE;
    PlayerActionState _previousState = PlayerActionState::IDLE;
};

}  // namespace tako
