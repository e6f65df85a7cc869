/*
 * Gathers the managers, triggers and sequencers of a level once at creation, plays the opening and
 * records progress on completion. Scene objects are found by path, then their components by class
 * or by registered type name; a required one that is missing is logged and left null, and the
 * lookup goes on. The opening saves the input gates, closes them in a first queued step and may
 * restore them in a second. Completion raises the level index first and then writes saved
 * progress, but only when that moves it forward.
 */
#include "level/GameLevelManager.h"

#include <string>

#include "level/ActionSequenceRunner.h"
#include "level/EventObjectSequencer.h"
#include "level/LevelData.h"
#include "level/LevelMembers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/services/System.h"
#include "player/KeyboardInput.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "player/TouchInput.h"
#include "save/PersistentDataManager.h"
#include "startup/SceneController.h"
#include "world/CubeManager.h"
#include "world/LevelAsset.h"

namespace tako {

using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::SavedData;
using Ostrel::SceneManagement::SavedDataMap;

namespace {

// The first live component of `object` whose registered type is, or derives from, the named type; null when
// the object is missing or the type is not registered (its module is not part of the build yet).
Component* FindByTypeName(const SceneObject* object, std::string_view typeName) {
    // An unregistered name gives a null type, which ends the search in the same way as a missing
    // object.
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (object == nullptr || type == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->ComponentAt(i);
        // A listed component may no longer be alive, so that is tested before its type.
        if (component.IsAlive() && component.GetTypeInfo().IsA(*type)) {
            return &component;
        }
    }
    return nullptr;
}

// Every component of that registered type in the object and below it, in hierarchy order.
std::vector<Ref<Component>> AllByTypeName(const SceneObject& root, std::string_view typeName, bool includeInactive) {
    std::vector<Ref<Component>> found;
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr) {
        return found;
    }
    root.VisitSubtree(includeInactive, [&found, type](const SceneObject& object) {
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            if (component.IsAlive() && component.GetTypeInfo().IsA(*type)) {
                found.emplace_back(&component);
            }
        }
        // The answer is the same with or without a match, so a find does not cut the collection
        // short.
        return true;
    });
    return found;
}

// Looks at active objects only and gives null when there is no match. The whole list is built
// first, so this suits a lookup at creation more than one in each frame.
Component* FirstByTypeName(const SceneObject& root, std::string_view typeName) {
    const std::vector<Ref<Component>> all = AllByTypeName(root, typeName, false);
    return all.empty() ? nullptr : all.front().Get();
}

