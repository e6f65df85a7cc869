/*
 * Switches the selected character: the exit hook of the state being left runs first, then the
 * fields change, then the enter hook of the state being reached.
 */
#include "player/PlayerSelectionStateMachine.h"

#include <utility>

#include "player/PlayerSelectionState.h"

namespace tako {

void PlayerSelectionStateMachine::ChangeState(PlayerSelection newState) {
    if (newState == _currentState) {
        return;
    }
    PlayerSelectionState::Exit(_currentState, *_mechanicManager);
    // Must be saved before the next assignment overwrites it; both fields are up to date when
    // Enter runs.
    _previousState = _currentState;
    _currentState = newState;
    PlayerSelectionState::Enter(_currentState, *_mechanicManager);
}

bool PlayerSelectionStateMachine::RevertToPreviousState() {
    PlayerSelectionState::Exit(_currentState, *_mechanicManager);
    std::swap(_currentState, _previousState);
    PlayerSelectionState::Enter(_currentState, *_mechanicManager);
    return false;
}

void PlayerSelectionStateMachine::Update() { PlayerSelectionState::Update(_currentState, *_mechanicManager); }

}  // namespace tako
