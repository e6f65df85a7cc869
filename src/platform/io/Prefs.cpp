/*
 * Keeps preferences in one map in memory, guarded by a single mutex, and loads and saves them as a
 * whole file in the persistent directory. Reads and changes first call Ready, which loads the file
 * on first use or after the directory changes. A change updates the map, the computed file size
 * and the dirty flag; Save, FlushIfDirty or a change of directory writes it out. Log listeners
 * must not call back into Prefs, since some messages are logged with the mutex held.
 */
#include "platform/io/Prefs.h"

#include <mutex>
#include <optional>
#include <utility>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/PrefsFormat.h"

namespace fs = std::filesystem;

namespace tako {

namespace {

std::size_t EmptyFileBytes() { return PrefsFormat::Header.size() + 1; }

struct PrefsState {
    std::mutex mutex;
    // An empty path, unlike none, means that no data directory was found and the values live in
    // memory.
    std::optional<fs::path> loadedFrom;  // the file the values belong to; none until loaded
    fs::path loadedDir;                  // the persistent directory of that file
    PrefsMap values;
    std::size_t fileBytes = EmptyFileBytes();  // the size of the file that Serialize(values) makes
    bool dirty = false;
    // Limits a repeating write failure to one message until a write succeeds or the values are
    // loaded anew.
    bool reportedWriteFailure = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Drops whatever is in memory, so pending changes must be written first. The caller holds the
// mutex. A missing or unreadable file leaves an empty map.
void LoadLocked(PrefsState& state, const fs::path& file) {
    state.values.clear();
    state.fileBytes = EmptyFileBytes();
    state.dirty = false;
    state.reportedWriteFailure = false;
    // Set before reading, so a missing or damaged file is not tried again at each call.
    state.loadedFrom = file;
    if (!Files::Exists(file)) return;

    std::string problem;
    try {
        const std::string text = Files::ReadAllText(file, PrefsFormat::MaxFileBytes);
        PrefsFormat::ParseResult parsed = PrefsFormat::Parse(text);
        if (parsed.ok) {
            state.values = std::move(parsed.values);
            // Measured on the serialized form and not on the text read, because later sums must
            // match what the next write produces.
            state.fileBytes = PrefsFormat::Serialize(state.values).size();
            return;
        }
        problem = parsed.error;
    } catch (const IoError& e) {
        problem = e.Cause();
    }
    // Moved away so that the next write does not replace the damaged file.
    try {
        const fs::path aside = Files::RenameAside(file);
        Log::PlatformWarning("stored preferences " + file.string() + " are unreadable (" + problem +
                             "); kept as " + aside.filename().string() + ", starting with none");
    } catch (const IoError& e) {
        Log::PlatformWarning("stored preferences " + file.string() + " are unreadable (" + problem +
                             ") and could not be set aside (" + e.Cause() + "); starting with none");
    }
}

// A failed write leaves `dirty` set, so a later FlushIfDirty tries again. The caller holds the
// mutex.
void WriteLocked(PrefsState& state) {
    if (!state.loadedFrom) return;
    try {
        Files::WriteAllText(*state.loadedFrom, PrefsFormat::Serialize(state.values));
        state.dirty = false;
        state.reportedWriteFailure = false;
    } catch (const IoError& e) {
        if (!state.reportedWriteFailure)
            Log::PlatformError(std::string("cannot write stored preferences: ") + e.what());
        state.reportedWriteFailure = true;
    }
}

// Loads the values for the current persistent directory. A change of directory first writes pending
// changes where they belong.
PrefsState& Ready() {
    // Callers hold the mutex. The directory is looked up each time, because it can change while
    // the program runs.
    PrefsState& state = State();
    fs::path dir;
    try {
        dir = Files::PersistentDir();
    } catch (const IoError& e) {
        // No data directory: keep working in memory with whatever is loaded.
        if (!state.loadedFrom) {
            Log::PlatformError(std::string("stored preferences unavailable: ") + e.what());
            state.loadedFrom = fs::path();
        }
        return state;
    }
    if (state.loadedFrom && !state.loadedFrom->empty() && state.loadedDir == dir) return state;
    // Must precede LoadLocked, which clears the values and points loadedFrom at the new file.
    if (state.loadedFrom && !state.loadedFrom->empty() && state.dirty) WriteLocked(state);
    LoadLocked(state, dir / std::string(Prefs::FileName));
    state.loadedDir = dir;
    return state;
}

bool AcceptKey(std::string_view key) {
    if (key.size() <= PrefsFormat::MaxKeyBytes) return true;
    Log::PlatformWarning("stored preference key refused: " + std::to_string(key.size()) + " bytes, limit " +
                         std::to_string(PrefsFormat::MaxKeyBytes));
    return false;
}

// The common path of the setters. A refused value leaves the old one in place and is reported as a
// warning.
void Store(std::string_view key, PrefsValue value) {
    if (!AcceptKey(key)) return;
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Ready();
    const auto found = state.values.find(key);
    if (found == state.values.end() && state.values.size() >= PrefsFormat::MaxEntries) {
        Log::PlatformWarning("stored preference \"" + std::string(key) + "\" refused: already " +
                             std::to_string(PrefsFormat::MaxEntries) + " keys");
        return;
    }
    // Storing an equal value does not make the state dirty; a change of type does, such as int 1
    // to float 1.
    if (found != state.values.end() && found->second.index() == value.index() && found->second == value) return;
    // A file over the read limit would be set aside at the next start with every value in it.
    const std::size_t oldBytes = found == state.values.end() ? 0 : PrefsFormat::Entry(key, found->second).size();
    // Replacing a 20-byte entry by one of 26 bytes in a 1000-byte file gives 1000 - 20 + 26 =
    // 1006. The old entry is already counted in fileBytes, so the subtraction cannot wrap.
    const std::size_t newBytes = state.fileBytes - oldBytes + PrefsFormat::Entry(key, value).size();
    if (newBytes > PrefsFormat::MaxFileBytes) {
        Log::PlatformWarning("stored preference \"" + std::string(key.substr(0, 64)) + "\" refused: the file would be " +
                             std::to_string(newBytes) + " bytes, limit " + std::to_string(PrefsFormat::MaxFileBytes));
        return;
    }
    if (found == state.values.end())
        state.values.emplace(std::string(key), std::move(value));
    else
        found->second = std::move(value);
    state.fileBytes = newBytes;
    state.dirty = true;
}

// The stored type must match exactly: an int read as a float gives `def`, as a missing key does.
template <class T>
T Get(std::string_view key, T def) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Ready();
    const auto found = state.values.find(key);
    if (found == state.values.end()) return def;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return def;
}

}  // namespace

bool Prefs::HasKey(std::string_view key) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Ready();
    return state.values.find(key) != state.values.end();
}

