/*
 * Stores records as files in a directory and reads them back, with one shared path for both
 * formats. The public functions pass the Json or Binary table of function pointers to SaveAll,
 * SaveRecord or LoadAll, which call through it for whatever differs. Saving encodes the whole
 * record in memory, checks its size and only then writes. Loading lists the directory, parses each
 * matching file, tries its previous copy when that fails, and puts the result into the caller's
 * map. Failures in encoding, parsing and writing are logged and not thrown on, so one bad record
 * does not stop the others.
 */
#include "save/SavedDataFiles.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <vector>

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
    std::string out = "\"";
    for (const char c : text) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative, count
        // as below 0x20 and be escaped, breaking up UTF-8 names.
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

std::string PrintableName(const fs::path& file) { return Printable(file.filename().string()); }

// One of the two file formats: its extension and how a record's file content is made, read and parsed.
// Contents are byte strings in both.
struct RecordFormat {
    std::string_view extension;
    std::string_view contentName;                // for messages
    std::string (*encode)(const SavedData&);     // throws SaveFormatError
    std::string (*read)(const fs::path&);        // throws IoError
    SavedData (*parse)(const std::string&);      // throws SaveFormatError
};

const RecordFormat Json{
    SavedDataFiles::JsonExtension,
    "JSON text",
    [](const SavedData& data) { return SavedDataJson::ToJson(data); },
    [](const fs::path& file) { return Files::ReadAllText(file, SavedDataFiles::MaxFileBytes); },
    [](const std::string& content) { return SavedDataJson::FromJson(content); },
};

const RecordFormat Binary{
    SavedDataFiles::BinaryExtension,
    "binary stream",
    [](const SavedData& data) {
        const std::vector<std::uint8_t> bytes = SavedDataBinary::ToBytes(data);
        return std::string(bytes.begin(), bytes.end());
    },
    [](const fs::path& file) {
        const std::vector<std::uint8_t> bytes = Files::ReadAllBytes(file, SavedDataFiles::MaxFileBytes);
        return std::string(bytes.begin(), bytes.end());
    },
    [](const std::string& content) {
        return SavedDataBinary::FromBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
    },
};

void WriteContent(const fs::path& file, const std::string& content, Files::PreviousCopy previous) {
    Files::WriteAllBytes(file, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()),
                         previous);
}

// Writes one record in one format, or logs why not; the file of an earlier save is kept in every failure.
void SaveRecord(const SavedData& data, const fs::path& dir, const RecordFormat& format) {
    if (data.TotalDataCount() == 0) return;
    if (!SavedDataFiles::IsValidRecordId(data.Id)) {
        Log::Error("Record id " + Printable(data.Id) + " cannot be used as a file name; the record is not saved");
        return;
    }
    // The extension is appended to the id as text, so an id with a dot keeps it: a.b becomes
    // a.b.json, where replacing the extension would give a.json.
    const fs::path file = dir / (data.Id + std::string(format.extension));
    try {
        // Encoding comes before the file is touched, so a SaveFormatError here leaves the earlier
        // save as it was.
        const std::string content = format.encode(data);
        // A file over the read limit would be refused at the next start, losing the record whole.
        if (content.size() > SavedDataFiles::MaxFileBytes) {
            Log::Error("Unable to save game data to " + PrintableName(file) + ": its " +
                       std::string(format.contentName) + " is " + std::to_string(content.size()) +
                       " bytes, over the limit of " + std::to_string(SavedDataFiles::MaxFileBytes) +
                       " bytes that can be read back; not written, an earlier save stays");
            return;
        }
        WriteContent(file, content, Files::PreviousCopy::Keep);
    } catch (const std::exception& e) {
        Log::Error("Unable to save game data to " + PrintableName(file) + ": " + e.what());
    }
}

struct ReadResult {
    std::optional<SavedData> record;
    // The raw bytes as read, kept so that LoadRecord can write a good previous copy back unchanged
    // instead of encoding the record again.
    std::string content;
    std::string problem;  // why there is no record
};

ReadResult ReadRecordFile(const fs::path& file, const RecordFormat& format) {
    ReadResult result;
    try {
        result.content = format.read(file);
        SavedData data = format.parse(result.content);
        // SaveRecord refuses the same ids, so a record let in here with such an id could not be
        // saved again.
        if (!SavedDataFiles::IsValidRecordId(data.Id))
            throw SaveFormatError("record id " + Printable(data.Id) + " cannot be a file name");
        result.record = std::move(data);
    } catch (const IoError& e) {
        result.problem = e.Cause();
    } catch (const std::exception& e) {
        result.problem = e.what();
    }
    return result;
}

// Renames a file that did not load and tells whether that worked. LoadRecord writes to the old
// path only on true, since on false the damaged file may still be there.
bool SetAside(const fs::path& file, const std::string& reason) {
    try {
        const fs::path aside = Files::RenameAside(file, "corrupt");
        Log::Error("Save file " + PrintableName(file) + " is unreadable (" + reason + "); kept aside as " +
                   PrintableName(aside));
        return true;
    } catch (const std::exception& e) {
        Log::Error("Save file " + PrintableName(file) + " is unreadable (" + reason +
                   ") and could not be moved aside: " + e.what());
        return false;
    }
}

