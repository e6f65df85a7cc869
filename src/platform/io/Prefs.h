#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tako {

// Stored preferences: typed values by key, kept in memory and written to "preferences.kv" in the persistent
// directory (format: PrefsFormat) by atomic replace. Changes are written by FlushIfDirty() (the engine calls
// it in the cleanup phase of every frame, when the application goes to the background and at quit) and by
// Save(). Values are loaded on first use; a file that cannot be read or parsed is renamed aside, reported
// with a platform warning, and the preferences start empty.
class Prefs {
public:
    static constexpr std::string_view FileName = "preferences.kv";

    static bool HasKey(std::string_view key);
    // A missing key or a value of another type gives `def`.
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = {});
    // Keys over PrefsFormat::MaxKeyBytes, texts over MaxTextBytes, new keys beyond MaxEntries and changes that
    // would make the file larger than MaxFileBytes (which could not be read back) are refused with a platform
    // warning.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes now. A failure is reported (platform error) and the values stay pending for the next flush.
    static void Save();
    // Writes when something changed since the last write.
    static void FlushIfDirty();
    static bool IsDirty();

    // Drops the values in memory (unwritten changes included) and reads the file again on next use.
    // For start-up after a change of persistent directory and for tests that simulate a restart.
    static void Reload();

    // The file in use: the persistent directory's "preferences.kv".
    static std::filesystem::path FilePath();
};

}  // namespace tako
