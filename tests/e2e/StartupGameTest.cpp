// The game from its start scene, played headless through the real runner with the scripted cloud service: a
// fresh start, a returning player, the cloud reconciliation with its save choice, the cloud that never
// answers, a saved language without texts, a start without a text table, and the end of the last level made.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Scenes.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/services/CloudServices.h"
#include "platform/services/FakeCloudService.h"
#include "platform/services/System.h"
#include "save/GameRecords.h"
#include "save/PlayerStepsText.h"
#include "save/PersistentDataManager.h"
#include "startup/IntroSequence.h"
#include "startup/LevelManager.h"
#include "support/ScriptedGame.h"

#ifndef TAKO_SOURCE_DIR
#error "TAKO_SOURCE_DIR must name the source tree"
#endif

namespace tako {
namespace {

using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::SavedData;

// Plays the start of the game by script and checks what each kind of start leaves behind. A test
// writes the record files of an earlier session, fills the scripted cloud, or does neither, and
// then runs a script of waits, clicks and expectations. The script checks the screen at given
// moments of game time; the assertions after it read the records in memory, the files in the data
// directory, and the cloud's values and call log. Files and cloud state outlive a run, so a test
// that starts the game several times resets the engine in between and replaces or clears whatever
// must not carry over.
const std::string Choice = "UI/Dialogs/TurnOnICloud";
const std::string ConfirmCloud = "UI/Dialogs/ConfirmSyncICloud";
const std::string ConfirmLocal = "UI/Dialogs/ConfirmSyncLocal";

std::string ContentDir() { return std::string(TAKO_SOURCE_DIR) + "/content"; }

// Holds one installed game and one scripted cloud per test, with helpers that write a save on
// either side and read the result back.
class StartupGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeOptions runtime;
        runtime.contentDir = ContentDir();
        _game = std::make_unique<testing::ScriptedGame>("tako-startup-game", "", runtime);
        // A failed ASSERT leaves SetUp at once, so the steps below can count on an installed game
        // and a loaded build list.
        ASSERT_TRUE(_game->Installed());
        ASSERT_TRUE(Scenes::LoadBuildListFromContent());
        _cloud = &CloudServices::Install<FakeCloudService>();
        // Fixes the language, so that a new record does not depend on the machine the tests run
        // on.
        System::SetLanguage(SystemLanguage::English);
        Log::SetConsoleEnabled(false);  // the runs' expected warnings; a failure prints the trace
        // The intro plays once per run; only the test that is about it plays it.
        IntroSequence::isPlayVideo = false;
    }
    // Drops the game first and then takes back the process-wide settings, which would otherwise
    // reach the next test.
    void TearDown() override {
        _game.reset();
        CloudServices::Set(nullptr);
        System::SetLanguage(std::nullopt);
        System::SetPlatform(std::nullopt);
        // One test registers its own InitScene. Removing it here rather than at the end of that
        // test also covers the case where one of its assertions leaves early.
        Scenes::Unregister("InitScene");
        Log::SetConsoleEnabled(true);
    }

    int Run(const std::string& script) { return _game->Run(script, false); }
    std::string Trace() const { return _game->Trace(); }

    // The record files an earlier session of this device wrote: progress at `currentLevel` (with the per-start
    // keys as a level left them) and the player's steps.
    void SaveLocally(int currentLevel, const std::string& language = "en",
                     const nlohmann::json& steps = {{"_keys", {"0"}}, {"_values", {0}}}) const {
        // Keys and values are two lists matched by position, so a key added to one needs its value
        // at the same place in the other. MenuState 6, ChapterState 3 and DashTest 4 differ from
        // what a start sets them to, which lets a test see that they were reset.
        nlohmann::ordered_json progress = {
            {"Id", "PersistentGameData"},
            {"PersistType", 3},
            {"IntegerDictionary",
             {{"_keys", {"CompletedLevel", "CompletedChapter", "CurrentLevel", "CurrentChapter", "MenuState",
                         "ChapterState", "LevelState", "ChapterBoundary", "DashTest"}},
              {"_values", {1, 0, currentLevel, 0, 6, 3, 2, 99, 4}}}},
            {"BooleanDictionary", {{"_keys", {"BgmOn", "SfxOn", "NodeOn", "SignOut"}}, {"_values", {true, false, true, false}}}},
            {"StringDictionary", {{"_keys", {"Language"}}, {"_values", {language}}}}};
        Files::WriteAllText(_game->DataDir() / "PersistentGameData.json", progress.dump());
        // The default steps hold one entry, key 0 with value 0, which reads "0-0" when flattened.
        const nlohmann::ordered_json player = {{"Id", "PlayerData"}, {"PersistType", 3}, {"IntegerDictionary", steps}};
        Files::WriteAllText(_game->DataDir() / "PlayerData.json", player.dump());
    }

