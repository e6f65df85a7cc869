// The game's two records as every start leaves them: created with their keys in order and their first values,
// or refreshed (progress kept, the per-start keys forced, missing keys filled in instead of failing later).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/io/Log.h"
#include "save/GameRecords.h"
#include "save/PersistentDataManager.h"

namespace tako {
namespace {

using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::SavedData;

// Engine and console logging are shared by the whole process, so the constructor starts each test
// from a reset engine and the destructor leaves it reset with the console on again. A record put
// in by one test therefore can't reach the next.
class GameRecordsTest : public ::testing::Test {
protected:
    GameRecordsTest() {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
    }
    ~GameRecordsTest() override {
        Engine::Instance().Reset();
        Log::SetConsoleEnabled(true);
    }

    // Plays the part of a save that was loaded earlier: an empty record registered under its id.
    // The returned pointer and the manager share one object, so keys added after this call are
    // there when the records are initialized.
    static std::shared_ptr<SavedData> Put(const std::string& id) {
        auto record = std::make_shared<SavedData>(id);
        PersistentDataManager::Instance().SaveToManager(record);
        return record;
    }

    // Built anew with the fixture for each test, so warning counts start at zero. It goes on
    // recording while the console is off.
    LogCapture _log;
};

TEST_F(GameRecordsTest, ANewGameGetsEveryKeyInOrderWithItsFirstValue) {
    GameRecords::InitializeLocalRecords("ja", 1);
    const std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->PersistType, SavedData::PersistenceType::ReadWrite);
    // Keys and values are compared by position, so the two lists must be read side by side:
    // CompletedLevel and CurrentLevel begin at 1, ChapterBoundary at 99, DashTest at -1 and the
    // rest at 0.
    EXPECT_EQ(progress->IntegerDictionary.GetKeys(),
              (std::vector<std::string>{"CompletedLevel", "CompletedChapter", "CurrentLevel", "CurrentChapter",
                                        "MenuState", "ChapterState", "LevelState", "ChapterBoundary", "DashTest"}));
    EXPECT_EQ(progress->IntegerDictionary.GetValues(), (std::vector<std::int32_t>{1, 0, 1, 0, 0, 0, 0, 99, -1}));
    EXPECT_EQ(progress->BooleanDictionary.GetKeys(),
              (std::vector<std::string>{"BgmOn", "SfxOn", "NodeOn", "SignOut", "ReduceMotion", "TapHintDone",
                                        "TurnHintDone"}));
    EXPECT_EQ(progress->BooleanDictionary.GetValues(), (std::vector<bool>{true, true, true, false, false, false, false}));
    EXPECT_EQ(progress->StringDictionary.GetKeys(), std::vector<std::string>{"Language"});
    EXPECT_EQ(progress->StringDictionary.Get("Language"), "ja");
    // Counts can't be negative, so a sum of zero means that both tables are empty.
    EXPECT_EQ(progress->FloatDictionary.Count() + progress->Vector3Dictionary.Count(), 0);

    const std::shared_ptr<SavedData> player = GameRecords::PlayerData();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->IntegerDictionary.GetKeys(), std::vector<std::string>{"0"});
    EXPECT_EQ(player->IntegerDictionary.Get("0"), 0);
    // Creating a record from nothing is not the same as filling gaps in a saved one, so it must
    // not warn.
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0);
}

