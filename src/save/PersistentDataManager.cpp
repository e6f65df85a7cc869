/*
 * Keeps the saved records in one map by id, between the persisters on one side and JSON or binary
 * files on the other. Records enter through SaveToManager or a file load, and leave through Save
 * or LoadDataFromManager. Each back end has its own switch, and file work is skipped when there is
 * no data directory. One store is current at a time, held in _instance, and waitForSave repeats
 * Save on a timer.
 */
#include "save/PersistentDataManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>

#include "platform/core/SceneObject.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/services/CloudServices.h"
#include "save/PlayerStepsText.h"
#include "save/SavedDataFiles.h"

namespace tako::Ostrel::SceneManagement {

namespace {

// The data directory, or none (logged) when it cannot be set up.
std::optional<std::filesystem::path> DataDir() {
    // The exception ends here, so the callers see only an empty optional and skip their file work.
    try {
        return Files::PersistentDir();
    } catch (const std::exception& e) {
        Log::Error(std::string("Unable to use the game data directory: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace

Ref<PersistentDataManager> PersistentDataManager::_instance;
// Set when the current store is destroyed and cleared when Created installs one; while it is set,
// UnregisterPersister leaves the list alone.
bool PersistentDataManager::_quitting = false;

void PersistentDataManager::Fields(FieldList<PersistentDataManager>& f) {
    f.Add("IsSaveAsJSON", &PersistentDataManager::IsSaveAsJSON);
    f.Add("IsSaveAsBinary", &PersistentDataManager::IsSaveAsBinary);
    f.Add("IsSaveToCloud", &PersistentDataManager::IsSaveToCloud);
    f.Add("saveInterval", &PersistentDataManager::saveInterval);
}

PersistentDataManager& PersistentDataManager::Instance() {
    if (PersistentDataManager* current = _instance.Get()) return *current;
    // A store in the scene may not have run Created yet. Adopting it here avoids building a second
    // one, and its own Created then finds itself current and changes nothing.
    if (PersistentDataManager* found = FindFirstOfType<PersistentDataManager>()) {
        found->_isInstance = true;
        _instance = found;
        return *found;
    }
    SceneObject& object = SceneObject::Create("PersistentDataManager");
    KeepAcrossLoads(object);
    // Its Created() makes it the instance.
    PersistentDataManager& store = object.AddComponent<PersistentDataManager>();
    store._isInstance = true;
    _instance = &store;
    return store;
}

void PersistentDataManager::Created() {
    PersistentDataManager* current = _instance.Get();
    if (current == nullptr) {
        _instance = this;
        _isInstance = true;
        _quitting = false;
    } else if (current != this) {
        // A surplus store removes its whole object, not just the component. Its _isInstance stays
        // false, so its Destroyed does not set _quitting.
        Destroy(Owner());
    }
}

void PersistentDataManager::Destroyed() {
    if (_isInstance) _quitting = true;
}

void PersistentDataManager::SaveToManager(std::shared_ptr<SavedData> data) {
    if (!data) return;
    // The copy gives the map a key that does not depend on the pointer moved in the same call. A
    // record with a known id replaces the earlier one.
    const std::string id = data->Id;
    _data.insert_or_assign(id, std::move(data));
}

void PersistentDataManager::Save() {
    if (IsSaveAsJSON) saveAllAsJson();
    if (IsSaveAsBinary) saveAllToBinary();
    if (IsSaveToCloud) CloudServices::Instance().StorageSave();
}

void PersistentDataManager::Load(bool isLoadJSON, bool isLoadBinary, bool isLoadStorage) {
    // The store's setting and the caller's argument must both be true: Load(true, true, false)
    // with only IsSaveAsJSON set reads JSON alone. With both local formats on, binary is read
    // after JSON.
    if (IsSaveAsJSON && isLoadJSON) loadAllFromJson();
    if (IsSaveAsBinary && isLoadBinary) loadAllFromBinary();
    if (IsSaveToCloud && isLoadStorage) CloudServices::Instance().StorageLoad();
}

void PersistentDataManager::RegisterPersister(IDataPersister& persister) {
    // The list holds plain addresses and owns nothing; registering the same persister twice leaves
    // one entry.
    if (std::find(_dataPersisters.begin(), _dataPersisters.end(), &persister) == _dataPersisters.end())
        _dataPersisters.push_back(&persister);
}

void PersistentDataManager::UnregisterPersister(IDataPersister& persister) {
    if (_quitting) return;
    std::erase(_dataPersisters, &persister);
}

void PersistentDataManager::LoadDataFromManager(IDataPersister& persister) {
    // The record is handed over as a shared pointer, so the map and the persister refer to one
    // object. Ids without a record are skipped.
    for (const std::string& id : persister.GetDataIds())
        if (const auto found = _data.find(id); found != _data.end()) persister.LoadData(found->second);
}

void PersistentDataManager::DeleteJsonSaveFiles() {
    if (const auto dir = DataDir()) SavedDataFiles::DeleteFiles(*dir, SavedDataFiles::JsonExtension);
}

void PersistentDataManager::DeleteBinarySaveFiles() {
    if (const auto dir = DataDir()) SavedDataFiles::DeleteFiles(*dir, SavedDataFiles::BinaryExtension);
}

Routine PersistentDataManager::waitForSave(float waitTime) {
    co_await WaitSeconds{waitTime};
    // The hook is optional and runs before Save, so its work is done when the save starts.
    if (SaveLocalPersistentDataToLocalCloud) SaveLocalPersistentDataToLocalCloud();
    Save();
    // Each round starts a new routine instead of looping. The interval is read again here, so a
    // changed value counts from the next round, and a negative one ends the chain.
    if (saveInterval >= 0) StartRoutine(waitForSave(static_cast<float>(saveInterval)));
}

// Merges the cloud steps into the "PlayerData" record: keys in the text are set, other keys keep
// their values. That record must already be in the map, from a file load or SaveToManager, or the
// result is false.
bool PersistentDataManager::LoadPlayerAchievementFromCloud() {
    const std::string text = CloudServices::Instance().GetString("PlayerSteps");
    if (text.empty()) return false;
    const auto found = _data.find("PlayerData");
    if (found == _data.end() || !found->second) {
        Log::Warning("PlayerData not created; the cloud PlayerSteps are not loaded");
        return false;
    }
    for (auto& [key, value] : PlayerStepsText::Parse(text)) found->second->IntegerDictionary.Set(key, value);
    return true;
}

void PersistentDataManager::saveAllAsJson() {
    if (const auto dir = DataDir()) SavedDataFiles::SaveAllAsJson(_data, *dir);
}

void PersistentDataManager::saveAllToBinary() {
    if (const auto dir = DataDir()) SavedDataFiles::SaveAllToBinary(_data, *dir);
}

// Works on the map alone; persisters get the records only once LoadDataFromManager is called for
// them.
void PersistentDataManager::loadAllFromJson() {
    if (const auto dir = DataDir()) SavedDataFiles::LoadAllFromJson(_data, *dir);
}

void PersistentDataManager::loadAllFromBinary() {
    if (const auto dir = DataDir()) SavedDataFiles::LoadAllFromBinary(_data, *dir);
}

void RegisterSaveTypes() { TypeRegistry::Register<PersistentDataManager>(); }

}  // namespace tako::Ostrel::SceneManagement
