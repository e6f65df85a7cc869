#pragma once

#include <deque>
#include <vector>

#include "audio/SoundEvent.h"
#include "audio/SoundEventDirect.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "player/PlayerActionState.h"
#include "player/PlayerActionStateMachine.h"
#include "player/PlayerSelection.h"
#include "player/PlayerSelectionStateMachine.h"
#include "player/Tako.h"

namespace tako {

class GameLevelManager;
class SoundEvent_PlaySound;

// The level's hub of the player characters, on the scene object "MechanicManager" whose children are the
// characters and friends: the two characters, the friends, the queue of tapped nodes and the two state
// machines (what the selected character does, which character the player controls). Every frame it runs the
// action machine, then the selection machine, then plays the swap sound when control passes between worlds.
class MechanicManager : public Component {
    TAKO_COMPONENT(MechanicManager, Component)

public:
    static void Fields(FieldList<MechanicManager>& f);

    // Finds the level manager; both machines start (IDLE / NO_SELECTION); the characters' swipe permission.
    void Created() override;
    // Links the characters, starts them (inside first), gathers the friends, saves the selection.
    void Start() override;
    void Update() override;

    // --- characters and friends ---
    tako::Tako* InsideTako() const { return _insideTako.Get(); }
    void SetInsideTako(tako::Tako* tako) { _insideTako = tako; }
    tako::Tako* OutsideTako() const { return _outsideTako.Get(); }
    void SetOutsideTako(tako::Tako* tako) { _outsideTako = tako; }
    SceneObject* Hermit() const { return _hermit.Get(); }
    void SetHermit(SceneObject* hermit) { _hermit = hermit; }
    const std::vector<Ref<SceneObject>>& ConductorFriend() const { return _conductorFriend; }
    const std::vector<Ref<SceneObject>>& LizerdFriend() const { return _lizerdFriend; }
    const std::vector<Ref<SceneObject>>& TeleportFriend() const { return _teleportFriends; }
    int CurrentSelectedConductorIndex() const { return _currentSelectedConductorIndex; }
    void SetCurrentSelectedConductorIndex(int index) { _currentSelectedConductorIndex = index; }
    int PreviousSelectedConductorIndex() const { return _previousSelectedConductorIndex; }
    void SetPreviousSelectedConductorIndex(int index) { _previousSelectedConductorIndex = index; }

    // The selected character's object: inside in INSIDE_PLUM, outside in OUTSIDE_PLUM, the conductor at
    // CurrentSelectedConductorIndex in CONDUCTOR (null while the index is -1), inside in every other state.
    SceneObject* CurrentSelected() const;
    // The Tako of CurrentSelected(), or null (a conductor, or nobody).
    tako::Tako* SelectedTako() const;
    // Puts the selection machine in the state of the given character's world without running any exit or
    // enter (tools and tests that place a scene by hand); null gives NO_SELECTION.
    void SetCurrentSelected(SceneObject* selected);
    // The partner of the selected character, or null.
    tako::Tako* PartnerTako() const;

    GameLevelManager* LevelManager() const { return _levelManager.Get(); }
    void SetLevelManager(Ref<GameLevelManager> levelManager) { _levelManager = levelManager; }

    // Set when a node starts running a non-empty effector; never cleared during the level.
    bool LevelCompleted() const { return _levelCompleted; }
    void SetLevelCompleted(bool completed) { _levelCompleted = completed; }

    // Tapped node objects not yet walked to, oldest first.
    std::deque<Ref<SceneObject>>& BufferedNodes() { return _bufferedNodes; }

    PlayerActionStateMachine PlayerActionFSM{*this};
    PlayerSelectionStateMachine PlayerSelectionFSM{*this};

    PlayerActionState CurrentActionState() const { return PlayerActionFSM.CurrentState(); }
    // Writes the action state directly (no enter or exit).
    void SetCurrentActionState(PlayerActionState state) { PlayerActionFSM.SetCurrentState(state); }

    bool IsAllowSwipeSetting() const { return _isAllowSwipe; }
    // Passed on to both characters' IsAllowSwipe.
    void SetIsAllowSwipe(bool allow);
    // CanSwipe of both characters (ignored by a character that may not swipe).
    void SetTakoSwippable(bool swippable);
    // The last value given to SetTakoSwippable.
    bool IsTakoSwippable() const { return _takoSwippable; }

    // The selection in the level's non-persistent integer table under "<object name>PlayerSelectionState".
    void SavePlayerStates(MechanicManager& mechanicManager);
    void LoadPlayerStates(MechanicManager& mechanicManager);

    // Plays the first SoundEvent_PlaySound of this object with that event type; nothing when there is none.
    void PlaySound(SoundEvent::EventType eventType);
    // The completion effectors name their sounds with the direct kinds; they map by value (Sound1 = 5 is
    // TriggerExit, Sound2 = 6 is CollisionEnter).
    void PlaySound(SoundEventDirect::EventType eventType);

    // Last selection seen by the swap sound.
    PlayerSelection storedState = PlayerSelection::NO_SELECTION;

private:
    void SwapSound();
    std::string SelectionKey() const;

    bool _isAllowSwipe = true;
    Ref<tako::Tako> _insideTako;
    Ref<tako::Tako> _outsideTako;
    Ref<SceneObject> _hermit;
    std::vector<Ref<SceneObject>> _conductorFriend;
    std::vector<Ref<SceneObject>> _lizerdFriend;
    std::vector<Ref<SceneObject>> _teleportFriends;
    int _currentSelectedConductorIndex = -1;
    int _previousSelectedConductorIndex = -1;
    Ref<GameLevelManager> _levelManager;
    bool _levelCompleted = false;
    std::deque<Ref<SceneObject>> _bufferedNodes;
    std::vector<Ref<SoundEvent_PlaySound>> _playSoundList;
    bool _playSoundListFilled = false;
    bool _takoSwippable = true;
};

}  // namespace tako
