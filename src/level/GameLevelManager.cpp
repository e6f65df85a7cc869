/*
 * Finds the level's managers, camera, input and triggers through the scene on creation, then on
 * start queues two steps on the shared action queue that close the player's swipe and tap and
 * later give them back. The lookups must come first, because the opening sequence saves the gates
 * of the input they found. A failed lookup leaves a null reference or an empty list and the level
 * goes on, so later code tests what it uses. Completing a level raises the level index, and saved
 * progress is written only when the new index is higher than the stored one.
 */
#include "level/GameLevelManager.h"

#include <string>

#include "level/ActionSequenceRunner.h"
#include "level/LevelData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/services/System.h"
#include "player/KeyboardInput.h"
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
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (object == nullptr || type == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->ComponentAt(i);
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
        return true;
    });
    return found;
}

// Objects that are inactive during the lookup are passed over, because includeInactive is false.
// Null when nothing matches or the type is not registered.
Component* FirstByTypeName(const SceneObject& root, std::string_view typeName) {
    const std::vector<Ref<Component>> all = AllByTypeName(root, typeName, false);
    return all.empty() ? nullptr : all.front().Get();
}

// Null both when the path has no object and when the object lacks a T, so the errors logged by
// callers cover either case.
template <class T>
T* ComponentAt(std::string_view path) {
    SceneObject* object = SceneObject::Find(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// The editor counts as a keyboard platform. A platform that neither this nor UsesTouch accepts
// gets no player input.
bool UsesKeyboard(PlatformKind platform) {
    return platform == PlatformKind::Desktop || platform == PlatformKind::Web || platform == PlatformKind::Editor;
}

bool UsesTouch(PlatformKind platform) { return platform == PlatformKind::Android || platform == PlatformKind::IOS; }

}  // namespace

void GameLevelManager::Fields(FieldList<GameLevelManager>& f) {
    f.Add("CurrentLevel", &GameLevelManager::CurrentLevel);
    f.Add("CurrentChapter", &GameLevelManager::CurrentChapter);
    f.Add("CurrentSubLevels", &GameLevelManager::CurrentSubLevels);
    f.Add("TotalSubLevels", &GameLevelManager::TotalSubLevels);
    f.Add("_startAfterScreenWipe", &GameLevelManager::_startAfterScreenWipe);
    f.Add("_enableInputLogger", &GameLevelManager::_enableInputLogger);
}

void GameLevelManager::CreateGameLevelManager() {
    CreateLevelManager();
    FindMembers();
}

// Each lookup stands alone: a failed one is logged and the next still runs, so a single pass
// reports several gaps in a scene. A null LevelData or end button is left unreported.
void GameLevelManager::FindMembers() {
    _insideCubeManager = ComponentAt<CubeManager>("/MapManager/InsideMap/InsideCubeManager");
    if (_insideCubeManager == nullptr) {
        Log::Error("No inside Cube Manager found");
    }
    _outsideCubeManager = ComponentAt<CubeManager>("/MapManager/OutsideMap/OutsideCubeManager");
    if (_outsideCubeManager == nullptr) {
        Log::Error("No outside Cube Manager found");
    }
    _insideObstacleManager = FindByTypeName(SceneObject::Find("/MapManager/InsideMap/ObstacleManager"), "ObstacleManager");
    if (_insideObstacleManager == nullptr) {
        Log::Error("No inside Obstacle Manager found");
    }
    _outsideObstacleManager =
        FindByTypeName(SceneObject::Find("/MapManager/OutsideMap/ObstacleManager"), "ObstacleManager");
    if (_outsideObstacleManager == nullptr) {
        Log::Error("No outside Obstacle Manager found");
    }
    _mechanicManager = ComponentAt<tako::MechanicManager>("MechanicManager");
    if (_mechanicManager == nullptr) {
        Log::Error("No Mechanic Manager found");
    }
    _uiManager = FindByTypeName(SceneObject::Find("UIManager"), "UIManager");
    if (_uiManager == nullptr) {
        Log::Error("No UI Manager found");
    }
    // These two sit on this same object rather than at a scene path.
    _levelData = GetComponent<tako::LevelData>();
    _levelAsset = GetComponent<tako::LevelAsset>();
    if (_levelAsset == nullptr) {
        Log::Error("No Level Asset found");
    }
    // With the input logger enabled on a keyboard platform this leaves the input null, so the
    // error below is logged in that setup as well.
    FindPlayerInput();
    if (_playerInput == nullptr) {
        Log::Error("No Player input found");
    }

    SceneObject* insideTriggers = SceneObject::Find("/MapManager/InsideMap/InsideEventTriggers");
    SceneObject* outsideTriggers = SceneObject::Find("/MapManager/OutsideMap/OutsideEventTriggers");
    // Emptied before the null checks, so a map without its trigger object ends with an empty list
    // and not with entries of an earlier lookup.
    _insideEventTriggers.clear();
    _outsideEventTriggers.clear();
    if (insideTriggers != nullptr) {
        // Triggers on inactive objects are included, so one that is switched on later in the level
        // is already in the list.
        _insideEventTriggers = AllByTypeName(*insideTriggers, "EventTrigger", true);
    }
    if (outsideTriggers != nullptr) {
        _outsideEventTriggers = AllByTypeName(*outsideTriggers, "EventTrigger", true);
    }
    // One message stands for either or both objects; the side that was found keeps its triggers.
    if (insideTriggers == nullptr || outsideTriggers == nullptr) {
        Log::Error("Event triggers not found");
    }

    _mainCamera = ComponentAt<Camera>("Camera/Main");
    if (_mainCamera == nullptr) {
        Log::Error("No main camera found");
    }
    _slider = ComponentAt<tako::Slider>("InputManager/Slider");
    if (_slider == nullptr) {
        Log::Error("No Slider found");
    }

    _eventObjectSequencer.clear();
    if (SceneObject* sequencers = SceneObject::Find("EventObjectSequencers")) {
        // Unlike the triggers, sequencers on inactive objects are left out, so
        // GetEventObjectSequencer cannot return them.
        _eventObjectSequencer = AllByTypeName(*sequencers, "EventObjectSequencer", false);
    } else {
        Log::Error("No event object sequencer found");
    }

    _endButton = nullptr;
    if (SceneObject* map = SceneObject::Find("MapManager")) {
        _endButton = FirstByTypeName(*map, "EndButton");
    }
}

// Starts from null, so no object, an unlisted platform or a missing component all end the same
// way: no input. The logger flag matters only on the keyboard branch; touch platforms ignore it.
void GameLevelManager::FindPlayerInput() {
    _playerInput = nullptr;
    SceneObject* inputManager = SceneObject::Find("InputManager");
    if (inputManager == nullptr) {
        return;
    }
    const PlatformKind platform = System::Platform();
    if (UsesKeyboard(platform)) {
        if (!_enableInputLogger) {
            _playerInput = inputManager->GetComponent<KeyboardInput>();
        }
    } else if (UsesTouch(platform)) {
        _playerInput = inputManager->GetComponent<TouchInput>();
    }
}

// References that have become null are skipped. When two sequencers share a name, the earlier one
// in hierarchy order wins.
Component* GameLevelManager::GetEventObjectSequencer(std::string_view name) const {
    for (const Ref<Component>& sequencer : _eventObjectSequencer) {
        Component* component = sequencer.Get();
        if (component != nullptr && component->Name() == name) {
            return component;
        }
    }
    return nullptr;
}

void GameLevelManager::StartOpeningSequence() {
    // Ties the index to the loaded scene, which UnlockNextLevel counts from: in the scene with
    // build index 4 it goes on to 5.
    SetCurrentLevelIndex(Scenes::Active().BuildIndex);
    if (tako::PlayerInput* input = _playerInput.Get()) {
        // The gates are read before the first step closes them. Read any later they could both be
        // false, and the second step would then restore a closed input.
        _savedCanSwipe = input->CanSwipe();
        _savedCanTap = input->CanTap();
    }
    ActionSequenceRunner* runner = GetComponent<ActionSequenceRunner>();
    // Leaves before anything touches the gates, so a level without a sequencer keeps its input as
    // it was.
    if (runner == nullptr || runner->Sequencer() == nullptr) {
        Log::Error("No action sequence for the level opening found");
        return;
    }
    // The steps sit in a queue owned by another object and may run after this level is gone. They
    // hold a Ref and test it, where a captured this could dangle.
    Ref<GameLevelManager> self(this);
    // Starts the scene's entry and closes the gates. The input is enabled but takes neither swipe
    // nor tap. Queued with false, so the queue locks after this step and the next one waits until
    // ContinueSequence is called.
    runner->QueueSequence(
        [self]() {
            GameLevelManager* level = self.Get();
            if (level == nullptr) {
                return;
            }
            Ostrel::SceneManagement::SceneController::Instance().EnterScene();
            if (tako::PlayerInput* input = level->_playerInput.Get()) {
                input->SetEnabled(true);
                input->SetCanSwipe(false);
                input->SetCanTap(false);
            }
        },
        false);
    // Gives back the saved gates once the queue is continued. With _startAfterScreenWipe off, the
    // gates stay closed and other code has to open them; the queue still goes on, because the step
    // was queued with true.
    runner->QueueSequence(
        [self]() {
            GameLevelManager* level = self.Get();
            if (level == nullptr || !level->_startAfterScreenWipe) {
                return;
            }
            if (tako::PlayerInput* input = level->_playerInput.Get()) {
                input->SetCanSwipe(level->_savedCanSwipe);
                input->SetCanTap(level->_savedCanTap);
            }
        },
        true);
    runner->StartSequence();
}

void GameLevelManager::UnlockNextLevel() {
    SavedDataMap& records = PersistentDataManager::Instance().Data();
    const auto found = records.find(PersistentGameDataId);
    // Tested before the index is raised, so without a progress record the level index stays
    // unchanged.
    if (found == records.end() || found->second == nullptr) {
        Log::Warning(MissingPersistentGameDataWarning);
        return;
    }
    SavedData& progress = *found->second;
    // Raised even when the level was already unlocked, because NextLevel() relies on it. Each call
    // adds one, so call this once per completion.
    SetCurrentLevelIndex(CurrentLevelIndex() + 1);
    const int index = CurrentLevelIndex();
    // Both limits are exclusive: with 12 scenes in the build and a MaxLevelIndex of 10, index 9 is
    // recorded and 10 is refused. The raised index is kept in either case.
    if (index >= Scenes::BuildCount() || index >= MaxLevelIndex()) {
        Log::Error("No more levels");
        return;
    }
    // A missing key counts as the lowest progress, so the first completion creates it.
    const bool known = progress.IntegerDictionary.ContainsKey("CurrentLevel");
    // Progress only grows: replaying a level that leads to index 5 while 7 is stored changes
    // nothing and skips both saves.
    if (known && progress.IntegerDictionary.Get("CurrentLevel") >= index) {
        return;
    }
    // Set before the two save calls, so both run with the new value already in the record.
    progress.IntegerDictionary.Set("CurrentLevel", index);
    SaveLocalPersistentDataToLocalCloud();
    PersistentDataManager::Instance().Save();
}

}  // namespace tako