    // Progress another device saved to the cloud.
    void SaveInCloud(int currentLevel, const std::string& steps, const std::string& language = "en") {
        // Fills the same progress keys as the local file does, without the per-start ones. The
        // steps travel as one text: "0-0.4-6.4Player-7" holds the entries 0 = 0, 4 = 6 and 4Player
        // = 7, with dots between entries and a dash between key and value.
        _cloud->SetCloudInt("CompletedLevel", 1);
        _cloud->SetCloudInt("CompletedChapter", 0);
        _cloud->SetCloudInt("CurrentLevel", currentLevel);
        _cloud->SetCloudInt("CurrentChapter", 0);
        _cloud->SetCloudString("Language", language);
        _cloud->SetCloudString("PlayerSteps", steps);
    }

    // Reads the record in memory, where SavedInt reads the file. The marker -999 stands for a
    // record or key that is not there; -1 would not do, since DashTest is reset to that value.
    static int Int(const char* id, const std::string& key) {
        const std::shared_ptr<SavedData> record = GameRecords::Find(id);
        return record != nullptr && record->IntegerDictionary.ContainsKey(key) ? record->IntegerDictionary.Get(key) : -999;
    }
    static std::string Language() {
        const std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
        return progress != nullptr ? progress->StringDictionary.Get("Language") : "<none>";
    }
    // An integer of a record as written to the data directory, or -999.
    int SavedInt(const std::string& id, const std::string& key) const {
        // Finds the key's position in the first list and takes the value at the same position in
        // the second. A file without these lists makes at() throw, which fails the test.
        const std::filesystem::path file = _game->DataDir() / (id + ".json");
        if (!std::filesystem::exists(file)) return -999;
        const nlohmann::json record = nlohmann::json::parse(Files::ReadAllText(file));
        const auto& keys = record.at("IntegerDictionary").at("_keys");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) return record.at("IntegerDictionary").at("_values").at(i).get<int>();
        }
        return -999;
    }

    std::unique_ptr<testing::ScriptedGame> _game;
    // Not owned: it points to the service installed in CloudServices, so it has to be set again
    // after each new Install.
    FakeCloudService* _cloud = nullptr;
};

// Neither side has a save here, so the records are created, take the system's language and go up
// to the cloud.
TEST_F(StartupGameTest, AFreshStartCreatesTheRecordsAndOpensTheMenu) {
    System::SetLanguage(SystemLanguage::Thai);
    // SetUp turned the intro off. The game clears the flag again once it has played, as checked
    // after the run.
    IntroSequence::isPlayVideo = true;
    const std::string script =
        "frames 1\n"
        "expect scene InitScene\n"
        "expect active UI/Intro/IntroVideo true\n"
        "expect active UI/InitSceneLoader false\n"
        "wait 4.6\n"  // the intro's 4.5 s
        "expect active UI/Intro/IntroVideo false\n"
        "expect active UI/InitSceneLoader true\n"
        "expect text UI/InitSceneLoader/Caption กำลังโหลด…\n"
        "wait 1\n"
        "expect scene MainMenu\n"
        "expect language th\n"
        "expect text UI/GameCenterMenu/Background/Buttons/Play/Label เล่น\n"
        "expect nolog warning \"\"\n"
        "expect nolog error \"\"\n";
    EXPECT_EQ(Run(script), RunnerOk) << Trace();
    EXPECT_FALSE(IntroSequence::isPlayVideo) << "the intro plays once per run";
    EXPECT_EQ(Int("PersistentGameData", "CurrentLevel"), 1);
    EXPECT_EQ(Language(), "th");
    EXPECT_EQ(SavedInt("PersistentGameData", "ChapterBoundary"), 99) << "the new records are written at once";
    EXPECT_EQ(SavedInt("PlayerData", "0"), 0);
    EXPECT_EQ(_cloud->Local().Find("PlayerSteps")->text, "0-0") << "a new cloud save gets the device's";
    EXPECT_EQ(_cloud->GetInt("CurrentLevel"), 1);
    // The call log keeps each call with its arguments as text. The signed-out start on Android,
    // tested further down, passes false as the second argument.
    EXPECT_EQ(_cloud->CallCount("Initialise(true,true,true)"), 1);
    EXPECT_EQ(_cloud->CallCount("SetAutoLoadInterval(Disabled)"), 1);
}

