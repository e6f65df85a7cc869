/*
 * Answers what the save code asks about a record before writing it, and names its persistence
 * type.
 */
#include "save/SavedData.h"

namespace tako::Ostrel::SceneManagement {

int SavedData::TotalDataCount() const {
    // The file writer takes a sum of 0 as an empty record and skips it.
    return IntegerDictionary.Count() + FloatDictionary.Count() + BooleanDictionary.Count() +
           StringDictionary.Count() + Vector3Dictionary.Count();
}

bool SavedData::IsWritten() const {
    return PersistType == PersistenceType::WriteOnly || PersistType == PersistenceType::ReadWrite;
}

std::string SavedData::ToString() const { return Id + " " + PersistenceTypeName(PersistType); }

std::string SavedData::PersistenceTypeName(PersistenceType type) {
    switch (type) {
        case PersistenceType::DoNotPersist: return "DoNotPersist";
        case PersistenceType::ReadOnly: return "ReadOnly";
        case PersistenceType::WriteOnly: return "WriteOnly";
        case PersistenceType::ReadWrite: return "ReadWrite";
    }
    // Reached by numbers outside the enumeration, which loading keeps: 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace tako::Ostrel::SceneManagement
