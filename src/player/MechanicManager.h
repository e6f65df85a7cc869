#pragma once

#include <deque>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "player/PlayerActionState.h"
#include "player/Tako.h"

namespace tako {

// The level's hub of characters, as far as the world model uses it: the selected character, the two
// characters, the completion flag, the queue of tapped nodes and the current player action state. The two
// state machines belong to the player module and are not built here yet; the state is set by its owner.
class MechanicManager : public Component {
    TAKO_COMPONENT(MechanicManager, Component)

public:
    // The selected character's object (carries a Tako), or null.
    SceneObject* CurrentSelected() const { return _currentSelected.Get(); }
    void SetCurrentSelected(SceneObject* selected) { _currentSelected = selected; }
    Tako* SelectedTako() const {
        SceneObject* selected = _currentSelected.Get();
        return selected != nullptr ? selected->GetComponent<Tako>() : nullptr;
    }

    Tako* InsideTako() const { return _insideTako.Get(); }
    void SetInsideTako(Tako* tako) { _insideTako = tako; }
    Tako* OutsideTako() const { return _outsideTako.Get(); }
    void SetOutsideTako(Tako* tako) { _outsideTako = tako; }

    bool LevelCompleted() const { return _levelCompleted; }
    void SetLevelCompleted(bool completed) { _levelCompleted = completed; }

    // Tapped node objects, oldest first; the walking character takes its next goal from the front.
    std::deque<Ref<SceneObject>>& BufferedNodes() { return _bufferedNodes; }

    PlayerActionState CurrentActionState() const { return _actionState; }
    void SetCurrentActionState(PlayerActionState state) { _actionState = state; }

    // Whether the characters follow swipes; only remembered here.
    void SetTakoSwippable(bool swippable) { _takoSwippable = swippable; }
    bool IsTakoSwippable() const { return _takoSwippable; }

private:
    Ref<SceneObject> _currentSelected;
    Ref<Tako> _insideTako;
    Ref<Tako> _outsideTako;
    bool _levelCompleted = false;
    std::deque<Ref<SceneObject>> _bufferedNodes;
    PlayerActionState _actionState = PlayerActionState::IDLE;
    bool _takoSwippable = true;
};

}  // namespace tako
