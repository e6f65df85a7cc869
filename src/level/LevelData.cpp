/*
 * Owns the scene's two saved-data records and connects the persistent one to the store: creation
 * makes them, start registers and exchanges data with the store, and destruction unregisters.
 */
#include "level/LevelData.h"

#include "platform/core/Scenes.h"
#include "save/PersistentDataManager.h"

namespace tako {

using Ostrel::SceneManagement::PersistentDataManager;

void LevelData::Fields(FieldList<LevelData>& f) {
    f.Add("IsSaveAsJson", &LevelData::IsSaveAsJson);
    f.Add("IsSaveAsBinary", &LevelData::IsSaveAsBinary);
}

void LevelData::Created() {
    const std::string scene = Scenes::Active().Name;
    // The scene name keeps ids apart: a scene called "Level3" gets "Level3PersistentGameData".
    _nonPersistentGameData = std::make_shared<SavedData>(scene + "NonPersistentGameData");
    _nonPersistentGameData->PersistType = SavedData::PersistenceType::DoNotPersist;
    _persistentGameData = std::make_shared<SavedData>(scene + "PersistentGameData");
    _persistentGameData->PersistType = SavedData::PersistenceType::ReadWrite;
}

void LevelData::Start() {
    PersistentDataManager& store = PersistentDataManager::Instance();
    store.IsSaveAsBinary = IsSaveAsBinary;
    store.IsSaveAsJSON = IsSaveAsJson;
    // Registered after the format flags are set and before data is exchanged. The record is
    // offered first, then the load may replace it through LoadData.
    store.RegisterPersister(*this);
    _registered = true;
    store.SaveToManager(_persistentGameData);
    store.LoadDataFromManager(*this);
}

void LevelData::Destroyed() {
    // Nothing to undo if Start did not run.
    if (!_registered || PersistentDataManager::IsQuitting()) {
        return;
    }
    _registered = false;
    // Instance() would make a new store while the run ends; only an existing one needs telling.
    if (FindFirstOfType<PersistentDataManager>(true) != nullptr) {
        PersistentDataManager::Instance().UnregisterPersister(*this);
    }
}

void LevelData::SaveData(const std::string& id) { (void)id; }

// Takes over the store's record only when its id matches, so null or another scene's record leaves
// the present one in place.
void LevelData::LoadData(std::shared_ptr<SavedData> data) {
    if (data != nullptr && _persistentGameData != nullptr && data->Id == _persistentGameData->Id) {
        _persistentGameData = std::move(data);
    }
}

std::vector<std::string> LevelData::GetDataIds() {
    return _persistentGameData != nullptr ? std::vector<std::string>{_persistentGameData->Id}
                                          : std::vector<std::string>{};
}

}  // namespace tako
