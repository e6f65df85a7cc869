/*
 * Moves the player between scenes by build index and copies progress between the saved records and
 * the cloud variables. The scene changes go through SaveAndLoadScene, whose base form fills the
 * cloud variables, saves the record files and only then asks SceneController to load.
 * GoToNextLevel picks the destination from the current index and the record, while
 * HighestUnlockedLevel searches the build list for a playable level. The progress copies and
 * comparisons share one key table, CloudInts, so a key added there takes part in saving, loading
 * and comparing alike.
 */
#include "startup/LevelManager.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/services/CloudServices.h"
#include "save/IDataPersister.h"
#include "save/PersistentDataManager.h"
#include "save/PlayerStepsText.h"
#include "stamina/ADmangaer.h"
#include "startup/SceneController.h"

namespace tako {

using Ostrel::SceneManagement::IDataPersister;
using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::PlayerStepsText;
using Ostrel::SceneManagement::SavedData;
using Ostrel::SceneManagement::SceneController;

namespace {

// An integer of the record, if it has one.
bool ReadInt(const SavedData* record, const char* key, std::int32_t& out) {
    // On false, out keeps what the caller put there, so its starting value serves as the default;
    // HighestUnlockedLevel depends on this. A null record counts as a missing key.
    if (record == nullptr || !record->IntegerDictionary.ContainsKey(key)) {
        return false;
    }
    out = record->IntegerDictionary.Get(key);
    return true;
}

// The progress integers shared with the cloud, in the order they are compared, with the error of a missing one.
struct CloudInt {
    const char* key;
    const char* missing;
};
constexpr CloudInt CloudInts[] = {
    {"CompletedLevel", "Missing Completed Level Data"},
    {"CompletedChapter", "Missing Completed Chapter Data"},
    {"CurrentLevel", "Missing Current Level Data"},
    {"CurrentChapter", "Missing Current Chapter Data"},
};
constexpr const char* LanguageKey = "Language";
constexpr const char* PlayerStepsKey = "PlayerSteps";

// "Level" and digits: the level scenes of the build.
bool IsLevelScene(const std::string& name) {
    // The length test keeps a bare "Level" out, as all_of is true for an empty range: "Level12"
    // passes, "Level" and "LevelSelect" do not. The cast is needed because isdigit is undefined
    // for negative char values.
    return name.size() > 5 && name.starts_with("Level") &&
           std::all_of(name.begin() + 5, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

bool IsMadeLevel(int buildIndex) {
    const std::string& name = Scenes::BuildList()[static_cast<std::size_t>(buildIndex)];
    return IsLevelScene(name) && !Scenes::IsPlaceholder(name);
}

}  // namespace

void LevelManager::Fields(FieldList<LevelManager>& f) {
    f.Add("_sceneScreenFaderName", &LevelManager::_sceneScreenFaderName);
    f.Add("_currentLevelIndex", &LevelManager::_currentLevelIndex);
    f.Add("_initialLevelIndexOffset", &LevelManager::_initialLevelIndexOffset);
    f.Add("MAX_LEVEL", &LevelManager::MAX_LEVEL);
}

void LevelManager::CreateLevelManager() {
    SceneController::Instance().ScreenFaderString = _sceneScreenFaderName;
    // Copied once; a later change of MAX_LEVEL does not reach GoToNextLevel, which tests the copy.
    _maxLevelIndex = MAX_LEVEL;
}

void LevelManager::StartLevelManager() {
    SceneController::Instance().EnterScene();
    // Overwrites whatever value the field was given before, so from Start on the index begins at
    // the open scene.
    _currentLevelIndex = Scenes::Active().BuildIndex;
}

void LevelManager::SetCurrentLevelIndex(std::int32_t index) {
    if (index > _currentLevelIndex) {
        _currentLevelIndex = index;
    }
}

std::string LevelManager::SceneNameFromIndex(int buildIndex) {
    const std::string path = Scenes::PathByBuildIndex(buildIndex);
    const std::size_t slash = path.rfind('/');
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder and is ignored. For "Scenes/Level3.unity"
    // begin is 7 and end is 13, giving "Level3"; for "v1.2/Level3" the dot at 2 lies before begin
    // at 5, so the name runs to the end of the path.
    const std::size_t end = dot == std::string::npos || dot < begin ? path.size() : dot;
    return path.substr(begin, end - begin);
}

void LevelManager::RestartScene() { SaveAndLoadScene(Scenes::Active().Name); }

void LevelManager::ReleaseSurvivingMusic() {
    SceneObject* music = SceneObject::Find("SliderBGM");
    if (music != nullptr && music->Scene() == Scenes::Survivors()) {
        MoveToActiveScene(music->Root());
    }
}

void LevelManager::LevelSelect() {
    ReleaseSurvivingMusic();
    SaveAndLoadScene(MainMenuScene);
}

void LevelManager::Credits() {
    ReleaseSurvivingMusic();
    SaveAndLoadScene("Credits");
}

void LevelManager::SaveThenLoadScene(const std::string& sceneName) {
    std::string target = sceneName;
    // The main menu is exempt, being the place this falls back to.
    if (target != MainMenuScene && Scenes::IsPlaceholder(target)) {
        Log::Info("\"" + target + "\" is not made yet; going to the main menu instead");
        ReleaseSurvivingMusic();
        target = MainMenuScene;
    }
    SaveLocalPersistentDataToLocalCloud();
    SaveLocalPlayerDataToLocalCloud();
    PersistentDataManager& store = PersistentDataManager::Instance();
    // Unregistered before the scene is left, so the store does not go on holding components that
    // disappear with it.
    for (IDataPersister* persister : GetComponents<IDataPersister>()) {
        store.UnregisterPersister(*persister);
    }
    store.Save();
    SceneController::Instance().LoadScene(target);
}

void LevelManager::GoToNextLevel() {
    const std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
    if (progress == nullptr) {
        Log::Warning(MissingPersistentGameDataWarning);
    }
    std::int32_t boundary = 0;
    // The index has already been raised, so it is compared as the next scene's: leaving level 5
    // with the index at 6 matches a boundary of 6. Without a record ReadInt fails and the choice
    // falls to the index alone.
    if (ReadInt(progress.get(), "ChapterBoundary", boundary) && _currentLevelIndex == boundary) {
        // After the last level of a chapter an interstitial shows over the way back to the menu.
        std::int32_t levelState = 0;
        if (ReadInt(progress.get(), "LevelState", levelState) && levelState > 4) {
            ADmangaer::Getinstance().ShowVideo(ADmangaer::EventType::ShowInterstitialNoscence, "", nullptr);
        }
        LevelSelect();
        Log::Info("Check for end of chapter章节结束");
        return;
    }
    const int sceneCount = Scenes::BuildCount();
    // With 20 scenes, index 19 ends up here: scene 19 is loaded unless the record has 19 as
    // completed, in which case the menu opens.
    if (_currentLevelIndex + 1 == sceneCount) {
        std::int32_t completed = 0;
        if (ReadInt(progress.get(), "CompletedLevel", completed) && completed == _currentLevelIndex) {
            LevelSelect();
        } else {
            SaveAndLoadScene(SceneNameFromIndex(_currentLevelIndex));
        }
        return;
    }
    // Indices 0 to 18 of those 20 pass here, provided they are below _maxLevelIndex; 20 and above
    // fall through to the menu.
    if (_currentLevelIndex < sceneCount && _currentLevelIndex < _maxLevelIndex) {
        SaveAndLoadScene(SceneNameFromIndex(_currentLevelIndex));
        return;
    }
    LevelSelect();
    Log::Error("No more levels, returning to level select");
}

int LevelManager::HighestUnlockedLevel() const {
    std::int32_t current = _initialLevelIndexOffset;
    if (!ReadInt(GameRecords::PersistentGameData().get(), "CurrentLevel", current)) {
        Log::Warning(MissingPersistentGameDataWarning);
    }
    const int count = Scenes::BuildCount();
    // The saved value can exceed the build, so it is capped first. With CurrentLevel 12, 10 scenes
    // and level scenes made up to index 8, the search starts at 9 and returns 8.
    for (int index = std::min(current, count - 1); index >= _initialLevelIndexOffset; --index) {
        if (IsMadeLevel(index)) return index;
    }
    // Reached when nothing at or below the saved level is made, for example with a saved 0 and an
    // offset of 1, where the loop above does not run at all.
    for (int index = std::max(_initialLevelIndexOffset, 0); index < count; ++index) {
        if (IsMadeLevel(index)) return index;
    }
    return -1;
}

void LevelManager::SavePlayerAchievement(std::int32_t value) {
    const std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
    if (progress == nullptr || GameRecords::PlayerData() == nullptr) {
        return;
    }
    // This value stays in the record: it is not in CloudInts, and the call after it copies only
    // the player steps.
    progress->IntegerDictionary.Set("DashTest", value);
    SaveLocalPlayerDataToLocalCloud();
}

void LevelManager::SaveLocalPersistentDataToLocalCloud() {
    const std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
    if (progress == nullptr) {
        return;
    }
    ICloudService& cloud = CloudServices::Instance();
    for (const CloudInt& entry : CloudInts) {
        if (progress->IntegerDictionary.ContainsKey(entry.key)) {
            cloud.SetInt(entry.key, progress->IntegerDictionary.Get(entry.key));
        } else {
            Log::Error(entry.missing);
        }
    }
    if (progress->StringDictionary.ContainsKey(LanguageKey)) {
        cloud.SetString(LanguageKey, progress->StringDictionary.Get(LanguageKey));
    } else {
        Log::Error("Missing Language Data");
    }
}

void LevelManager::SaveLocalPlayerDataToLocalCloud() {
    // Without the local record there is nothing to copy; writing "" would wipe the cloud's copy.
    const std::shared_ptr<SavedData> player = GameRecords::PlayerData();
    if (player == nullptr) {
        return;
    }
    CloudServices::Instance().SetString(PlayerStepsKey, PlayerStepsText::Flatten(player->IntegerDictionary));
}

bool LevelManager::LoadLocalCloudToLocalPersistentData() {
    const std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
    if (progress == nullptr) {
        Log::Warning(MissingPersistentGameDataWarning);
        return false;
    }
    ICloudService& cloud = CloudServices::Instance();
    for (const CloudInt& entry : CloudInts) {
        // Overwrites the record without comparing, so the caller must have settled that the
        // cloud's progress wins.
        progress->IntegerDictionary.Set(entry.key, cloud.GetInt(entry.key));
    }
    progress->StringDictionary.Set(LanguageKey, cloud.GetString(LanguageKey));
    return true;
}

bool LevelManager::LoadLocalCloudToLocalPlayerData() {
    const std::shared_ptr<SavedData> player = GameRecords::PlayerData();
    const std::string text = CloudServices::Instance().GetString(PlayerStepsKey);
    if (player == nullptr || text.empty()) {
        return false;
    }
    // The text is read completely before the table is cleared, so an unreadable piece cannot leave
    // it half replaced.
    const PlayerStepsText::Reading reading = PlayerStepsText::Read(text);
    if (!reading.unreadable.empty()) {
        Log::Warning("The cloud's PlayerSteps cannot be read (\"" + reading.unreadable.front() +
                     "\" is no key and number); PlayerData stays as it is on this device");
        return false;
    }
    player->IntegerDictionary.Clear();
    for (const auto& [key, value] : reading.entries) {
        player->IntegerDictionary.Add(key, value);
    }
    return true;
}

bool LevelManager::IsLocalPersistentDataNew() { return GameRecords::PersistentGameData() == nullptr; }
bool LevelManager::IsLocalPlayerDataNew() { return GameRecords::PlayerData() == nullptr; }

bool LevelManager::IsCloudPersistentDataNew() {
    ICloudService& cloud = CloudServices::Instance();
    for (const CloudInt& entry : CloudInts) {
        // One non-zero integer is enough: a cloud with only CurrentLevel at 1 is not new.
        if (cloud.GetInt(entry.key) != 0) return false;
    }
    return cloud.GetString(LanguageKey).empty();
}

bool LevelManager::IsCloudPlayerDataNew() { return CloudServices::Instance().GetString(PlayerStepsKey).empty(); }

bool LevelManager::IsLocalPersistentDataSameAsCloudData() {
    const std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
    if (progress == nullptr) return false;
    ICloudService& cloud = CloudServices::Instance();
    for (const CloudInt& entry : CloudInts) {
        std::int32_t local = 0;
        if (!ReadInt(progress.get(), entry.key, local) || local != cloud.GetInt(entry.key)) return false;
    }
    return progress->StringDictionary.ContainsKey(LanguageKey) &&
           progress->StringDictionary.Get(LanguageKey) == cloud.GetString(LanguageKey);
}

bool LevelManager::IsLocalPlayerDataSameAsCloudData() {
    const std::shared_ptr<SavedData> player = GameRecords::PlayerData();
    // Compares the whole text in the form SaveLocalPlayerDataToLocalCloud writes, so a cloud text
    // with the same entries in another order counts as different.
    return player != nullptr &&
           PlayerStepsText::Flatten(player->IntegerDictionary) == CloudServices::Instance().GetString(PlayerStepsKey);
}

void LevelManager::DeleteAllCloudVariables(bool shouldSaveToCloudAfterDelete) {
    CloudServices::Instance().DeleteAll();
    PersistentDataManager::Instance().IsSaveToCloud = shouldSaveToCloudAfterDelete;
}

// The entry is dropped from the store's data without a save here.
void LevelManager::RemovePersistentGameData() { PersistentDataManager::Instance().Data().erase(PersistentGameDataId); }
void LevelManager::RemoveAllPlayerData() { PersistentDataManager::Instance().Data().erase(PlayerDataId); }

}  // namespace tako
