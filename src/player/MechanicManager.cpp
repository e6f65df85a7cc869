/*
 * Holds a level's characters, friends and state machines together and answers who is selected.
 * Created() resets the machines and the node queue, Start() links the characters and collects the
 * friends, and Update() runs the machines before the swap sound looks at their result. The
 * selection machine's state is the single source for CurrentSelected(), SelectedTako() and
 * PartnerTako(), and it is the value that SavePlayerStates() writes and LoadPlayerStates() brings
 * back. The level manager and the characters may be absent, so they are tested before use.
 */
#include "player/MechanicManager.h"

#include "audio/SoundEvent_PlaySound.h"
#include "level/GameLevelManager.h"
#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/io/Log.h"
#include "player/ComponentByType.h"
#include "player/Tako.h"
#include "puzzle/ConductorFriend.h"
#include "save/SavedData.h"

namespace tako {

void MechanicManager::Fields(FieldList<MechanicManager>& f) {
    f.Add("_isAllowSwipe", &MechanicManager::_isAllowSwipe)
        .Add("_insideTako", &MechanicManager::_insideTako)
        .Add("_outsideTako", &MechanicManager::_outsideTako)
        .Add("_hermit", &MechanicManager::_hermit);
}

void MechanicManager::Created() {
    if (SceneObject* levelObject = SceneObject::Find("GameLevelManager")) {
        _levelManager = levelObject->GetComponent<GameLevelManager>();
    }
    _bufferedNodes.clear();
    // New machines replace the old ones, so no state from before this call is carried over.
    PlayerActionFSM = PlayerActionStateMachine(*this);
    PlayerSelectionFSM = PlayerSelectionStateMachine(*this);
    _currentSelectedConductorIndex = -1;
    _previousSelectedConductorIndex = -1;
    // The permission goes first, because a character that may not swipe ignores SetCanSwipe.
    SetIsAllowSwipe(_isAllowSwipe);
    for (tako::Tako* tako : {InsideTako(), OutsideTako()}) {
        if (tako != nullptr) {
            tako->SetCanSwipe(_isAllowSwipe);
        }
    }
}

void MechanicManager::Start() {
    tako::Tako* inside = InsideTako();
    tako::Tako* outside = OutsideTako();
    // Both links are set before either StartInit, so the character started first already has its
    // partner. With one character missing, the other is linked to null and still started.
    if (inside != nullptr) inside->SetOther(outside);
    if (outside != nullptr) outside->SetOther(inside);
    if (inside != nullptr) inside->StartInit(*this, outside);
    if (outside != nullptr) outside->StartInit(*this, inside);

    // Friends among the children, in child order. Their own start-up belongs to the friend classes.
    Transform& self = GetTransform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        SceneObject& child = self.GetChild(i).Owner();
        // A child carrying components of two of these kinds ends up in both lists, as the three
        // passes are independent.
        if (ComponentByType(child, "ConductorFriend") != nullptr) _conductorFriend.emplace_back(&child);
    }
    for (int i = 0; i < self.ChildCount(); ++i) {
        SceneObject& child = self.GetChild(i).Owner();
        if (ComponentByType(child, "CageLizerdFriend") != nullptr) _lizerdFriend.emplace_back(&child);
    }
    for (int i = 0; i < self.ChildCount(); ++i) {
        SceneObject& child = self.GetChild(i).Owner();
        if (ComponentByType(child, "TeleportFriend") != nullptr) _teleportFriends.emplace_back(&child);
    }
    // Each conductor starts with its place in the list.
    if (GameLevelManager* level = _levelManager.Get()) {
        for (std::size_t i = 0; i < _conductorFriend.size(); ++i) {
            // Qualified because the member function ConductorFriend() hides the class of the same
            // name here. The index handed over is a position in the list that CurrentSelected()
            // looks up, so reordering the list later would leave conductors with stale places.
            if (auto* conductor = _conductorFriend[i]->GetComponent<tako::ConductorFriend>()) {
                conductor->StartInit(*level, static_cast<int>(i));
            }
        }
    }
    // Gives the record a first entry, so that a later LoadPlayerStates() finds the key even if
    // nothing else has saved.
    SavePlayerStates(*this);
}

void MechanicManager::Update() {
    PlayerActionFSM.Update();
    PlayerSelectionFSM.Update();
    SwapSound();
}

void MechanicManager::SwapSound() {
    const PlayerSelection current = PlayerSelectionFSM.CurrentState();
    // The first selection is taken over silently; there is no earlier world to swap from.
    if (storedState == PlayerSelection::NO_SELECTION) {
        storedState = current;
        return;
    }
    if (current == storedState) {
        return;
    }
    // A change that is not a swap leaves storedState alone. Going INSIDE_PLUM, CONDUCTOR,
    // OUTSIDE_PLUM therefore plays the sound on reaching OUTSIDE_PLUM, while returning from
    // CONDUCTOR to INSIDE_PLUM plays none.
    const bool swap = (storedState == PlayerSelection::INSIDE_PLUM && current == PlayerSelection::OUTSIDE_PLUM) ||
                      (storedState == PlayerSelection::OUTSIDE_PLUM && current == PlayerSelection::INSIDE_PLUM);
    if (swap) {
        storedState = current;
        PlaySound(SoundEvent::EventType::PlayerSwipe);
    }
}

