/*
 * Moves records between the store's map and a directory, one file per record and format. Saving
 * filters the records, encodes each one and hands the result to the platform's file write; loading
 * lists the directory and runs a format-specific reader on each matching file. The exception type
 * decides what happens to a file that fails to load: SaveFormatError means bad content and sets it
 * aside, other errors leave it where it is.
 */
#include "save/SavedDataFiles.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <system_error>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "save/SaveFormatError.h"
#include "save/SavedDataBinary.h"
#include "save/SavedDataJson.h"

namespace tako::Ostrel::SceneManagement {

namespace fs = std::filesystem;

namespace {

// An id or file name for a log line: control characters shown as \xNN.
std::string Printable(std::string_view text) {
    // The quotes show blanks at either end, and a line feed comes out as \x0A instead of breaking
    // the log line.
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes of non-ASCII text are negative and would count as below 0x20
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Checks that apply to both formats; false when the record is not to be written.
bool CanWrite(const SavedData& data) {
    // Tested before the id, so an empty record is skipped silently even when its id is unusable.
    if (data.TotalDataCount() == 0) return false;
    if (!SavedDataFiles::IsValidRecordId(data.Id)) {
        Log::Error("Record id " + Printable(data.Id) + " cannot be used as a file name; the record is not saved");
        return false;
    }
    return true;
}

// After the rename, the next load no longer picks the file up. A failed rename is logged and not
// thrown, so that LoadAll goes on with the next file.
void SetAside(const fs::path& file, const std::string& reason) {
    const std::string name = Printable(file.filename().string());
    try {
        const fs::path aside = Files::RenameAside(file, "corrupt");
        Log::Error("Save file " + name + " is unreadable (" + reason + "); kept aside as " +
                   Printable(aside.filename().string()));
    } catch (const std::exception& e) {
        Log::Error("Save file " + name + " is unreadable (" + reason + ") and could not be moved aside: " + e.what());
    }
}

// Reads one record file, or logs why not. Parse failures set the file aside.
template <class ReadFn>
std::optional<SavedData> LoadFile(const fs::path& file, ReadFn read) {
    if (!Files::Exists(file)) {
        Log::Error("Unable to load game data");
        return std::nullopt;
    }
    std::error_code sizeError;
    const auto size = fs::file_size(file, sizeError);
    // Exactly MaxFileBytes (1048576) still passes. If the size cannot be found out, the read is
    // tried anyway and reports its own error.
    if (!sizeError && size > SavedDataFiles::MaxFileBytes) {
        SetAside(file, "larger than " + std::to_string(SavedDataFiles::MaxFileBytes) + " bytes");
        return std::nullopt;
    }
    try {
        SavedData data = read(file);
        // The id comes from the content and names the file at the next save, so it is checked
        // before the record enters the map. Throwing here leads to SetAside below.
        if (!SavedDataFiles::IsValidRecordId(data.Id))
            throw SaveFormatError("record id " + Printable(data.Id) + " cannot be a file name");
        return data;
    } catch (const SaveFormatError& e) {
        SetAside(file, e.what());
    } catch (const std::exception& e) {
        if (!Files::Exists(file))
            Log::Error("Unable to load game data");
        else
            Log::Error("Unable to load game data from " + Printable(file.filename().string()) + ": " + e.what());
    }
    return std::nullopt;
}

template <class ReadFn>
void LoadAll(SavedDataMap& data, const fs::path& dir, std::string_view marker, ReadFn read) {
    std::vector<fs::path> files;
    try {
        // The list is complete before the first file is read, so renaming files in SetAside does
        // not disturb the loop.
        files = Files::List(dir);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unable to load game data: ") + e.what());
        return;
    }
    for (const fs::path& file : files) {
        if (file.filename().string().find(marker) == std::string::npos) continue;
        if (std::optional<SavedData> record = LoadFile(file, read)) {
            auto shared = std::make_shared<SavedData>(std::move(*record));
            // The map gets a new object for the id; the old one is not changed, so code that
            // shares it keeps the old data.
            data.insert_or_assign(shared->Id, std::move(shared));
        }
    }
}

}  // namespace

bool SavedDataFiles::IsValidRecordId(std::string_view id) {
    // Two dots are refused anywhere in the id, so "a..b" fails as well.
    if (id.empty() || id.find("..") != std::string_view::npos) return false;
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

void SavedDataFiles::SaveToJson(const SavedData& data, const fs::path& dir) {
    if (!CanWrite(data)) return;
    // The extension is appended, not replaced: the id "level.1" gives "level.1.json".
    const fs::path file = dir / (data.Id + std::string(JsonExtension));
    try {
        // Encoding is finished before writing starts, so a record that cannot be encoded leaves
        // its previous file untouched.
        Files::WriteAllText(file, SavedDataJson::ToJson(data));
    } catch (const std::exception& e) {
        Log::Error("Unable to save game data to " + Printable(file.filename().string()) + ": " + e.what());
    }
}

void SavedDataFiles::SaveToBinary(const SavedData& data, const fs::path& dir) {
    if (!CanWrite(data)) return;
    const fs::path file = dir / (data.Id + std::string(BinaryExtension));
    try {
        Files::WriteAllBytes(file, SavedDataBinary::ToBytes(data));
    } catch (const SaveFormatError& e) {
        Log::Info(file.string() + ": " + e.what());
    } catch (const std::exception& e) {
        Log::Info(e.what());
    }
}

void SavedDataFiles::SaveAllAsJson(const SavedDataMap& data, const fs::path& dir) {
    // The persistence type is tested here; SaveToJson itself looks only at content and id. Null
    // records are passed over.
    for (const auto& [id, record] : data)
        if (record && record->IsWritten()) SaveToJson(*record, dir);
}

void SavedDataFiles::SaveAllToBinary(const SavedDataMap& data, const fs::path& dir) {
    for (const auto& [id, record] : data)
        if (record && record->IsWritten()) SaveToBinary(*record, dir);
}

void SavedDataFiles::LoadAllFromJson(SavedDataMap& data, const fs::path& dir) {
    LoadAll(data, dir, JsonExtension,
            [](const fs::path& file) { return SavedDataJson::FromJson(Files::ReadAllText(file, MaxFileBytes)); });
}

void SavedDataFiles::LoadAllFromBinary(SavedDataMap& data, const fs::path& dir) {
    LoadAll(data, dir, BinaryExtension, [](const fs::path& file) {
        const std::vector<std::uint8_t> bytes = Files::ReadAllBytes(file, MaxFileBytes);
        return SavedDataBinary::FromBytes(bytes);
    });
}

void SavedDataFiles::DeleteFiles(const fs::path& dir, std::string_view marker) {
    try {
        for (const fs::path& file : Files::List(dir)) {
            if (file.filename().string().find(marker) == std::string::npos) continue;
            // The inner try lets the loop continue after a file that cannot be deleted; the outer
            // one handles a failed listing.
            try {
                Files::Delete(file);
            } catch (const std::exception& e) {
                Log::Error(std::string("Unable to delete save file: ") + e.what());
            }
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Unable to delete save files: ") + e.what());
    }
}

}  // namespace tako::Ostrel::SceneManagement
