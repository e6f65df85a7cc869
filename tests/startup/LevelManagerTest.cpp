// The scene-changing base: where NextLevel goes (chapter boundary, last scene, no more levels, a scene not made
// yet), which level "Play" starts, and the copies between the saved records and the cloud variables.

#include <filesystem>
#include <optional>

#include "StartupTestSupport.h"
#include "platform/io/PlatformConfig.h"
#include "platform/services/CloudServices.h"
#include "platform/services/FakeCloudService.h"
#include "save/GameRecords.h"
#include "save/PersistentDataManager.h"
#include "support/TempDir.h"

namespace tako::startuptest {
namespace {

using Ostrel::SceneManagement::CustomSerializableIntDictionary;
using Ostrel::SceneManagement::SavedData;

// Exercises LevelManager against three stores the fixture controls: the scene build list, the
// saved records and a fake cloud service. A typical test boots a scene, writes progress into the
// records, calls the manager and then looks at the scene that comes in, the log or the cloud
// variables. Records are written after the engine has been reset and booted, since a reset is
// expected to leave none behind. The comparison and copy tests use static methods and need only a
// plain menu scene.
class LevelManagerTest : public StartupTest {
protected:
    LevelManagerTest() {
        PlatformConfig config;
        config.PersistentDir = (_temp / "data").string();
        PlatformConfig::Set(config);
        std::filesystem::create_directories(_temp / "data");
        _cloud = &CloudServices::Install<FakeCloudService>();
        // Positions in the first list are the level indices the tests use: MainMenu 1, Level001 2,
        // Level002 3, Cutscene 4, Last 5. The second list names the scenes that count as not made
        // yet.
        Scenes::SetBuildList({"InitScene", "MainMenu", "Level001", "Level002", "Cutscene", "Last"}, {"Cutscene"});
        // Cutscene gets a builder as well, so when a test ends in the menu instead, that comes
        // from the not-made list and not from a scene that could not be built.
        for (const char* name : {"MainMenu", "Level001", "Level002", "Cutscene", "Last"}) {
            const std::string marker = std::string(name) + "Marker";
            // The marker name is captured by value because the builder runs later, when the scene
            // is loaded, and the loop's string is gone by then.
            Register(name, [marker] { SceneObject::Create(marker); });
        }
    }
    ~LevelManagerTest() override {
        Engine::Instance().Reset();
        CloudServices::Set(nullptr);
        PlatformConfig::Set({});
    }

    // The level scene "Level001" with a manager of that MAX_LEVEL behind a fader that calls back at once.
    LevelManager& BootLevel(int maxLevel = 99) {
        // Registers Level001 anew, in place of the constructor's marker scene, so it has to run
        // before the boot. The limit is set while the scene is being built, so the manager has it
        // from its first frame.
        Register("Level001", [this, maxLevel] {
            SceneObject& ui = SceneObject::Create("UIManager");
            SceneObject::Create("ScreenFader", &ui).AddComponent<RecordingFader>().journal = &journal;
            SceneObject::Create("Manager").AddComponent<LevelManager>().MAX_LEVEL = maxLevel;
        });
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a reference.
        EXPECT_TRUE(Engine::Instance().Boot("Level001"));
        Frames(1);
        return *SceneObject::Find("Manager")->GetComponent<LevelManager>();
    }

    // A fresh game's records with these values.
    static std::shared_ptr<SavedData> Progress(int currentLevel, int completedLevel = 1, int boundary = 99) {
        // The records must be created before one can be fetched. The pointer returned shares the
        // record LevelManager reads, so a test can go on changing progress through it. The default
        // boundary of 99 lies beyond the build lists used here, so no chapter ends by accident.
        GameRecords::InitializeLocalRecords("en", 1);
        std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
        progress->IntegerDictionary.Set("CurrentLevel", currentLevel);
        progress->IntegerDictionary.Set("CompletedLevel", completedLevel);
        progress->IntegerDictionary.Set("ChapterBoundary", boundary);
        return progress;
    }

    // The scene that comes in after the change asked for, within 60 frames.
    static std::string SceneAfterChange() {
        // If no change happens within the 60 frames, the name returned is still Level001, and the
        // caller's comparison fails instead of the loop hanging.
        for (int i = 0; i < 60 && Scenes::Active().Name == "Level001"; ++i) Frames(1);
        return Scenes::Active().Name;
    }