// The first tap comes at 1 s and must change nothing, as seen at 1.5 s. The second comes at about
// 2.1 s and ends the intro, which would otherwise run to 4.5 s.
TEST_F(StartupGameTest, ATapEndsTheIntroOnceItHasPlayedTwoSeconds) {
    IntroSequence::isPlayVideo = true;
    const std::string script =
        "wait 1\n"
        "tap 640 360\n"
        "wait 0.5\n"
        "expect active UI/Intro/IntroVideo true\n"
        "wait 0.6\n"
        "tap 640 360\n"
        "frames 1\n"
        "expect active UI/Intro/IntroVideo false\n"
        "expect active UI/InitSceneLoader true\n"
        "wait 0.5\n"
        "expect scene MainMenu\n";
    EXPECT_EQ(Run(script), RunnerOk) << Trace();
}

TEST_F(StartupGameTest, AReturningPlayerKeepsTheProgressAndStartsAtTheMenuPage) {
    SaveLocally(4);
    // Both saves stand at level 4, so there is nothing to choose and the script expects the menu
    // without a dialog.
    SaveInCloud(4, "0-0");
    const std::string script =
        "wait 1\n"
        "expect scene MainMenu\n"
        "expect nolog warning \"\"\n";
    EXPECT_EQ(Run(script), RunnerOk) << Trace();
    EXPECT_EQ(Int("PersistentGameData", "CurrentLevel"), 4);
    // The file held 6 here and 4 for DashTest, so these two lines show the per-start keys being
    // reset while the level is kept.
    EXPECT_EQ(Int("PersistentGameData", "MenuState"), 0);
    EXPECT_EQ(Int("PersistentGameData", "DashTest"), -1);
    // The file held 3; the value now equals CurrentChapter, which is 0.
    EXPECT_EQ(Int("PersistentGameData", "ChapterState"), 0) << "the chapter reached";
    EXPECT_EQ(Int("PersistentGameData", "LevelState"), 2);
    // The sound setting was saved as off, so it has to come from the file and not from a default.
    EXPECT_FALSE(GameRecords::PersistentGameData()->BooleanDictionary.Get("SfxOn"));
}

