#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "save/IDataPersister.h"
#include "save/SavedData.h"

namespace tako {

// The level's own saved records, on the level manager's object: "<scene>NonPersistentGameData" lives only
// while the scene runs (saved positions and states of the characters), "<scene>PersistentGameData" is written
// with the other records and replaced by a stored one of the same id when the level starts.
class LevelData : public Component, public Ostrel::SceneManagement::IDataPersister {
    TAKO_COMPONENT(LevelData, Component)

public:
    using SavedData = Ostrel::SceneManagement::SavedData;

    bool IsSaveAsJson = false;
    bool IsSaveAsBinary = false;

    // Makes both records, named after the active scene.
    void Created() override;
    // Sets the store's file switches, registers with the store, hands it the persistent record and loads.
    void Start() override;
    // Leaves the store, which must not call a persister that is gone.
    void Destroyed() override;

    SavedData* NonPersistentGameData() const { return _nonPersistentGameData.get(); }
    SavedData* PersistentGameData() const { return _persistentGameData.get(); }

    void SaveData(const std::string& id) override;
    // Takes the record over when it has the persistent record's id.
    void LoadData(std::shared_ptr<SavedData> data) override;
    std::vector<std::string> GetDataIds() override;

    static void Fields(FieldList<LevelData>& f);

private:
    std::shared_ptr<SavedData> _nonPersistentGameData;
    std::shared_ptr<SavedData> _persistentGameData;
    bool _registered = false;
};

}  // namespace tako
