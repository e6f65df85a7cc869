#include "startup/LevelManager.h"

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
using Ostrel::SceneManagement::SavedData;
using Ostrel::SceneManagement::SceneController;

namespace {

std::shared_ptr<SavedData> Record(const char* id) {
    auto& data = PersistentDataManager::Instance().Data();
    const auto found = data.find(id);
    return found != data.end() ? found->second : nullptr;
}

// An integer of the record, if it has one.
bool ReadInt(const SavedData* record, const char* key, std::int32_t& out) {
    if (record == nullptr || !record->IntegerDictionary.ContainsKey(key)) {
        return false;
    }
    out = record->IntegerDictionary.Get(key);
    return true;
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
    _maxLevelIndex = MAX_LEVEL;
}

void LevelManager::StartLevelManager() {
    SceneController::Instance().EnterScene();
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
    SaveAndLoadScene("MainMenu");
}

void LevelManager::Credits() {
    ReleaseSurvivingMusic();
    SaveAndLoadScene("Credits");
}

void LevelManager::SaveThenLoadScene(const std::string& sceneName) {
    SaveLocalPersistentDataToLocalCloud();
    SaveLocalPlayerDataToLocalCloud();
    PersistentDataManager& store = PersistentDataManager::Instance();
    for (IDataPersister* persister : GetComponents<IDataPersister>()) {
        store.UnregisterPersister(*persister);
    }
    store.Save();
    SceneController::Instance().LoadScene(sceneName);
}

void LevelManager::GoToNextLevel() {
    const std::shared_ptr<SavedData> progress = Record(PersistentGameDataId);
    if (progress == nullptr) {
        Log::Warning(MissingPersistentGameDataWarning);
    }
    std::int32_t boundary = 0;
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
    if (_currentLevelIndex + 1 == sceneCount) {
        std::int32_t completed = 0;
        if (ReadInt(progress.get(), "CompletedLevel", completed) && completed == _currentLevelIndex) {
            LevelSelect();
        } else {
            SaveAndLoadScene(SceneNameFromIndex(_currentLevelIndex));
        }
        return;
    }
    if (_currentLevelIndex < sceneCount && _currentLevelIndex < _maxLevelIndex) {
        SaveAndLoadScene(SceneNameFromIndex(_currentLevelIndex));
        return;
    }
    LevelSelect();
    Log::Error("No more levels, returning to level select");
}

void LevelManager::SavePlayerAchievement(std::int32_t value) {
    const std::shared_ptr<SavedData> progress = Record(PersistentGameDataId);
    if (progress == nullptr || Record(PlayerDataId) == nullptr) {
        return;
    }
    progress->IntegerDictionary.Set("DashTest", value);
    SaveLocalPlayerDataToLocalCloud();
}

void LevelManager::SaveLocalPersistentDataToLocalCloud() {
    const std::shared_ptr<SavedData> progress = Record(PersistentGameDataId);
    if (progress == nullptr) {
        return;
    }
    ICloudService& cloud = CloudServices::Instance();
    struct IntKey {
        const char* key;
        const char* missing;
    };
    static constexpr IntKey intKeys[] = {
        {"CompletedLevel", "Missing Completed Level Data"},
        {"CompletedChapter", "Missing Completed Chapter Data"},
        {"CurrentLevel", "Missing Current Level Data"},
        {"CurrentChapter", "Missing Current Chapter Data"},
    };
    for (const IntKey& entry : intKeys) {
        if (progress->IntegerDictionary.ContainsKey(entry.key)) {
            cloud.SetInt(entry.key, progress->IntegerDictionary.Get(entry.key));
        } else {
            Log::Error(entry.missing);
        }
    }
    if (progress->StringDictionary.ContainsKey("Language")) {
        cloud.SetString("Language", progress->StringDictionary.Get("Language"));
    } else {
        Log::Error("Missing Language Data");
    }
}

void LevelManager::SaveLocalPlayerDataToLocalCloud() {
    // Without the local record there is nothing to copy; writing "" would wipe the cloud's copy.
    const std::shared_ptr<SavedData> player = Record(PlayerDataId);
    if (player == nullptr) {
        return;
    }
    CloudServices::Instance().SetString("PlayerSteps",
                                        Ostrel::SceneManagement::PlayerStepsText::Flatten(player->IntegerDictionary));
}

bool LevelManager::IsLocalPersistentDataNew() { return Record(PersistentGameDataId) == nullptr; }
bool LevelManager::IsLocalPlayerDataNew() { return Record(PlayerDataId) == nullptr; }

}  // namespace tako