TEST_F(GameRecordsTest, EveryStartKeepsTheProgressAndResetsThePerStartKeys) {
    const std::shared_ptr<SavedData> progress = Put(GameRecords::PersistentGameDataId);
    // Apart from ChapterState, each number differs from the one a new game gets, so a key that was
    // wrongly reset would show.
    for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
             {"CompletedLevel", 9}, {"CompletedChapter", 1}, {"CurrentLevel", 12}, {"CurrentChapter", 1},
             {"MenuState", 6}, {"ChapterState", 0}, {"LevelState", 3}, {"ChapterBoundary", 17}, {"DashTest", 14}}) {
        progress->IntegerDictionary.Add(key, value);
    }
    progress->StringDictionary.Add("Language", "de");
    // These three start as true in a new game. Saved as false, they show that a refresh does not
    // switch them back on.
    for (const char* key : {"BgmOn", "SfxOn", "NodeOn"}) progress->BooleanDictionary.Add(key, false);
    const std::shared_ptr<SavedData> player = Put(GameRecords::PlayerDataId);
    player->IntegerDictionary.Add("0", 1);
    player->IntegerDictionary.Add("12Player", 8);

    GameRecords::InitializeLocalRecords("en", 1);

    EXPECT_EQ(GameRecords::PersistentGameData(), progress) << "the record is refreshed, not replaced";
    // MenuState goes from 6 to 0, DashTest from 14 to -1, and ChapterState from 0 to 1, the value
    // of CurrentChapter. The other six keep what was saved.
    EXPECT_EQ(progress->IntegerDictionary.GetValues(), (std::vector<std::int32_t>{9, 1, 12, 1, 0, 1, 3, 17, -1}));
    EXPECT_EQ(progress->StringDictionary.Get("Language"), "de");
    EXPECT_EQ(progress->BooleanDictionary.GetValues(), (std::vector<bool>{false, false, false, false, false, false, false}));
    // The four keys the save lacked are appended after the three it had, so the order matches that
    // of a new game.
    EXPECT_EQ(progress->BooleanDictionary.GetKeys(),
              (std::vector<std::string>{"BgmOn", "SfxOn", "NodeOn", "SignOut", "ReduceMotion", "TapHintDone",
                                        "TurnHintDone"}));
    EXPECT_EQ(GameRecords::PlayerData(), player);
    EXPECT_EQ(player->IntegerDictionary.GetKeys(), (std::vector<std::string>{"0", "12Player"}));
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0)
        << "a save from before SignOut, ReduceMotion and the hints existed is not a fault";
}

TEST_F(GameRecordsTest, AKeyASaveLacksGetsItsFirstValueAndIsReported) {
    const std::shared_ptr<SavedData> progress = Put(GameRecords::PersistentGameDataId);
    progress->IntegerDictionary.Add("CurrentLevel", 5);
    progress->BooleanDictionary.Add("SignOut", true);

    // Only the progress record is initialized here, so the warnings counted below can't come from
    // the player record.
    GameRecords::InitializeLocalPersistentData("th", 1);

    EXPECT_EQ(progress->IntegerDictionary.Get("CurrentLevel"), 5);
    EXPECT_EQ(progress->IntegerDictionary.Get("CurrentChapter"), 0);
    EXPECT_EQ(progress->IntegerDictionary.Get("ChapterState"), 0) << "taken from the filled-in chapter";
    EXPECT_EQ(progress->StringDictionary.Get("Language"), "th");
    EXPECT_TRUE(progress->BooleanDictionary.Get("SfxOn"));
    EXPECT_TRUE(progress->BooleanDictionary.Get("SignOut"));
    EXPECT_TRUE(_log.ContainsFragment(LogLevel::Warning, "PersistentGameData had no \"CurrentChapter\""));
    EXPECT_TRUE(_log.ContainsFragment(LogLevel::Warning, "PersistentGameData had no \"Language\""));
    // A new record has 17 keys and this one had two, which leaves 15. ReduceMotion and the two
    // hint keys are filled in silently, so 12 are reported.
    EXPECT_EQ(_log.Count(LogLevel::Warning), 12) << "every key but the two it had";
}

TEST_F(GameRecordsTest, ReduceMotionIsTheSavedKeyOrTheRunsSwitch) {
    EXPECT_FALSE(GameRecords::ReduceMotion()) << "off without a record";
    GameRecords::InitializeLocalRecords("en", 1);
    EXPECT_FALSE(GameRecords::ReduceMotion()) << "off in a new game";
    GameRecords::PersistentGameData()->BooleanDictionary.Set("ReduceMotion", true);
    EXPECT_TRUE(GameRecords::ReduceMotion());
    // The saved key is switched off first, so that the next true can come only from the run's
    // switch.
    GameRecords::PersistentGameData()->BooleanDictionary.Set("ReduceMotion", false);
    GameRecords::SetReduceMotionForRun(true);
    EXPECT_TRUE(GameRecords::ReduceMotion()) << "the command line's switch wins over the saved key";
    GameRecords::SetReduceMotionForRun(false);
    EXPECT_FALSE(GameRecords::ReduceMotion());
}

}  // namespace
}  // namespace tako
