/*
 * Moves between action states and leaves the work of each state to PlayerActionStateMethods,
 * remembering one earlier state to go back to.
 */
#include "player/PlayerActionStateMachine.h"

#include <utility>

#include "player/PlayerActionStateMethods.h"

namespace tako {

void PlayerActionStateMachine::ChangeState(PlayerActionState newState) {
    if (newState == _currentState) {
        return;
    }
    // Exit still sees the old state as current. Both fields are written before Enter, because
    // entering WALK may itself revert and needs the right previous state.
    PlayerActionStateMethods::Exit(_currentState, *_mechanicManager);
    _previousState = _currentState;
    _currentState = newState;
    PlayerActionStateMethods::Enter(_currentState, *_mechanicManager);
}

bool PlayerActionStateMachine::RevertToPreviousState() {
    if (_currentState == _previousState) {
        return false;
    }
    PlayerActionStateMethods::Exit(_currentState, *_mechanicManager);
    // The swap makes the left state the previous one: WALK with previous IDLE becomes IDLE with
    // previous WALK.
    std::swap(_currentState, _previousState);
    PlayerActionStateMethods::Enter(_currentState, *_mechanicManager);
    return false;
}

void PlayerActionStateMachine::Update() { PlayerActionStateMethods::Update(_currentState, *_mechanicManager); }

}  // namespace tako
