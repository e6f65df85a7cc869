/*
 * Finds the two saved records in the shared store, creates them when absent and adds the keys that
 * the progress record lacks. Creation and completion share one path: a new progress record is one
 * that lacks every key, so a single list of keys and first values serves both. The start-up
 * refresh builds on that completion and then resets a few values of a record that was already
 * there.
 */
#include "save/GameRecords.h"

#include "platform/io/Log.h"
#include "save/PersistentDataManager.h"

namespace tako {

namespace {

using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::SavedData;

// Keys that saves of earlier versions do not have: adding them is no news.
bool NewerThanOldSaves(const std::string& key) {
    // This silences the warning and nothing else; the key is still added. A key that joins the
    // list in CompleteLocalPersistentData needs a place here too, or older saves will log it.
    return key == "SignOut" || key == "ReduceMotion" || key == "TapHintDone" || key == "TurnHintDone";
}

// Adds the keys the record lacks, in the order of a new record, with their creation values.
class MissingKeys {
public:
    MissingKeys(SavedData& record, bool report) : _record(record), _report(report) {}

    // A present value is left alone, so a "CompletedLevel" of 7 survives completion with an
    // initial level of 1. Each of these methods looks in the dictionary of its own type, so a key
    // stored under another type counts as lacking.
    void Int(const char* key, std::int32_t value) {
        if (!_record.IntegerDictionary.ContainsKey(key)) {
            Note(key);
            _record.IntegerDictionary.Add(key, value);
        }
    }
    void Bool(const char* key, bool value) {
        if (!_record.BooleanDictionary.ContainsKey(key)) {
            Note(key);
            _record.BooleanDictionary.Add(key, value);
        }
    }
    void Text(const char* key, const std::string& value) {
        if (!_record.StringDictionary.ContainsKey(key)) {
            Note(key);
            _record.StringDictionary.Add(key, value);
        }
    }

private:
    void Note(const std::string& key) const {
        if (_report && !NewerThanOldSaves(key)) {
            Log::Warning(_record.Id + " had no \"" + key + "\"; it starts again at its first value");
        }
    }

    SavedData& _record;
    bool _report;
};

}  // namespace

std::shared_ptr<SavedData> GameRecords::Find(const std::string& id) {
    const auto& data = PersistentDataManager::Instance().Data();
    const auto found = data.find(id);
    return found != data.end() ? found->second : nullptr;
}

void GameRecords::InitializeLocalPersistentData(const std::string& language, std::int32_t initialLevel) {
    // Has to be asked before the completion below, which creates the record and would make it look
    // present.
    const bool created = PersistentGameData() == nullptr;
    std::shared_ptr<SavedData> progress = CompleteLocalPersistentData(language, initialLevel);
    if (!created) {
        auto& ints = progress->IntegerDictionary;
        ints.Set("MenuState", 0);
        ints.Set("DashTest", -1);
        // Get throws on a lacking key, but the completion above has ensured "CurrentChapter". If
        // that is 2, the chapter state becomes 2 as well.
        ints.Set("ChapterState", ints.Get("CurrentChapter"));
    }
}

std::shared_ptr<SavedData> GameRecords::CompleteLocalPersistentData(const std::string& language,
                                                                     std::int32_t initialLevel) {
    std::shared_ptr<SavedData> progress = PersistentGameData();
    const bool created = progress == nullptr;
    if (created) {
        progress = std::make_shared<SavedData>(PersistentGameDataId);
        // The record is handed over while still empty, and its keys are then added through the
        // same shared pointer.
        PersistentDataManager::Instance().SaveToManager(progress);
    }
    // Reporting is off for a new record, where every key is lacking and each would otherwise be
    // logged.
    MissingKeys keys(*progress, !created);
    keys.Int("CompletedLevel", initialLevel);
    keys.Int("CompletedChapter", 0);
    keys.Int("CurrentLevel", initialLevel);
    keys.Int("CurrentChapter", 0);
    keys.Text("Language", language);
    keys.Bool("BgmOn", true);
    keys.Bool("SfxOn", true);
    keys.Bool("NodeOn", true);
    keys.Int("MenuState", 0);
    keys.Int("ChapterState", 0);
    keys.Int("LevelState", 0);
    keys.Int("ChapterBoundary", NoChapterBoundary);
    keys.Int("DashTest", -1);
    keys.Bool("SignOut", false);
    keys.Bool("ReduceMotion", false);
    keys.Bool("TapHintDone", false);
    keys.Bool("TurnHintDone", false);
    return progress;
}

void GameRecords::InitializeLocalPlayerData() {
    if (PlayerData() != nullptr) return;
    auto player = std::make_shared<SavedData>(PlayerDataId);
    player->IntegerDictionary.Add("0", 0);
    PersistentDataManager::Instance().SaveToManager(player);
}

// The key is checked first because Get throws when it is absent, so a caller gets `fallback`
// instead of an exception.
bool GameRecords::SavedBool(const std::string& key, bool fallback) {
    const std::shared_ptr<SavedData> progress = PersistentGameData();
    if (progress == nullptr || !progress->BooleanDictionary.ContainsKey(key)) return fallback;
    return progress->BooleanDictionary.Get(key);
}

// The run's flag is tested first and overrides a saved false; it is not written to the record.
bool GameRecords::ReduceMotion() { return _reduceMotionForRun || SavedBool("ReduceMotion", false); }

void GameRecords::InitializeLocalRecords(const std::string& language, std::int32_t initialLevel) {
    InitializeLocalPersistentData(language, initialLevel);
    InitializeLocalPlayerData();
}

}  // namespace tako