SceneObject* MechanicManager::CurrentSelected() const {
    switch (PlayerSelectionFSM.CurrentState()) {
        case PlayerSelection::OUTSIDE_PLUM: return _outsideTako ? &_outsideTako->Owner() : nullptr;
        case PlayerSelection::CONDUCTOR: {
            const int index = _currentSelectedConductorIndex;
            // An index past the end gives null too, not just -1.
            if (index < 0 || index >= static_cast<int>(_conductorFriend.size())) return nullptr;
            return _conductorFriend[static_cast<std::size_t>(index)].Get();
        }
        default: return _insideTako ? &_insideTako->Owner() : nullptr;
    }
}

tako::Tako* MechanicManager::SelectedTako() const {
    SceneObject* selected = CurrentSelected();
    return selected != nullptr ? selected->GetComponent<tako::Tako>() : nullptr;
}

tako::Tako* MechanicManager::PartnerTako() const {
    tako::Tako* selected = SelectedTako();
    return selected != nullptr ? selected->Other() : nullptr;
}

void MechanicManager::SetCurrentSelected(SceneObject* selected) {
    // A conductor or an unrelated object also ends as NO_SELECTION, and in that state
    // CurrentSelected() answers with the inside character, not null.
    PlayerSelection state = PlayerSelection::NO_SELECTION;
    if (selected != nullptr && _outsideTako && selected == &_outsideTako->Owner()) {
        state = PlayerSelection::OUTSIDE_PLUM;
    } else if (selected != nullptr && _insideTako && selected == &_insideTako->Owner()) {
        state = PlayerSelection::INSIDE_PLUM;
    }
    PlayerSelectionFSM.ForceState(state);
}

void MechanicManager::SetIsAllowSwipe(bool allow) {
    // Remembered here as well as passed on: SetInsideTako() and SetOutsideTako() do not hand the
    // setting to a character that is assigned later.
    _isAllowSwipe = allow;
    for (tako::Tako* tako : {InsideTako(), OutsideTako()}) {
        if (tako != nullptr) tako->SetIsAllowSwipe(allow);
    }
}

void MechanicManager::SetTakoSwippable(bool swippable) {
    _takoSwippable = swippable;
    for (tako::Tako* tako : {InsideTako(), OutsideTako()}) {
        if (tako != nullptr) tako->SetCanSwipe(swippable);
    }
}

// The object's name keeps managers with different names apart in one table. An object named
// "MechanicManager" uses "MechanicManagerPlayerSelectionState".
std::string MechanicManager::SelectionKey() const { return Owner().Name() + "PlayerSelectionState"; }

void MechanicManager::SavePlayerStates(MechanicManager& mechanicManager) {
    GameLevelManager* level = mechanicManager.LevelManager();
    LevelData* data = level != nullptr ? level->LevelData() : nullptr;
    Ostrel::SceneManagement::SavedData* record = data != nullptr ? data->NonPersistentGameData() : nullptr;
    // Without a level manager, level data or record, nothing is saved and the call returns
    // quietly.
    if (record == nullptr) {
        return;
    }
    record->IntegerDictionary.Set(mechanicManager.SelectionKey(),
                                  static_cast<int>(mechanicManager.PlayerSelectionFSM.CurrentState()));
}

void MechanicManager::LoadPlayerStates(MechanicManager& mechanicManager) {
    GameLevelManager* level = mechanicManager.LevelManager();
    LevelData* data = level != nullptr ? level->LevelData() : nullptr;
    Ostrel::SceneManagement::SavedData* record = data != nullptr ? data->NonPersistentGameData() : nullptr;
    // A missing key leaves the current selection as it is.
    if (record == nullptr || !record->IntegerDictionary.ContainsKey(mechanicManager.SelectionKey())) {
        return;
    }
    mechanicManager.PlayerSelectionFSM.ChangeState(
        static_cast<PlayerSelection>(record->IntegerDictionary.Get(mechanicManager.SelectionKey())));
}

void MechanicManager::PlaySound(SoundEvent::EventType eventType) {
    // Collected on the first call and kept, so sound components added afterwards are not found.
    // The flag, unlike a test for an empty list, also spares an object without sounds a new search
    // per call.
    if (!_playSoundListFilled) {
        _playSoundListFilled = true;
        for (SoundEvent_PlaySound* sound : Owner().GetComponents<SoundEvent_PlaySound>()) {
            _playSoundList.emplace_back(sound);
        }
    }
    for (const Ref<SoundEvent_PlaySound>& sound : _playSoundList) {
        if (sound && sound->eventType == eventType) {
            sound->Play();
            return;
        }
    }
}

void MechanicManager::PlaySound(SoundEventDirect::EventType eventType) {
    PlaySound(static_cast<SoundEvent::EventType>(static_cast<int>(eventType)));
}

}  // namespace tako
