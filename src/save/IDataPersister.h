#pragma once

#include <memory>
#include <string>
#include <vector>

#include "save/SavedData.h"

namespace tako::Ostrel::SceneManagement {

// A component that owns saved records and exchanges them with the store.
class IDataPersister {
public:
    virtual ~IDataPersister() = default;

    // Hand the record with this id to the store.
    virtual void SaveData(const std::string& id) = 0;
    // Take over a record the store has read.
    virtual void LoadData(std::shared_ptr<SavedData> data) = 0;
    // The ids of the records it owns.
    virtual std::vector<std::string> GetDataIds() = 0;
};

}  // namespace tako::Ostrel::SceneManagement
