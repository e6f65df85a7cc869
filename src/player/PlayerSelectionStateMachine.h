#pragma once

#include "player/PlayerSelection.h"

namespace tako {

class MechanicManager;

// Which character the player controls. Changing the state runs the old state's exit, then the new one's enter.
class PlayerSelectionStateMachine {
public:
    explicit PlayerSelectionStateMachine(MechanicManager& mechanicManager) : _mechanicManager(&mechanicManager) {}

    PlayerSelection CurrentState() const { return _currentState; }
    PlayerSelection PreviousState() const { return _previousState; }

    void ChangeState(PlayerSelection newState);
    // Swaps back to the previous state, running exit and enter even when both are equal; always gives false.
    bool RevertToPreviousState();
    bool IsInState(PlayerSelection state) const { return _currentState == state; }
    void Update();

    // Places the machine in a state without running any exit or enter (tools and tests that set up a scene).
    void ForceState(PlayerSelection state) { _currentState = state; }

private:
    MechanicManager* _mechanicManager;
    PlayerSelection _currentState = PlayerSelection::NO_SELECTION;
    PlayerSelection _previousState = PlayerSelection::NO_SELECTION;
};

}  // namespace tako