// The device stands at level 3 and the cloud at 6. Taking the cloud save leaves both at 6, and
// taking the device's leaves both at 3. Putting the choice off plays on from 3, leaves the cloud
// at 6 and turns cloud saving off.
TEST_F(StartupGameTest, ACloudSaveAheadOfTheDeviceAsksWhichSaveToKeep) {
    struct Case {
        const char* what;
        std::string choose;  // script lines from the open choice to the end of the dialog
        int level;           // the progress played on
        std::string steps;   // the player's steps played on
        std::string language;
        bool cloudSaving;
        int cloudLevel;      // the cloud's progress afterwards
    };
    // The first case also cancels the confirmation once, to show that the choice comes back and
    // can be made again.
    const Case cases[] = {
        {"the cloud save, after going back once",
         "click " + Choice + "/Box/Cloud\n"
         "expect active " + ConfirmCloud + " true\n"
         "expect active " + Choice + " false\n"
         "expect text " + ConfirmCloud + "/Box/Title \"Use the cloud save?\"\n"
         "click " + ConfirmCloud + "/Box/Cancel\n"
         "expect active " + ConfirmCloud + " false\n"
         "expect active " + Choice + " true\n"
         "click " + Choice + "/Box/Cloud\n"
         "click " + ConfirmCloud + "/Box/Replace\n",
         6, "0-0.4-6.4Player-7", "ja", true, 6},
        {"this device's save",
         "click " + Choice + "/Box/Local\n"
         "expect active " + ConfirmLocal + " true\n"
         "click " + ConfirmLocal + "/Box/Replace\n",
         3, "0-0", "en", true, 3},
        {"not now",
         "click " + Choice + "/Box/NotNow\n",
         3, "0-0", "en", false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a clean start: the engine is reset, a new cloud replaces the one the
        // last case changed, and the record files are written over.
        Engine::Instance().Reset();
        _cloud = &CloudServices::Install<FakeCloudService>();
        SaveLocally(3);
        SaveInCloud(6, "0-0.4-6.4Player-7", "ja");
        // The 16 s wait is longer than the 14 s after which a silent cloud is given up, so it
        // shows that this limit does not apply while the question is open.
        const std::string script =
            "wait 0.5\n"
            "expect scene InitScene\n"
            "expect active " + Choice + " true\n"
            "expect text " + Choice + "/Box/Title \"Which save?\"\n"
            "wait 16\n"  // the player takes their time: no time-out closes the question
            "expect scene InitScene\n"
            "expect active " + Choice + " true\n" +
            c.choose +
            "frames 1\n"
            "expect active " + Choice + " false\n"
            "expect active " + ConfirmCloud + " false\n"
            "expect active " + ConfirmLocal + " false\n"
            "wait 1.5\n"
            "expect scene MainMenu\n"
            "expect language " + c.language + "\n"
            "expect nolog warning \"\"\n";
        EXPECT_EQ(Run(script), RunnerOk) << Trace();
        EXPECT_EQ(Int("PersistentGameData", "CurrentLevel"), c.level);
        EXPECT_EQ(SavedInt("PersistentGameData", "CurrentLevel"), c.level) << "the choice is saved at once";
        EXPECT_EQ(Language(), c.language);
        // Comparing the flattened text checks the whole dictionary at once, so an entry too many
        // or too few fails as well.
        EXPECT_EQ(Ostrel::SceneManagement::PlayerStepsText::Flatten(GameRecords::PlayerData()->IntegerDictionary), c.steps);
        EXPECT_EQ(PersistentDataManager::Instance().IsSaveToCloud, c.cloudSaving);
        EXPECT_EQ(_cloud->GetInt("CurrentLevel"), c.cloudLevel);
        // After "not now" the cloud keeps level 6 while the game plays on from 3, so this equality
        // holds just for the cases that go on saving to the cloud.
        if (c.cloudSaving) {
            EXPECT_EQ(_cloud->Remote().Find("CurrentLevel")->intValue, c.level) << "the account holds the kept save";
        }
    }
}

// No local files are written, so the device has no progress that could be lost and no question is
// needed.
TEST_F(StartupGameTest, ANewDeviceTakesTheCloudSaveWithoutAsking) {
    SaveInCloud(6, "0-0.4-6.4Player-7", "ja");
    EXPECT_EQ(Run("wait 1\nexpect scene MainMenu\nexpect language ja\nexpect nolog warning \"\"\n"), RunnerOk) << Trace();
    EXPECT_EQ(SavedInt("PersistentGameData", "CurrentLevel"), 6);
    // The key may contain letters: "4Player-7" in the cloud's text becomes the entry 4Player with
    // value 7.
    EXPECT_EQ(SavedInt("PlayerData", "4Player"), 7);
}

TEST_F(StartupGameTest, UnreadableCloudStepsLeaveThePlayersStepsAsTheyAre) {
    // The middle entry has a word where the number belongs. The text is then refused as a whole:
    // the entry 4Player-7 after it reads well but is not taken either, so the steps stay at "0-0".
    SaveInCloud(6, "0-0.4-six.4Player-7");
    EXPECT_EQ(Run("wait 1\nexpect scene MainMenu\n"), RunnerOk) << Trace();
    EXPECT_EQ(Int("PersistentGameData", "CurrentLevel"), 6) << "the progress itself reads well and is taken";
    EXPECT_EQ(Ostrel::SceneManagement::PlayerStepsText::Flatten(GameRecords::PlayerData()->IntegerDictionary), "0-0");
    // The refusal has to show in the log as well, so that it does not pass unnoticed.
    EXPECT_NE(Trace().find("PlayerData stays as it is on this device"), std::string::npos) << Trace();
}

// Three starts share one data directory. The first leaves a record with SignOut set, the second
// depends on that record, and the third removes it.
TEST_F(StartupGameTest, WithoutTheCloudTheGameStartsFromThisDevice) {
    // A first run without network: the sign-in fails, the records start new and remember the sign-out.
    _cloud->SetSignInResult(false);
    EXPECT_EQ(Run("wait 1\nexpect scene MainMenu\nexpect language en\nexpect nolog warning \"\"\n"), RunnerOk) << Trace();
    EXPECT_EQ(Int("PersistentGameData", "CurrentLevel"), 1);
    EXPECT_TRUE(GameRecords::PersistentGameData()->BooleanDictionary.Get("SignOut"));

    // The next start on Android: signed out, so no sign-in is tried and the local records serve at once.
    Engine::Instance().Reset();
    // Clears the calls of the first start, so that the counts below belong to this one.
    _cloud->ClearCalls();
    System::SetPlatform(PlatformKind::Android);
    // The short wait is part of the check: the menu is there within 0.6 s because no sign-in is
    // waited for.
    EXPECT_EQ(Run("wait 0.6\nexpect scene MainMenu\n"), RunnerOk) << Trace();
    EXPECT_EQ(_cloud->CallCount("Initialise(true,false,true)"), 1);
    EXPECT_EQ(_cloud->CallCount("SignIn"), 0);
    EXPECT_TRUE(GameRecords::PersistentGameData()->BooleanDictionary.Get("SignOut"));

    // A cloud that never answers: after 7 s it is asked again; after 14 s the game goes on from this device,
    // with its records and its language.
    Engine::Instance().Reset();
    // Without this the saved SignOut would carry into the third start. The new record made in its
    // place explains the level 1 expected at the end.
    std::filesystem::remove_all(_game->DataDir() / "PersistentGameData.json");
    System::SetPlatform(std::nullopt);
    _cloud->SetSignInResult(true);
    // Far more frames than the script plays, so no answer arrives during the run.
    _cloud->SetDelayFrames(1000000);
    _cloud->ClearCalls();
    // The waits add up to 7.1 s, just past the first limit, then to 14.0 s, where the start scene
    // is still open, and to 14.6 s, by which time the menu has to be there.
    const std::string silent =
        "wait 6.9\n"
        "expect scene InitScene\n"
        "expect active UI/InitSceneLoader true\n"
        "wait 0.2\n"
        "wait 6.9\n"
        "expect scene InitScene\n"
        "wait 0.6\n"
        "expect scene MainMenu\n"
        "expect language en\n"
        "expect log warning \"The cloud save did not answer; starting from the save on this device\"\n";
    EXPECT_EQ(Run(silent), RunnerOk) << Trace();
    EXPECT_EQ(_cloud->CallCount("StorageLoad"), 1) << "the one load asked for after 7 s";
    EXPECT_EQ(SavedInt("PersistentGameData", "CurrentLevel"), 1);
}

// Device and cloud hold the same level and language, so no dialog comes up. The fallback concerns
// the texts shown and must not change the saved choice.
TEST_F(StartupGameTest, ASavedLanguageWithoutTextsShowsEnglishAndStaysSaved) {
    SaveLocally(3, "tlh");
    SaveInCloud(3, "0-0", "tlh");
    const std::string script =
        "wait 1\n"
        "expect scene MainMenu\n"
        "expect language en\n"
        "expect text UI/GameCenterMenu/Background/Buttons/Play/Label Play\n"
        "expect log warning \"The saved language \\\"tlh\\\" has no texts; they are shown in English\"\n";
    EXPECT_EQ(Run(script), RunnerOk) << Trace();
    EXPECT_EQ(Language(), "tlh");
    // Saves once more after the fallback, so that the file check below would catch English being
    // written over the saved language.
    LevelManager::SaveLocalPersistentDataToLocalCloud();
    PersistentDataManager::Instance().Save();
    EXPECT_NE(Files::ReadAllText(_game->DataDir() / "PersistentGameData.json").find("\"tlh\""), std::string::npos);
}

TEST_F(StartupGameTest, WithoutTheTextTableTheGameStillReachesTheMenu) {
    struct Case {
        const char* what;
        bool manager;  // a LocalisationManager in the start scene, reading a table that is not there
    };
    for (const Case& c : {Case{"no LocalisationManager", false}, Case{"no text table", true}}) {
        SCOPED_TRACE(c.what);
        Engine::Instance().Reset();
        // The scene is changed in memory and registered under its own name; the content file stays
        // as it is.
        nlohmann::json scene = nlohmann::json::parse(Files::ReadAllText(ContentDir() + "/scenes/InitScene.json"));
        auto& objects = scene.at("objects");
        // The edits below reach the LocalisationManager by its position, so the test stops here if
        // the scene's first object is another one.
        ASSERT_EQ(objects.at(0).at("name"), "LocalisationManager");
        if (c.manager) {
            // Replaces all the fields of the component, leaving just the path to a table that does
            // not exist.
            objects.at(0)["components"][0]["fields"] = {{"textPath", "lang/none"}};
        } else {
            objects.erase(objects.begin());
        }
        const std::string text = scene.dump();
        // The text is captured by value because the loader runs later, when the game opens the
        // scene, and stays registered beyond this pass of the loop.
        Scenes::Register("InitScene", [text] { SceneLoader::Build(text, "scenes/InitScene.json"); });
        const std::string script =
            "wait 1\n"
            "expect scene MainMenu\n"
            "expect log warning \"No language of the text table is loaded; the game goes on in English\"\n";
        EXPECT_EQ(Run(script), RunnerOk) << Trace();
        // The records are still created, so a start without texts does not hold up the progress.
        EXPECT_EQ(Int("PersistentGameData", "CurrentLevel"), 1);
    }
}

// Level 1-6 is started from its page; finishing it goes on to the chapter's closing cutscene, which is not made
// yet, so the menu comes back: the level page shows the chapter complete, goes back to the chapter page, which
// goes on to chapter 2, where the first level (its opening cutscene not made yet either) is played.
TEST_F(StartupGameTest, FinishingTheLastLevelMadeReturnsToTheMenu) {
    // Device and cloud agree on 7, so the game goes straight to the menu. Finishing level 1-6
    // raises the value to 8.
    SaveLocally(7);
    SaveInCloud(7, "0-0");
    // The level's solution is itself a script and is pasted between the lines below. It has to end
    // with a line break, or its last command would run into the wait that follows.
    const std::string solution = Files::ReadAllText(ContentDir() + "/levels/solutions/Level006.script");
    // Chapters count from 0 in the record and from 1 on the screen: CurrentChapter 1 goes with the
    // title "Chapter 2" and with the second chapter button being active. The levels count on
    // through the chapters, so the first button of chapter 2 opens Level007.
    const std::string script = "wait 1\n"
                               "expect scene MainMenu\n"
                               "click UI/GameCenterMenu/Background/Buttons/Play\n"
                               "wait 0.5\n"
                               "click UI/ChapterMenu/Background/Folder/Content/LevelButton_6\n"
                               "wait 1.2\n"
                               "click UI/LevelMenu/Background/Card/Play\n"
                               "wait 1.5\n" +
                               solution +
                               "wait 20\n"
                               "expect scene MainMenu\n"
                               "expect log info \"\\\"Cutscene1b\\\" is not made yet; going to the main menu instead\"\n"
                               "expect saved-int PersistentGameData CurrentLevel 8\n"
                               "expect saved-int PersistentGameData CurrentChapter 1\n"
                               "expect saved-int PersistentGameData ChapterState 1\n"
                               "expect text UI/ChapterMenu/Heading/Title \"Chapter 2\"\n"
                               "expect animator-state UI/ChapterMenu/Background/Folder/ChapterButton_1 Active\n"
                               "expect animator-state UI/ChapterMenu/Background/Folder/ChapterButton_2 Active\n"
                               "expect animator-state UI/ChapterMenu/Background/Folder/ChapterButton_3 Inactive\n"
                               "expect active UI/ChapterMenu/Background/Folder/Content/LevelButton_6/ComingSoon true\n"
                               "click UI/ChapterMenu/Background/Folder/Content/LevelButton_1\n"
                               "wait 1.2\n"
                               "click UI/LevelMenu/Background/Card/Play\n"
                               "wait 1.5\n"
                               "expect scene Level007\n";
    EXPECT_EQ(Run(script), RunnerOk) << Trace();
    // Read from the file after Level007 has been opened: starting a level does not raise the
    // progress, finishing one does.
    EXPECT_EQ(SavedInt("PersistentGameData", "CurrentLevel"), 8);
}

}  // namespace
}  // namespace tako