// Null means either that nothing is at the path or that the object lacks the component; callers
// can't tell which.
template <class T>
T* ComponentAt(std::string_view path) {
    SceneObject* object = SceneObject::Find(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// The member found, or null with the member's error logged.
template <class T>
T* Reported(T* found, const LevelMember& member) {
    if (found == nullptr) {
        Log::Error(member.missing);
    }
    return found;
}

// The component of that class on the member's object.
template <class T>
T* Require(const LevelMember& member) {
    return Reported(ComponentAt<T>(member.path), member);
}

// The component of the member's registered type on its object (for classes held as plain components).
Component* RequireByTypeName(const LevelMember& member) {
    return Reported(FindByTypeName(SceneObject::Find(member.path), member.component), member);
}

// The editor counts as a keyboard platform. A platform in neither this group nor the touch group
// gets no player input from FindPlayerInput().
bool UsesKeyboard(PlatformKind platform) {
    return platform == PlatformKind::Desktop || platform == PlatformKind::Web || platform == PlatformKind::Editor;
}

bool UsesTouch(PlatformKind platform) { return platform == PlatformKind::Android || platform == PlatformKind::IOS; }

}  // namespace

// The managers are not listed here, since FindMembers() fills them at creation.
void GameLevelManager::Fields(FieldList<GameLevelManager>& f) {
    f.Add("CurrentLevel", &GameLevelManager::CurrentLevel);
    f.Add("CurrentChapter", &GameLevelManager::CurrentChapter);
    f.Add("CurrentSubLevels", &GameLevelManager::CurrentSubLevels);
    f.Add("TotalSubLevels", &GameLevelManager::TotalSubLevels);
    f.Add("_startAfterScreenWipe", &GameLevelManager::_startAfterScreenWipe);
    f.Add("_enableInputLogger", &GameLevelManager::_enableInputLogger);
}

// The lookups run this once, so an object added to the scene later has to be handed over through a
// setter.
void GameLevelManager::CreateGameLevelManager() {
    CreateLevelManager();
    FindMembers();
}

// Overwrites whatever the setters stored earlier, so a level built by hand has to call them after
// creation. Any getter can return null afterwards if its object was not in the scene.
void GameLevelManager::FindMembers() {
    namespace member = LevelMembers;
    _insideCubeManager = Require<CubeManager>(member::InsideCubeManager);
    _outsideCubeManager = Require<CubeManager>(member::OutsideCubeManager);
    _insideObstacleManager = RequireByTypeName(member::InsideObstacleManager);
    _outsideObstacleManager = RequireByTypeName(member::OutsideObstacleManager);
    _mechanicManager = Require<tako::MechanicManager>(member::Mechanic);
    _uiManager = RequireByTypeName(member::UI);
    // Taken from the manager's own object. Unlike the level asset below, its absence is not
    // reported.
    _levelData = GetComponent<tako::LevelData>();
    _levelAsset = Reported(GetComponent<tako::LevelAsset>(), member::Asset);
    _playerInput = Reported(FindPlayerInput(), member::Input);

    SceneObject* insideTriggers = SceneObject::Find(member::InsideEventTriggers.path);
    SceneObject* outsideTriggers = SceneObject::Find(member::OutsideEventTriggers.path);
    // Cleared before the roots are checked, so a missing root leaves an empty list and not the
    // entries of an earlier lookup.
    _insideEventTriggers.clear();
    _outsideEventTriggers.clear();
    if (insideTriggers != nullptr) {
        // Inactive objects are included, so a trigger that is switched on later in the level is
        // already in the list.
        _insideEventTriggers = AllByTypeName(*insideTriggers, "EventTrigger", true);
    }
    if (outsideTriggers != nullptr) {
        _outsideEventTriggers = AllByTypeName(*outsideTriggers, "EventTrigger", true);
    }
    // One message covers both roots and is logged once even if both are missing. A root that does
    // exist has still filled its list.
    if (insideTriggers == nullptr || outsideTriggers == nullptr) {
        Log::Error(member::InsideEventTriggers.missing);
    }

    _mainCamera = Require<Camera>(member::MainCamera);
    _slider = Require<tako::Slider>(member::ViewSlider);

    _eventObjectSequencer.clear();
    if (SceneObject* sequencers = Reported(SceneObject::Find(member::EventObjectSequencers.path),
                                           member::EventObjectSequencers)) {
        // Inactive objects are left out here, unlike for the triggers, so
        // GetEventObjectSequencer() can't find a sequencer whose object was inactive at creation.
        _eventObjectSequencer = AllByTypeName(*sequencers, "EventObjectSequencer", false);
    }

    // The end button is optional: without a map or a button the member stays null and nothing is
    // logged.
    _endButton = nullptr;
    if (SceneObject* map = SceneObject::Find("MapManager")) {
        _endButton = FirstByTypeName(*map, "EndButton");
    }
}

// Picks the input component by platform: the web gives KeyboardInput, Android gives TouchInput,
// and a platform in neither group gives null.
tako::PlayerInput* GameLevelManager::FindPlayerInput() const {
    SceneObject* inputManager = SceneObject::Find(LevelMembers::Input.path);
    if (inputManager == nullptr) {
        return nullptr;
    }
    const PlatformKind platform = System::Platform();
    if (UsesKeyboard(platform)) {
        // With the input logger on, keyboard platforms get no player input from here. Touch
        // platforms ignore that flag.
        return _enableInputLogger ? nullptr : inputManager->GetComponent<KeyboardInput>();
    }
    if (UsesTouch(platform)) {
        return inputManager->GetComponent<TouchInput>();
    }
    return nullptr;
}

// This setter and the two below are defined here, where the full classes are included; the header
// only declares their names.
void GameLevelManager::SetSlider(tako::Slider* slider) { _slider = slider; }

void GameLevelManager::SetMechanicManager(tako::MechanicManager* manager) { _mechanicManager = manager; }

void GameLevelManager::SetPlayerInput(tako::PlayerInput* input) { _playerInput = input; }

// No mechanic manager or no selected character counts as outside, so the Current... getters then
// return the outside members.
bool GameLevelManager::IsInsideSelected() const {
    const tako::MechanicManager* mechanic = _mechanicManager.Get();
    const Tako* selected = mechanic != nullptr ? mechanic->SelectedTako() : nullptr;
    return selected != nullptr && selected->Location() == PlayerSelection::INSIDE_PLUM;
}

EventObjectSequencer* GameLevelManager::GetEventObjectSequencer(std::string_view name) const {
    // The list is in hierarchy order, so the first of several objects with the same name wins.
    for (const Ref<Component>& sequencer : _eventObjectSequencer) {
        // The list holds plain components, so each needs a cast; one that has since gone gives
        // null and is skipped.
        auto* found = dynamic_cast<EventObjectSequencer*>(sequencer.Get());
        if (found != nullptr && found->Name() == name) {
            return found;
        }
    }
    return nullptr;
}

// Queues two steps and starts them. The queue locks after the first, so the second waits until the
// sequence is continued from elsewhere.
void GameLevelManager::StartOpeningSequence() {
    // UnlockNextLevel() counts on from this value: in the scene with build index 4 it arrives at
    // 5.
    SetCurrentLevelIndex(Scenes::Active().BuildIndex);
    if (tako::PlayerInput* input = _playerInput.Get()) {
        // Read before the first step closes both gates; read any later, the saved values would be
        // the closed ones.
        _savedCanSwipe = input->CanSwipe();
        _savedCanTap = input->CanTap();
    }
    ActionSequenceRunner* runner = GetComponent<ActionSequenceRunner>();
    // Returning here leaves the input gates untouched, so a level without a runner does not end up
    // with its input closed.
    if (runner == nullptr || runner->Sequencer() == nullptr) {
        Log::Error("No action sequence for the level opening found");
        return;
    }
    // The steps can run after this component is gone. They hold a Ref and check it, where a
    // captured this could dangle.
    Ref<GameLevelManager> self(this);
    runner->QueueSequence(
        [self]() {
            GameLevelManager* level = self.Get();
            if (level == nullptr) {
                return;
            }
            Ostrel::SceneManagement::SceneController::Instance().EnterScene();
            if (tako::PlayerInput* input = level->_playerInput.Get()) {
                // The component is switched on but both gates are shut, so it is running before it
                // may take swipes or taps.
                input->SetEnabled(true);
                input->SetCanSwipe(false);
                input->SetCanTap(false);
            }
        },
        false);
    runner->QueueSequence(
        [self]() {
            GameLevelManager* level = self.Get();
            // Without the flag the gates stay closed, and other code has to open them.
            if (level == nullptr || !level->_startAfterScreenWipe) {
                return;
            }
            if (tako::PlayerInput* input = level->_playerInput.Get()) {
                // Restores the saved values and does not simply set true, so a gate that was
                // closed before the opening stays closed.
                input->SetCanSwipe(level->_savedCanSwipe);
                input->SetCanTap(level->_savedCanTap);
            }
        },
        true);
    // Started only once both steps are in the queue.
    runner->StartSequence();
}

void GameLevelManager::UnlockNextLevel() {
    SavedDataMap& records = PersistentDataManager::Instance().Data();
    const auto found = records.find(PersistentGameDataId);
    // Leaves before the level index is touched, so without a record neither the index nor the
    // progress changes.
    if (found == records.end() || found->second == nullptr) {
        Log::Warning(MissingPersistentGameDataWarning);
        return;
    }
    SavedData& progress = *found->second;
    // Raised even when the player has been further before, because NextLevel() goes by this index
    // and not by the saved progress.
    SetCurrentLevelIndex(CurrentLevelIndex() + 1);
    const int index = CurrentLevelIndex();
    // Build indices start at 0, so with 12 scenes the last valid index is 11 and 12 ends here,
    // before anything is saved.
    if (index >= Scenes::BuildCount() || index >= MaxLevelIndex()) {
        Log::Error("No more levels");
        return;
    }
    // A missing key counts as the lowest progress, so the first completion creates it.
    const bool known = progress.IntegerDictionary.ContainsKey("CurrentLevel");
    // Replaying an early level must not lower the progress: with 7 saved, completing level 3 gives
    // index 4, and the 7 is kept.
    if (known && progress.IntegerDictionary.Get("CurrentLevel") >= index) {
        return;
    }
    // The record has to hold the new value before the two calls below store it.
    progress.IntegerDictionary.Set("CurrentLevel", index);
    SaveLocalPersistentDataToLocalCloud();
    PersistentDataManager::Instance().Save();
}

}  // namespace tako
