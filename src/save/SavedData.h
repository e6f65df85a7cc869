#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "save/CustomSerializableDictionary.h"

namespace tako::Ostrel::SceneManagement {

// One named record of saved state: an id, whether it is written, and five typed tables. The fields are in
// the order of the saved files' members.
class SavedData {
public:
    enum class PersistenceType : std::int32_t { DoNotPersist = 0, ReadOnly = 1, WriteOnly = 2, ReadWrite = 3 };

    explicit SavedData(std::string id) : Id(std::move(id)) {}

    std::string Id;
    PersistenceType PersistType = PersistenceType::ReadWrite;
    CustomSerializableIntDictionary IntegerDictionary;
    CustomSerializableFloatDictionary FloatDictionary;
    CustomSerializableBoolDictionary BooleanDictionary;
    CustomSerializableStringDictionary StringDictionary;
    CustomSerializableVector3Dictionary Vector3Dictionary;

    // Entries of all five tables together.
    int TotalDataCount() const;
    // Only WriteOnly and ReadWrite records go to files.
    bool IsWritten() const;
    // The id, a blank and the persistence type's name: "PlayerData ReadWrite".
    std::string ToString() const;

    // "ReadWrite" and the like; a value outside the enumeration gives its number.
    static std::string PersistenceTypeName(PersistenceType type);
};

// The store's records by id. Records are shared: the components that own them keep the same objects.
using SavedDataMap = std::map<std::string, std::shared_ptr<SavedData>>;

}  // namespace tako::Ostrel::SceneManagement
