#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "save/SavedData.h"

namespace tako::Ostrel::SceneManagement {

// The binary form of a record: the .NET binary object stream ([MS-NRBF]) of the record's object graph, as the
// standard formatter lays it out. Classes (library "tako, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"):
//   Ostrel.SceneManagement.SavedData                   Id, PersistType, IntegerDictionary ... Vector3Dictionary
//   Ostrel.SceneManagement.SavedData+PersistenceType   enum (value__ : Int32), inline
//   Ostrel.SceneManagement.CustomSerializable*Dictionary  _keys, _values : System.Collections.Generic.List`1[..]
//   tako.Vec3                                          struct x, y, z : Single, inline
// Each List`1 has _items (an array as long as the list), _size and _version.
class SavedDataBinary {
public:
    // Throws SaveFormatError when a text is not valid UTF-8.
    static std::vector<std::uint8_t> ToBytes(const SavedData& data);

    // Accepts only the layout that ToBytes writes (classes, members and member types must match). Throws
    // SaveFormatError for a damaged stream, the wrong shape, tables whose lists differ in length, a repeated
    // key or an empty id.
    static SavedData FromBytes(std::span<const std::uint8_t> bytes);

    static constexpr const char* Library = "tako, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
};

}  // namespace tako::Ostrel::SceneManagement
