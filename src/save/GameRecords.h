#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "save/SavedData.h"

namespace tako {

// The game's two saved records in the store, with every key and its value on creation: "PersistentGameData"
// (progress and settings) and "PlayerData" (per-level step counts, integers only). The start scene creates
// them or refreshes them at every start; everything else changes their keys in place.
class GameRecords {
public:
    using SavedData = Ostrel::SceneManagement::SavedData;

    static constexpr const char* PersistentGameDataId = "PersistentGameData";
    static constexpr const char* PlayerDataId = "PlayerData";

    // Build index at which going on to the next level returns to the menu, on creation: never reached.
    static constexpr std::int32_t NoChapterBoundary = 99;

    // The store's record of that id, or null.
    static std::shared_ptr<SavedData> Find(const std::string& id);
    static std::shared_ptr<SavedData> PersistentGameData() { return Find(PersistentGameDataId); }
    static std::shared_ptr<SavedData> PlayerData() { return Find(PlayerDataId); }

    // A missing "PersistentGameData" is created with every key at its creation value (`language` for
    // "Language", `initialLevel` for the reached and completed level). A present one keeps its progress: the
    // menu page, the last level's walked nodes and the chosen chapter start afresh, and each key it lacks is
    // added with its creation value (reported, except the keys that older saves do not have: "SignOut",
    // "ReduceMotion" and the first-time hints' keys).
    static void InitializeLocalPersistentData(const std::string& language, std::int32_t initialLevel);
    // A missing "PersistentGameData" is created as above; a present one only gets the keys it lacks (reported).
    // Returns the record.
    static std::shared_ptr<SavedData> CompleteLocalPersistentData(const std::string& language,
                                                                  std::int32_t initialLevel);
    // A missing "PlayerData" is created with the entry "0" = 0; a present one stays as it is.
    static void InitializeLocalPlayerData();
    // Both of the above.
    static void InitializeLocalRecords(const std::string& language, std::int32_t initialLevel);

    // The setting "ReduceMotion": no camera lean, no idle bobbing, fades at half length. On when the saved key
    // is set or the run was started with it on (SetReduceMotionForRun); off without a record.
    static bool ReduceMotion();
    static void SetReduceMotionForRun(bool on) { _reduceMotionForRun = on; }

    // A saved bool of "PersistentGameData"; `fallback` without the record or the key.
    static bool SavedBool(const std::string& key, bool fallback);

private:
    static inline bool _reduceMotionForRun = false;
};

}  // namespace tako
