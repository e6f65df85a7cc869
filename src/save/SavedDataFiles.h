#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "save/SavedData.h"

namespace tako::Ostrel::SceneManagement {

// The record files of a directory: "<id>.json" and "<id>.bin", each replaced whole by the platform's atomic
// write, so an interrupted save leaves the previous file. Each replace keeps the file it replaces as
// "<id>~json.previous" ("<id>~bin.previous"), one generation back.
//
// Writing: only WriteOnly and ReadWrite records, only those with at least one entry (an old file of an empty
// record stays), only ids that are plain file names, only contents within MaxFileBytes (the read limit). A
// record refused or a write that fails is logged as an error, its earlier file stays, and the other records
// are still written.
//
// Reading: every file whose name contains ".json" (".bin"); the id comes from inside the file and the record
// replaces any record of that id. A file that cannot be read, cannot be parsed, has the wrong shape or is too
// large is renamed aside (the new name contains neither ".json" nor ".bin") and logged with its name and
// reason; its previous copy, when it is readable, is loaded instead and put back in its place. The other
// files are still read.
class SavedDataFiles {
public:
    static constexpr std::string_view JsonExtension = ".json";
    static constexpr std::string_view BinaryExtension = ".bin";
    static constexpr std::size_t MaxFileBytes = 1u << 20;

    // True for an id that names a file directly inside the data directory: not empty, no '/' or '\\', no "..",
    // no control character.
    static bool IsValidRecordId(std::string_view id);

    static void SaveAllAsJson(const SavedDataMap& data, const std::filesystem::path& dir);
    static void SaveToJson(const SavedData& data, const std::filesystem::path& dir);
    static void SaveAllToBinary(const SavedDataMap& data, const std::filesystem::path& dir);
    static void SaveToBinary(const SavedData& data, const std::filesystem::path& dir);

    static void LoadAllFromJson(SavedDataMap& data, const std::filesystem::path& dir);
    static void LoadAllFromBinary(SavedDataMap& data, const std::filesystem::path& dir);

    // Deletes every file of `dir` whose name contains `marker` (".json" or ".bin"), and the previous copies of
    // that format. Failures are logged.
    static void DeleteFiles(const std::filesystem::path& dir, std::string_view marker);

    // True for the name of a previous copy of a record file of that format ("PlayerData~json.previous").
    static bool IsPreviousCopyName(std::string_view fileName, std::string_view marker);
};

}  // namespace tako::Ostrel::SceneManagement