// The record of one file. An unreadable file is set aside and its previous copy, if one is kept and readable,
// takes its place, so a damaged save costs at most the progress of its last write.
std::optional<SavedData> LoadRecord(const fs::path& file, const RecordFormat& format) {
    if (!Files::Exists(file)) {
        Log::Error("Unable to load game data");
        return std::nullopt;
    }
    ReadResult current = ReadRecordFile(file, format);
    if (current.record) return std::move(current.record);
    if (!Files::Exists(file)) {  // removed while it was read
        Log::Error("Unable to load game data");
        return std::nullopt;
    }
    const bool setAside = SetAside(file, current.problem);
    const fs::path previousFile = Files::PreviousCopyPath(file);
    if (!Files::Exists(previousFile)) return std::nullopt;
    ReadResult previous = ReadRecordFile(previousFile, format);
    if (!previous.record) {
        Log::Error("The previous copy " + PrintableName(previousFile) + " is unreadable too (" + previous.problem +
                   ")");
        return std::nullopt;
    }
    Log::Warning("Save file " + PrintableName(file) + ": loaded its previous copy " + PrintableName(previousFile));
    // Back in place, it also serves a start that comes before the next save. Never over a file not set aside.
    if (setAside) {
        try {
            WriteContent(file, previous.content, Files::PreviousCopy::Drop);
        } catch (const std::exception& e) {
            Log::Error("Unable to restore " + PrintableName(file) + " from its previous copy: " + e.what());
        }
    }
    return std::move(previous.record);
}

void LoadAll(SavedDataMap& data, const fs::path& dir, const RecordFormat& format) {
    // The list is complete before the first file is loaded, because LoadRecord may rename and
    // write files in this same directory.
    std::vector<fs::path> files;
    try {
        files = Files::List(dir);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unable to load game data: ") + e.what());
        return;
    }
    for (const fs::path& file : files) {
        // Matches the extension anywhere in the name. A previous copy such as
        // PlayerData~json.previous has no .json in it, so it is not loaded as a record of its own.
        if (file.filename().string().find(format.extension) == std::string::npos) continue;
        if (std::optional<SavedData> record = LoadRecord(file, format)) {
            auto shared = std::make_shared<SavedData>(std::move(*record));
            // The key argument refers to the id inside the record. Moving the pointer leaves the
            // record where it is, so the reference holds. When two files carry the same id, the
            // one listed later wins, and code that still holds the replaced object keeps the old
            // one.
            data.insert_or_assign(shared->Id, std::move(shared));
        }
    }
}

void SaveAll(const SavedDataMap& data, const fs::path& dir, const RecordFormat& format) {
    // Null entries are skipped. The file name comes from the record's own Id, not from the map
    // key.
    for (const auto& [id, record] : data)
        if (record && record->IsWritten()) SaveRecord(*record, dir, format);
}

}  // namespace

bool SavedDataFiles::IsValidRecordId(std::string_view id) {
    if (id.empty() || id.find("..") != std::string_view::npos) return false;
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

// The persistence type is tested in SaveAll, not in SaveRecord, so a direct call writes a ReadOnly
// record too.
void SavedDataFiles::SaveToJson(const SavedData& data, const fs::path& dir) { SaveRecord(data, dir, Json); }

void SavedDataFiles::SaveToBinary(const SavedData& data, const fs::path& dir) { SaveRecord(data, dir, Binary); }

void SavedDataFiles::SaveAllAsJson(const SavedDataMap& data, const fs::path& dir) { SaveAll(data, dir, Json); }

void SavedDataFiles::SaveAllToBinary(const SavedDataMap& data, const fs::path& dir) { SaveAll(data, dir, Binary); }

void SavedDataFiles::LoadAllFromJson(SavedDataMap& data, const fs::path& dir) { LoadAll(data, dir, Json); }

void SavedDataFiles::LoadAllFromBinary(SavedDataMap& data, const fs::path& dir) { LoadAll(data, dir, Binary); }

bool SavedDataFiles::IsPreviousCopyName(std::string_view fileName, std::string_view marker) {
    // Files::PreviousCopyPath turns the marker's '.' into '~' and appends ".previous".
    if (!fileName.ends_with(".previous") || marker.size() < 2) return false;
    // For .json the word is json. A one-character marker would leave an empty word, which find
    // reports at every position, hence the length test above.
    const std::string_view word = marker.substr(1);
    // Goes on past a match without a tilde: in json~json.previous the first hit at 0 fails and the
    // second, at 5, follows the tilde at 4.
    for (auto at = fileName.find(word); at != std::string_view::npos; at = fileName.find(word, at + 1))
        if (at > 0 && fileName[at - 1] == '~') return true;
    return false;
}

void SavedDataFiles::DeleteFiles(const fs::path& dir, std::string_view marker) {
    try {
        for (const fs::path& file : Files::List(dir)) {
            const std::string name = file.filename().string();
            // Previous copies lack the marker and need their own test; one left behind could bring
            // deleted progress back when a later file of that id is unreadable.
            if (name.find(marker) == std::string::npos && !IsPreviousCopyName(name, marker)) continue;
            // The inner try lets the remaining files be deleted after one fails; the outer one
            // catches a directory that cannot be listed.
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