    tako::testing::TempDir _temp{"tako-level-manager"};
    FakeCloudService* _cloud = nullptr;
};

// The index is the build index of the scene to enter: 3 leads to Level002. The same 3 leads to the
// menu when the chapter boundary is 3, and also when MAX_LEVEL is 3, so reaching either limit is
// enough. For the last scene, index 5, the completed level decides: 5 means already shown, 2 opens
// it.
TEST_F(LevelManagerTest, NextLevelGoesOnOrBackToTheMenu) {
    struct Case {
        const char* what;
        int index;  // raised by the level before NextLevel
        bool record;
        int boundary;
        int completedLevel;
        int maxLevel;
        std::string scene;
        std::optional<LogEntry> log;
    };
    const Case cases[] = {
        {"the next level", 3, true, 99, 1, 99, "Level002", std::nullopt},
        {"a chapter boundary", 3, true, 3, 1, 99, "MainMenu", LogEntry{LogLevel::Info, "Check for end of chapter章节结束"}},
        {"the last scene, already shown", 5, true, 99, 5, 99, "MainMenu", std::nullopt},
        {"the last scene, not yet shown", 5, true, 99, 2, 99, "Last", std::nullopt},
        {"past the build", 6, true, 99, 1, 99, "MainMenu", LogEntry{LogLevel::Error, "No more levels, returning to level select"}},
        {"past MAX_LEVEL", 3, true, 99, 1, 3, "MainMenu", LogEntry{LogLevel::Error, "No more levels, returning to level select"}},
        {"a scene not made yet", 4, true, 99, 1, 99, "MainMenu",
         LogEntry{LogLevel::Info, "\"Cutscene\" is not made yet; going to the main menu instead"}},
        {"no saved progress", 3, false, 0, 0, 99, "Level002",
         LogEntry{LogLevel::Warning, LevelManager::MissingPersistentGameDataWarning}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Instance().Reset();
        log.Clear();
        LevelManager& manager = BootLevel(c.maxLevel);
        if (c.record) Progress(c.index, c.completedLevel, c.boundary);
        manager.SetCurrentLevelIndex(c.index);
        manager.NextLevel();
        EXPECT_EQ(SceneAfterChange(), c.scene);
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log->level, c.log->text));
        }
        // A run with saved progress must not log a warning, above all not the one about missing
        // progress. The log is cleared for each case, so the count belongs to this case alone.
        if (c.record) {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        }
    }
}

TEST_F(LevelManagerTest, GoingToASceneNotMadeYetSavesAndOpensTheMenu) {
    // In this list Cutscene is at 3 and Credits at 4, which are the current levels stored for the
    // two passes.
    Scenes::SetBuildList({"InitScene", "MainMenu", "Level001", "Cutscene", "Credits"}, {"Cutscene", "Credits"});
    Register("Credits", [] { SceneObject::Create("CreditsMarker"); });
    for (const bool credits : {false, true}) {
        SCOPED_TRACE(credits ? "Credits()" : "SaveAndLoadScene");
        Engine::Instance().Reset();
        LevelManager& manager = BootLevel();
        Progress(credits ? 4 : 3);
        if (credits) {
            manager.Credits();
        } else {
            manager.SaveAndLoadScene("Cutscene");
        }
        EXPECT_EQ(SceneAfterChange(), "MainMenu");
        // The two passes store different numbers, so the 3 copied in the first pass cannot make
        // the second pass succeed if Credits() skips the copy.
        EXPECT_EQ(_cloud->GetInt("CurrentLevel"), credits ? 4 : 3) << "the progress went to the cloud variables first";
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "\"Credits\" is not made yet; going to the main menu instead"));
}

TEST_F(LevelManagerTest, PlayStartsTheHighestMadeLevelReached) {
    // Indices here: Cutscene1a 1, Level001 to Level003 2 to 4, Cutscene1b 5, Cutscene2a 6,
    // Level004 7, MainMenu 8, Sandbox 9. The made levels are therefore 2, 3 and 4, and the
    // expected answers stay within them: a stored 7 comes down to 4, a stored 1 goes up to 2.
    Scenes::SetBuildList({"InitScene", "Cutscene1a", "Level001", "Level002", "Level003", "Cutscene1b", "Cutscene2a",
                          "Level004", "MainMenu", "Sandbox"},
                         {"Cutscene1a", "Cutscene1b", "Cutscene2a", "Level004"});
    LevelManager& manager = BootLevel();
    struct Case {
        std::optional<int> currentLevel;  // none: no saved progress
        int level;
    };
    const Case cases[] = {
        {1, 2},      // a fresh game: the chapter's opening is not made, its first level is open
        {3, 3},      // a level reached
        {5, 4},      // the chapter's closing, not made: its last level
        {7, 4},      // a level not made yet
        {1000, 4},   // past the build (a damaged cloud value): never the menu or a test scene
        {-3, 2},     // below the first level
        {std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentLevel ? std::to_string(*c.currentLevel) : "no record");
        // One manager serves all the cases without an engine reset, so the previous record is
        // removed by hand; otherwise the case without a record would still find the last one.
        LevelManager::RemovePersistentGameData();
        if (c.currentLevel) Progress(*c.currentLevel);
        EXPECT_EQ(manager.HighestUnlockedLevel(), c.level);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, LevelManager::MissingPersistentGameDataWarning));

    // With its single level marked as not made, the build has nothing to start, and -1 reports
    // that instead of an index.
    Scenes::SetBuildList({"InitScene", "Level001", "MainMenu"}, {"Level001"});
    EXPECT_EQ(manager.HighestUnlockedLevel(), -1);
}

