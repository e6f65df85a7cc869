#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "save/IDataPersister.h"
#include "save/SavedData.h"

namespace tako::Ostrel::SceneManagement {

// The single saved-data store: every record by id, written to and read from the persistent data directory as
// JSON ("<id>.json"), binary object streams ("<id>.bin") or both, with save and load forwarded to the cloud
// service. Reached through Instance(); a second store arriving with a scene destroys its own object.
class PersistentDataManager : public Component {
    TAKO_COMPONENT(PersistentDataManager, Component)

public:
    bool IsSaveAsJSON = false;
    bool IsSaveAsBinary = false;
    bool IsSaveToCloud = true;
    // Seconds between periodic saves; negative: no repetition.
    std::int32_t saveInterval = -1;

    // Copies the local progress into the cloud variables before a periodic save (start-up sets it to
    // LevelManager::SaveLocalPersistentDataToLocalCloud; the store cannot depend on start-up).
    std::function<void()> SaveLocalPersistentDataToLocalCloud;

    static void Fields(FieldList<PersistentDataManager>& f);

    // The single store: the known one, else the first store in the scenes, else a new object
    // "PersistentDataManager" that survives scene loads, with a store on it.
    static PersistentDataManager& Instance();
    // Set once the store that was the instance has been destroyed; a store that becomes the instance later
    // clears it again.
    static bool IsQuitting() { return _quitting; }

    // Every record by id. Callers change records in place and remove them from the map.
    SavedDataMap& Data() { return _data; }
    const SavedDataMap& Data() const { return _data; }

    // Puts the record into the map under its id, replacing any record of that id.
    void SaveToManager(std::shared_ptr<SavedData> data);

    // JSON files if IsSaveAsJSON, then binary files if IsSaveAsBinary, then the cloud storage if IsSaveToCloud.
    void Save();
    // Each source only when both its switch and the argument are on; the cloud load completes later.
    void Load(bool isLoadJSON, bool isLoadBinary, bool isLoadStorage);

    void RegisterPersister(IDataPersister& persister);
    // Does nothing once IsQuitting().
    void UnregisterPersister(IDataPersister& persister);
    const std::vector<IDataPersister*>& DataPersisters() const { return _dataPersisters; }
    // Gives the persister each record it owns that the map holds, in the order of its ids.
    void LoadDataFromManager(IDataPersister& persister);

    // Delete the record files of the data directory; the map is not changed.
    void DeleteJsonSaveFiles();
    void DeleteBinarySaveFiles();

    // Waits, copies the progress to the cloud, saves, and repeats every saveInterval seconds while that is 0
    // or more.
    Routine waitForSave(float waitTime);

    // Sets the "PlayerData" integer entries from the cloud text "PlayerSteps". False when the text is empty
    // or the record is missing.
    bool LoadPlayerAchievementFromCloud();

    void Created() override;
    void Destroyed() override;

private:
    void saveAllAsJson();
    void saveAllToBinary();
    void loadAllFromJson();
    void loadAllFromBinary();

    static Ref<PersistentDataManager> _instance;
    static bool _quitting;

    std::vector<IDataPersister*> _dataPersisters;
    SavedDataMap _data;
    bool _isInstance = false;
};

// Makes the store's component type known to scene files.
void RegisterSaveTypes();

}  // namespace tako::Ostrel::SceneManagement
