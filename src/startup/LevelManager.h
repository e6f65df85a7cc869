#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "save/GameRecords.h"

namespace tako {

// The level index and scene-changing base of every scene manager (the start scene's, the menu's, the
// levels'). Scene changes save the progress first and go through the scene loader. Its static operations
// copy the progress between the saved records and the cloud variables.
class LevelManager : public Component {
    TAKO_COMPONENT(LevelManager, Component)

public:
    static constexpr const char* PersistentGameDataId = GameRecords::PersistentGameDataId;
    static constexpr const char* PlayerDataId = GameRecords::PlayerDataId;
    static constexpr const char* MissingPersistentGameDataWarning =
        "PersistentGameData not created. Start from \"StartScene\" to ensure game data saves persistently";
    static constexpr const char* MainMenuScene = "MainMenu";

    std::int32_t MAX_LEVEL = 99;

    // Tells the scene loader where this scene's transition object is; takes the maximum level index.
    void Created() override { CreateLevelManager(); }
    // Plays the scene's enter transition and takes the active scene's build index.
    void Start() override { StartLevelManager(); }

    std::int32_t CurrentLevelIndex() const { return _currentLevelIndex; }
    // Only ever raises the index; a smaller value is ignored.
    void SetCurrentLevelIndex(std::int32_t index);
    int InitialLevelIndexOffset() const { return _initialLevelIndexOffset; }
    int MaxLevelIndex() const { return _maxLevelIndex; }
    const std::string& SceneScreenFaderName() const { return _sceneScreenFaderName; }

    // The scene name of a build index: its path cut after the last "/" and before the last ".".
    static std::string SceneNameFromIndex(int buildIndex);

    virtual void Restart() { RestartScene(); }
    // Goes on after a level or cutscene: the next scene, or the menu at a chapter boundary and after the last
    // level. The caller has raised the index to the next build index.
    virtual void NextLevel() { GoToNextLevel(); }
    // Copies the progress to the cloud values, unregisters this object's level data from the store, saves
    // the record files and loads the scene. A scene the build list marks as not made yet leads to the main
    // menu instead.
    virtual void SaveAndLoadScene(const std::string& sceneName) { SaveThenLoadScene(sceneName); }
    void LevelSelect();
    void Credits();

    // The build index of the level that playing on starts: the highest made level ("Level" and digits, not a
    // placeholder) at or below the saved "CurrentLevel", else the first made level of the build (the first
    // level is always open). -1 when the build has no level.
    int HighestUnlockedLevel() const;

    // Sets "DashTest" of the progress record (nodes walked in the level just completed).
    static void SavePlayerAchievement(std::int32_t value);

    // Progress copied into the cloud variables; each missing key is reported and skipped.
    static void SaveLocalPersistentDataToLocalCloud();
    // "PlayerData" flattened into the cloud text "PlayerSteps".
    static void SaveLocalPlayerDataToLocalCloud();
    // The four progress integers and "Language" of the cloud copied into "PersistentGameData". False (with
    // the missing-record warning) when there is no such record.
    static bool LoadLocalCloudToLocalPersistentData();
    // The cloud's "PlayerSteps" replaces the integer table of "PlayerData". False when the record is missing
    // or the text is empty, and when a piece of the text cannot be read: then the table stays as it is and
    // the log says so.
    static bool LoadLocalCloudToLocalPlayerData();

    static bool IsLocalPersistentDataNew();
    static bool IsLocalPlayerDataNew();
    // The four integer cloud variables are 0 and "Language" is empty.
    static bool IsCloudPersistentDataNew();
    // "PlayerSteps" is empty.
    static bool IsCloudPlayerDataNew();
    // "CompletedLevel", "CompletedChapter", "CurrentLevel", "CurrentChapter" and "Language" of the record equal
    // the cloud's; a missing record or key counts as a difference.
    static bool IsLocalPersistentDataSameAsCloudData();
    // The flattened "PlayerData" equals "PlayerSteps"; a missing record counts as a difference.
    static bool IsLocalPlayerDataSameAsCloudData();

    // Clears every cloud variable; then cloud saving of the store takes `shouldSaveToCloudAfterDelete`.
    static void DeleteAllCloudVariables(bool shouldSaveToCloudAfterDelete);
    static void RemovePersistentGameData();
    static void RemoveAllPlayerData();

    static void Fields(FieldList<LevelManager>& f);

protected:
    // The base behaviour of the virtual members above.
    void CreateLevelManager();
    void StartLevelManager();
    void RestartScene();
    void GoToNextLevel();
    void SaveThenLoadScene(const std::string& sceneName);

    // Brings the music that survives scene changes back into the active scene, so that it ends with it.
    static void ReleaseSurvivingMusic();

    std::string _sceneScreenFaderName = "UIManager/ScreenFader";
    std::int32_t _currentLevelIndex = 0;
    int _initialLevelIndexOffset = 1;
    int _maxLevelIndex = 99;
};

}  // namespace tako