TEST_F(LevelManagerTest, LocalAndCloudProgressCompareKeyByKey) {
    Engine::Instance().Boot("MainMenu");
    const std::shared_ptr<SavedData> progress = Progress(7, 5);
    progress->IntegerDictionary.Set("CompletedChapter", 1);
    progress->IntegerDictionary.Set("CurrentChapter", 2);
    // Copying both records to the cloud first makes the two sides equal, so each difference found
    // later comes from the one change made just before it.
    LevelManager::SaveLocalPersistentDataToLocalCloud();
    LevelManager::SaveLocalPlayerDataToLocalCloud();
    EXPECT_TRUE(LevelManager::IsLocalPersistentDataSameAsCloudData());
    EXPECT_TRUE(LevelManager::IsLocalPlayerDataSameAsCloudData());

    for (const char* key : {"CompletedLevel", "CompletedChapter", "CurrentLevel", "CurrentChapter"}) {
        SCOPED_TRACE(key);
        // One key at a time is raised by one and then restored. A comparison that skipped this key
        // would still report equality here, as the other keys match.
        const int value = _cloud->GetInt(key);
        _cloud->SetInt(key, value + 1);
        EXPECT_FALSE(LevelManager::IsLocalPersistentDataSameAsCloudData());
        _cloud->SetInt(key, value);
    }
    _cloud->SetString("Language", "ja");
    EXPECT_FALSE(LevelManager::IsLocalPersistentDataSameAsCloudData());
    _cloud->SetString("Language", "en");
    // Confirms that the restored values match again. Without this, the checks below could report a
    // difference left over from the loop or the language instead of the missing key.
    ASSERT_TRUE(LevelManager::IsLocalPersistentDataSameAsCloudData());

    // A save without a key differs from the cloud instead of failing on the missing key.
    progress->IntegerDictionary.Remove("CurrentChapter");
    EXPECT_FALSE(LevelManager::IsLocalPersistentDataSameAsCloudData());
    LevelManager::RemovePersistentGameData();
    EXPECT_FALSE(LevelManager::IsLocalPersistentDataSameAsCloudData());

    GameRecords::PlayerData()->IntegerDictionary.Add("3Player", 4);
    EXPECT_FALSE(LevelManager::IsLocalPlayerDataSameAsCloudData());
    LevelManager::RemoveAllPlayerData();
    EXPECT_FALSE(LevelManager::IsLocalPlayerDataSameAsCloudData());
}

TEST_F(LevelManagerTest, TheCloudsStepsReplaceThePlayersOnlyWhenTheyCanBeRead) {
    Engine::Instance().Boot("MainMenu");
    GameRecords::InitializeLocalPlayerData();
    // A reference into the live record, not a copy, so the checks below see what each load did to
    // the player's own dictionary.
    CustomSerializableIntDictionary& steps = GameRecords::PlayerData()->IntegerDictionary;
    steps.Add("3", 9);
    steps.Add("3Player", 11);
    const std::vector<std::string> keptKeys{"0", "3", "3Player"};

    // Entries are separated by dots, and key and number by a dash. The four texts break this in
    // turn: an entry without a number, a word as the number, an empty entry, and a number too
    // large for a 32-bit int. Each begins with a readable entry, and still the stored keys must
    // stay as they were.
    for (const char* bad : {"0-0.3-7.3Player", "0-0.3-seven", "0-0..3-7", "0-0.3-99999999999"}) {
        SCOPED_TRACE(bad);
        log.Clear();
        _cloud->SetString("PlayerSteps", bad);
        EXPECT_FALSE(LevelManager::LoadLocalCloudToLocalPlayerData());
        EXPECT_EQ(steps.GetKeys(), keptKeys);
        EXPECT_EQ(steps.Get("3Player"), 11);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "PlayerData stays as it is on this device"));
    }
    _cloud->SetString("PlayerSteps", "");
    EXPECT_FALSE(LevelManager::LoadLocalCloudToLocalPlayerData());
    EXPECT_EQ(steps.GetKeys(), keptKeys);

    // Reads as 0 = 0, 4 = 6, 4Player = 5 and a second 4 = 8, which is dropped. The old keys 3 and
    // 3Player disappear, so a good text replaces the dictionary and does not merge into it.
    _cloud->SetString("PlayerSteps", "0-0.4-6.4Player-5.4-8");
    EXPECT_TRUE(LevelManager::LoadLocalCloudToLocalPlayerData());
    EXPECT_EQ(steps.GetKeys(), (std::vector<std::string>{"0", "4", "4Player"}));
    EXPECT_EQ(steps.Get("4"), 6) << "a key given twice keeps its first value";
    EXPECT_EQ(steps.Get("4Player"), 5);
}

}  // namespace
}  // namespace tako::startuptest