int Prefs::GetInt(std::string_view key, int def) { return Get<int>(key, def); }

float Prefs::GetFloat(std::string_view key, float def) { return Get<float>(key, def); }

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return Get<std::string>(key, std::string(def));
}

void Prefs::SetInt(std::string_view key, int value) { Store(key, value); }

void Prefs::SetFloat(std::string_view key, float value) { Store(key, value); }

void Prefs::SetString(std::string_view key, std::string_view value) {
    // The key's length is checked later, in Store, so the message shows at most its first 64
    // bytes.
    if (value.size() > PrefsFormat::MaxTextBytes) {
        Log::PlatformWarning("stored preference \"" + std::string(key.substr(0, 64)) + "\" refused: text of " +
                             std::to_string(value.size()) + " bytes, limit " +
                             std::to_string(PrefsFormat::MaxTextBytes));
        return;
    }
    Store(key, std::string(value));
}

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Ready();
    const auto found = state.values.find(key);
    if (found == state.values.end()) return;
    // Comes before the erase, which invalidates `found`.
    state.fileBytes -= PrefsFormat::Entry(key, found->second).size();
    state.values.erase(found);
    state.dirty = true;
}

void Prefs::DeleteAll() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Ready();
    if (state.values.empty()) return;
    state.values.clear();
    state.fileBytes = EmptyFileBytes();
    state.dirty = true;
}

// Writes even when nothing has changed, unlike FlushIfDirty.
void Prefs::Save() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Ready();
    WriteLocked(state);
}

void Prefs::FlushIfDirty() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    // Tested before Ready, so a call with nothing pending neither looks up the directory nor loads
    // a file.
    if (!state.dirty) return;
    Ready();
    // Tested again, because Ready clears the flag when it moves to another directory.
    if (state.dirty) WriteLocked(state);
}

bool Prefs::IsDirty() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    return state.dirty;
}

// Discards unsaved changes and leaves the disk alone; the next call that needs the values reads
// the file again.
void Prefs::Reload() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    state.loadedFrom.reset();
    state.loadedDir.clear();
    state.values.clear();
    state.fileBytes = EmptyFileBytes();
    state.dirty = false;
    state.reportedWriteFailure = false;
}

// Follows the current directory and not loadedFrom, so the two can differ until the next Ready.
fs::path Prefs::FilePath() { return Files::PersistentDir() / std::string(FileName); }

}  // namespace tako
