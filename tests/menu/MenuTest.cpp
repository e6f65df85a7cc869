// The main menu on the shipped "MainMenu" scene and chapter table: which chapters and levels are reached and
// finished, the step targets, bests, stars and limits, what the chapter and level pages show and when (on the
// fixed frame time), and starting a level.

#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PlatformRuntime.h"
#include "menu/ChapterMenuController.h"
#include "menu/LevelMenuController.h"
#include "menu/LevelStartGate.h"
#include "menu/MenuChapterButton.h"
#include "menu/MenuController.h"
#include "menu/MenuData.h"
#include "menu/MenuLevelButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/services/CloudServices.h"
#include "platform/services/FakeCloudService.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/GameRecords.h"
#include "save/PersistentDataManager.h"
#include "support/FreshGame.h"

namespace tako {
namespace {

using Ostrel::SceneManagement::PersistentDataManager;

constexpr double FrameTime = 1.0 / 32.0;
constexpr const char* StartScene = "MenuTestStart";
constexpr const char* LevelPage = "UI/LevelMenu/Background/Card/";

void Frames(int count) {
    for (int i = 0; i < count; ++i) Engine::Instance().Frame(FrameTime);
}
void Seconds(double seconds) { Frames(static_cast<int>(seconds / FrameTime + 0.5)); }

void SetProgress(const char* key, std::int32_t value) { GameRecords::PersistentGameData()->IntegerDictionary.Set(key, value); }
std::int32_t GetProgress(const char* key) { return GameRecords::PersistentGameData()->IntegerDictionary.Get(key); }

// The component of the object at "UI/..." (hidden objects too).
template <class T>
T* At(const std::string& path) {
    SceneObject* ui = SceneObject::Find("/UI");
    Transform* found = ui != nullptr ? ui->GetTransform().Find(path.substr(path.find('/') + 1)) : nullptr;
    return found != nullptr ? found->Owner().GetComponent<T>() : nullptr;
}

std::string StateOf(const std::string& path) {
    Animator* animator = At<Animator>(path);
    return animator != nullptr ? animator->CurrentState().Name : "(no animator)";
}

// A stamina rule that allows starts while it has points, and counts what was spent.
class CountingGate : public ILevelStartGate {
public:
    int points = 1;
    int spent = 0;
    bool CanStartLevel() override { return points > 0; }
    void LevelStarted() override {
        --points;
        ++spent;
    }
};

class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path data = std::filesystem::temp_directory_path() / ("tako-menu-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        RuntimeOptions runtime;
        runtime.contentDir = std::string(TAKO_SOURCE_DIR) + "/content";
        runtime.dataDir = data.string();
        ASSERT_TRUE(InstallRuntime(runtime));
    }

    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        ASSERT_TRUE(Scenes::LoadBuildListFromContent());
        CloudServices::Install<FakeCloudService>();
        testing::RegisterFreshGameScene(StartScene);
        ASSERT_TRUE(Engine::Instance().Boot(StartScene));
        Frames(1);
        ChapterMenuController::UpdateText = true;
    }
    void TearDown() override {
        LevelStartGate::Install(nullptr);
        Engine::Instance().Reset();
        Scenes::Unregister(StartScene);
        CloudServices::Set(nullptr);
        Log::SetConsoleEnabled(true);
    }

    // The main menu, loaded as a level's end loads it, and its first frames run.
    void OpenMenu() {
        Scenes::LoadAsync("MainMenu");
        for (int i = 0; i < 100 && Scenes::Active().Name != "MainMenu"; ++i) Frames(1);
        ASSERT_EQ(Scenes::Active().Name, "MainMenu");
        Frames(1);
    }
    MenuData& Data() { return *FindFirstOfType<MenuData>(true); }
    MenuController& Menu() { return *FindFirstOfType<MenuController>(true); }
    ChapterMenuController& ChapterPage() { return *FindFirstOfType<ChapterMenuController>(true); }
    MenuLevelButton& LevelButton(int level) {
        return *ChapterPage().LevelButtons()[static_cast<std::size_t>(level)].Get();
    }
    std::string LevelText(const char* name) { return At<Text>(std::string(LevelPage) + name)->GetText(); }

    // Progress as after playing up to `currentLevel`, every completion already shown.
    static void Reached(int currentLevel, int completedLevel, int currentChapter = 0, int completedChapter = 0) {
        SetProgress("CurrentLevel", currentLevel);
        SetProgress("CompletedLevel", completedLevel);
        SetProgress("CurrentChapter", currentChapter);
        SetProgress("CompletedChapter", completedChapter);
        SetProgress("ChapterState", currentChapter);
    }
};

// The shipped table: chapter c opens with its cutscene at 1 + 8c, its levels are 2 + 8c .. 7 + 8c and it
// closes with its cutscene at 8 + 8c.
TEST_F(MenuTest, ChaptersAndLevelsAreReachedAndFinishedByTheSavedLevel) {
    OpenMenu();
    MenuData& data = Data();
    struct Case {
        int current;
        int chapter;
        int level;
        bool unlocked;
        bool completed;
    };
    const Case cases[] = {
        {1, 0, 0, true, false},   // a new game stands at the first opening cutscene: level 1-1 is open
        {1, 0, 1, false, false},
        {2, 0, 0, true, false},
        {3, 0, 0, true, true},
        {3, 0, 1, true, false},
        {7, 0, 5, true, false},
        {8, 0, 5, true, true},    // the closing cutscene reached: the last level is finished
        {8, 1, 0, true, false},   // two short of chapter 2's first level (its opening cutscene between)
        {7, 1, 0, false, false},
        {9, 1, 0, true, false},
        {8, 1, 1, false, false},
        {48, 5, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(c.current) + ", level " + std::to_string(c.chapter + 1) + "-" +
                     std::to_string(c.level + 1));
        SetProgress("CurrentLevel", c.current);
        EXPECT_EQ(data.IsLevelUnlocked(c.chapter, c.level), c.unlocked);
        EXPECT_EQ(data.IsLevelCompleted(c.chapter, c.level), c.completed);
    }
    struct ChapterCase {
        int current;
        int chapter;
        bool unlocked;
        bool completed;
    };
    for (const ChapterCase& c : {ChapterCase{1, 0, true, false}, ChapterCase{0, 0, false, false},
                                 ChapterCase{8, 0, true, true}, ChapterCase{7, 1, false, false},
                                 ChapterCase{8, 1, true, false}, ChapterCase{16, 1, true, true},
                                 ChapterCase{47, 5, true, false}, ChapterCase{48, 5, true, true}}) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(c.current) + ", chapter " + std::to_string(c.chapter + 1));
        SetProgress("CurrentLevel", c.current);
        EXPECT_EQ(data.IsChapterUnlocked(c.chapter), c.unlocked);
        EXPECT_EQ(data.IsChapterCompleted(c.chapter), c.completed);
    }
    // A completion is shown once: only while the shown level is behind the reached one.
    Reached(3, 2);
    EXPECT_TRUE(data.IsLevelCompletedTrigger(0, 0));
    SetProgress("CompletedLevel", 3);
    EXPECT_FALSE(data.IsLevelCompletedTrigger(0, 0));
}

TEST_F(MenuTest, TargetsBestsAndLimits) {
    OpenMenu();
    MenuData& data = Data();
    // The key of a level's target and best is the build index after it: the next level, or past the closing
    // cutscene after a chapter's last level (two past it in the last chapter).
    EXPECT_EQ(data.NextBuildIndex(0, 0), 3);
    EXPECT_EQ(data.NextBuildIndex(0, 5), 9);
    EXPECT_EQ(data.NextBuildIndex(5, 5), 50);

    EXPECT_EQ(MenuData::GetSceneAchievement(99), MenuData::NoTarget);
    EXPECT_EQ(MenuData::GetPlayerSceneAchievement(99), MenuData::NoBest);
    MenuData::SetSceneAchievement(99, 7);
    MenuData::SetPlayerSceneAchievement(99, 9);
    EXPECT_EQ(MenuData::GetSceneAchievement(99), 7);
    EXPECT_EQ(MenuData::GetPlayerSceneAchievement(99), 9);
    EXPECT_EQ(GameRecords::PlayerData()->IntegerDictionary.Get("99Player"), 9);

    // Without "PlayerData" targets and bests read as none, and writes are dropped.
    PersistentDataManager::Instance().Data().erase(GameRecords::PlayerDataId);
    MenuData::SetSceneAchievement(98, 5);
    EXPECT_EQ(MenuData::GetSceneAchievement(98), MenuData::NoTarget);
    EXPECT_EQ(MenuData::GetPlayerSceneAchievement(99), MenuData::NoBest);

    struct LimitCase {
        int chapter;
        std::int32_t target;
        std::int32_t limit;
    };
    for (const LimitCase& c : {LimitCase{0, 7, 14}, LimitCase{1, 7, 14}, LimitCase{2, 6, 12}, LimitCase{3, 7, 10},
                               LimitCase{4, 6, 9}, LimitCase{5, 5, 7}, LimitCase{4, 9, 13}, LimitCase{3, 1, 1},
                               LimitCase{0, 0, MenuData::NoBest}, LimitCase{3, 0, MenuData::NoBest},
                               LimitCase{2, MenuData::NoTarget, MenuData::NoBest},
                               LimitCase{4, MenuData::NoTarget, MenuData::NoBest}}) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter + 1) + ", target " + std::to_string(c.target));
        EXPECT_EQ(MenuData::StepLimit(c.chapter, c.target), c.limit);
    }
}

// The cloud achievements of finished levels and chapters, checked on the level page; "dashTest" once every
// level of the game is finished at or under its target.
TEST_F(MenuTest, FinishedLevelsAndChaptersUnlockTheirAchievements) {
    OpenMenu();
    MenuData& data = Data();
    ICloudService& cloud = CloudServices::Instance();
    const std::vector<std::string> ids = {"level1", "chapter1", "chapter2", "chapter6", "chapterAll", "dashTest"};
    struct Case {
        int current;
        std::vector<std::string> unlocked;
    };
    for (const Case& c : {Case{2, {}}, Case{3, {"level1"}}, Case{8, {"level1", "chapter1"}},
                          Case{16, {"level1", "chapter1", "chapter2"}},
                          Case{48, {"level1", "chapter1", "chapter2", "chapter6", "chapterAll"}}}) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(c.current));
        SetProgress("CurrentLevel", c.current);
        data.CheckLevelAchievements();
        data.CheckDashAchievement();
        for (const std::string& id : ids) {
            const bool expected = std::find(c.unlocked.begin(), c.unlocked.end(), id) != c.unlocked.end();
            EXPECT_EQ(cloud.IsUnlocked(id), expected) << id;
        }
    }
    // Every level at its target but one above it: no "dashTest"; that one at its target too: unlocked.
    for (int chapter = 0; chapter < 6; ++chapter) {
        for (int level = 0; level < 6; ++level) {
            const int key = data.NextBuildIndex(chapter, level);
            MenuData::SetSceneAchievement(key, 10);
            MenuData::SetPlayerSceneAchievement(key, 10);
        }
    }
    MenuData::SetPlayerSceneAchievement(data.NextBuildIndex(3, 2), 11);
    data.CheckDashAchievement();
    EXPECT_FALSE(cloud.IsUnlocked("dashTest"));
    MenuData::SetPlayerSceneAchievement(data.NextBuildIndex(3, 2), 9);
    data.CheckDashAchievement();
    EXPECT_TRUE(cloud.IsUnlocked("dashTest"));
}

// The chapter page writes every level's target once per run, and the shipped table gives the made levels theirs.
TEST_F(MenuTest, TheChapterPageWritesTheTargetsOncePerRun) {
    OpenMenu();
    Menu().ChangeMenu(MenuState::ChapterMenu);
    EXPECT_FALSE(ChapterMenuController::UpdateText);
    EXPECT_EQ(MenuData::GetSceneAchievement(3), 6);   // level 1-1
    EXPECT_EQ(MenuData::GetSceneAchievement(12), 7);  // level 2-2
    EXPECT_EQ(MenuData::GetSceneAchievement(13), MenuData::NoTarget);  // level 2-3, not made yet
    EXPECT_EQ(MenuData::GetSceneAchievement(0), 1);
    MenuData::SetSceneAchievement(3, 40);
    ChapterPage().OpenChapter(0);
    EXPECT_EQ(MenuData::GetSceneAchievement(3), 40);
}

TEST_F(MenuTest, TheChapterPageShowsEachLevelsState) {
    // Level 1-3 reached and not yet shown, 1-1 with a best at its target, 1-2 above it.
    Reached(4, 3);
    MenuData::SetPlayerSceneAchievement(3, 6);
    MenuData::SetPlayerSceneAchievement(4, 9);
    OpenMenu();
    Menu().ChangeMenu(MenuState::ChapterMenu);
    Frames(2);
    EXPECT_EQ(GetProgress("CompletedLevel"), 4) << "the unlock of 1-3 is shown once";
    const char* expected[] = {"Completed", "Completed", "Unlock", "Disabled", "Disabled", "Disabled"};
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE("level 1-" + std::to_string(level + 1));
        EXPECT_EQ(LevelButton(level).OrderIndex(), level);
        EXPECT_EQ(StateOf("UI/ChapterMenu/Background/Folder/Content/LevelButton_" + std::to_string(level + 1)),
                  expected[level]);
        EXPECT_EQ(LevelButton(level).IsInteractable(), level <= 2);
    }
    const Image* star1 = At<Image>("UI/ChapterMenu/Background/Folder/Content/LevelButton_1/Star");
    const Image* star2 = At<Image>("UI/ChapterMenu/Background/Folder/Content/LevelButton_2/Star");
    EXPECT_GT(star1->GetColor().a, 0.9f) << "best 6 at target 6";
    EXPECT_LT(star2->GetColor().a, 0.9f) << "best 9 over target 7";
    EXPECT_EQ(At<Text>("UI/ChapterMenu/Heading/Title")->GetText(), "Chapter 1");

    // Built again, the newly reached level now shows as reached, not unlocked again.
    ChapterPage().OpenChapter(0);
    Frames(2);
    EXPECT_EQ(StateOf("UI/ChapterMenu/Background/Folder/Content/LevelButton_3"), "Enabled");
}

// Levels of chapter 2 not made yet (placeholders in the build list) show "coming soon" and cannot be opened, even
// when reached; the made ones open.
TEST_F(MenuTest, LevelsNotMadeYetShowComingSoon) {
    Reached(20, 20, 2, 2);
    SetProgress("ChapterState", 1);
    OpenMenu();
    Menu().ChangeMenu(MenuState::ChapterMenu);
    Frames(2);
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE("level 2-" + std::to_string(level + 1));
        const std::string button = "UI/ChapterMenu/Background/Folder/Content/LevelButton_" + std::to_string(level + 1);
        const Text* soon = At<Text>(button + "/ComingSoon");
        ASSERT_NE(soon, nullptr);
        char scene[16];
        std::snprintf(scene, sizeof scene, "Level%03d", 7 + level);
        const bool made = !Scenes::IsPlaceholder(scene);
        EXPECT_EQ(soon->Owner().ActiveSelf(), !made);
        EXPECT_EQ(LevelButton(level).IsInteractable(), made);
    }
}

// Mend: each chapter is unlocked once. Building the page again (a return, a restored save) never raises the
// reached chapter past the chapters actually reached, so it never leaves the table.
TEST_F(MenuTest, BuildingTheChapterPageAgainUnlocksEachChapterOnce) {
    struct Case {
        const char* what;
        int current;
        int shownChapter;
        int expected;
    };
    for (const Case& c : {Case{"chapter 2 just reached", 8, 0, 1}, Case{"the last chapter reached from the first", 41, 0, 5},
                          Case{"a restored save, chapter 4 reached", 25, 1, 3}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        Reached(c.current, c.current, c.shownChapter, c.shownChapter);
        OpenMenu();
        Menu().ChangeMenu(MenuState::ChapterMenu);
        for (int visit = 0; visit < 4; ++visit) {
            ChapterPage().OpenChapter(c.shownChapter);
            EXPECT_EQ(GetProgress("CurrentChapter"), c.expected);
        }
        // The page goes on to the chapter just reached after 0.75 s.
        Seconds(1.0);
        EXPECT_EQ(GetProgress("ChapterState"), c.expected);
        EXPECT_EQ(GetProgress("CompletedChapter"), c.expected);
        EXPECT_EQ(At<Text>("UI/ChapterMenu/Heading/Title")->GetText(), "Chapter " + std::to_string(c.expected + 1));
        TearDown();
    }
}

// Mend: a missing progress record is created with its first values instead of failing on a missing key.
TEST_F(MenuTest, AMissingProgressRecordIsCreated) {
    OpenMenu();
    PersistentDataManager::Instance().Data().erase(GameRecords::PersistentGameDataId);
    LogCapture log;
    EXPECT_EQ(Data().CurrentLevel(), 1);
    EXPECT_EQ(Data().ChapterBoundary(), GameRecords::NoChapterBoundary);
    ASSERT_NE(GameRecords::PersistentGameData(), nullptr);
    const auto entries = log.GameEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    Data().SetLevelState(3);
    EXPECT_EQ(GetProgress("LevelState"), 3);
}

TEST_F(MenuTest, ASavedChoiceOutsideTheTableIsBroughtBack) {
    SetProgress("MenuState", static_cast<int>(MenuState::ChapterMenu));
    SetProgress("ChapterState", 9);
    SetProgress("LevelState", -4);
    LogCapture log;
    OpenMenu();
    EXPECT_EQ(GetProgress("ChapterState"), 0);
    EXPECT_EQ(GetProgress("LevelState"), 0);
    int warnings = 0;
    for (const LogEntry& entry : log.GameEntries()) warnings += entry.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 2);
}

// Back from level 1-1 (the menu reopens its page): the queue locks the page for 1 s, shows the complete mark
// (1.5 s), the new best (0.5 s twice) and the star (1.5 s) where earned, goes back to the chapter page (3 s) and
// unlocks. Each case records when each of these happened, frame by frame.
TEST_F(MenuTest, ReturningFromALevelPlaysThePageInOrder) {
    struct Case {
        const char* what;
        std::int32_t walked;  // DashTest
        std::int32_t previousBest;
        std::int32_t best;
        bool star;
    };
    const Case cases[] = {
        {"a first finish at the target", 6, MenuData::NoBest, 6, true},
        {"a first finish over the target", 9, MenuData::NoBest, 9, false},
        {"a better finish", 5, 8, 5, true},
        {"a worse finish", 10, 8, 8, false},
        {"a skipped level (no steps walked)", 0, MenuData::NoBest, MenuData::NoBest, false},
        {"no level finished", -1, MenuData::NoBest, MenuData::NoBest, false},
    };
    constexpr double Never = -1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Reached(3, 2);
        SetProgress("MenuState", static_cast<int>(MenuState::LevelMenu));
        SetProgress("LevelState", 0);
        SetProgress("ChapterBoundary", 3);
        SetProgress("DashTest", c.walked);
        MenuData::SetSceneAchievement(3, 6);
        if (c.previousBest != MenuData::NoBest) MenuData::SetPlayerSceneAchievement(3, c.previousBest);
        OpenMenu();
        const bool newBest = c.best != c.previousBest;
        EXPECT_EQ(MenuData::GetPlayerSceneAchievement(3), c.best);
        EXPECT_EQ(GetProgress("DashTest"), -1);
        EXPECT_EQ(LevelText("TargetValue"), "6");
        EXPECT_EQ(LevelText("LimitValue"), "12");
        const std::string before = c.previousBest == MenuData::NoBest ? "-" : std::to_string(c.previousBest);
        EXPECT_EQ(LevelText("BestValue"), before);

        MenuLevelButton& play = *FindFirstOfType<LevelMenuController>(true)->PlayButton();
        double complete = Never, best = Never, star = Never, back = Never, unlocked = Never;
        for (int frame = 1; frame <= 12 * 32; ++frame) {
            Frames(1);
            const double t = frame * FrameTime;
            const auto first = [t](double& at, bool now) {
                if (at == Never && now) at = t;
            };
            first(complete, StateOf(std::string(LevelPage) + "CompleteIcon") == "Enable");
            first(best, LevelText("BestValue") != before);
            first(star, StateOf(std::string(LevelPage) + "Star") == "GetStar");
            first(back, GetProgress("MenuState") == static_cast<int>(MenuState::ChapterMenu));
            first(unlocked, play.IsInteractable());
        }
        const double returnAt = 2.5 + (newBest ? 1.0 : 0.0) + (newBest && c.star ? 1.5 : 0.0);
        const double slack = 3 * FrameTime;
        EXPECT_NEAR(complete, 1.0, slack);
        if (newBest) {
            EXPECT_NEAR(best, 2.5, slack);
            EXPECT_EQ(LevelText("BestValue"), std::to_string(c.best));
        } else {
            EXPECT_EQ(best, Never);
        }
        if (newBest && c.star) {
            EXPECT_NEAR(star, 3.5, slack);
        } else {
            EXPECT_EQ(star, Never);
        }
        EXPECT_EQ(StateOf(std::string(LevelPage) + "Star"), c.star ? "Star" : "NoStar");
        EXPECT_NEAR(back, returnAt, slack);
        EXPECT_NEAR(unlocked, returnAt + 3.0, slack);
        EXPECT_FALSE(Menu().ReturnToChapterSelect());
        TearDown();
    }
}

// A level page opened from the chapter page: nothing to show, the page unlocks after 1 s; a new game's first
// level starts with the level itself, its opening cutscene not being made yet.
TEST_F(MenuTest, TheLevelPageOfANewGame) {
    OpenMenu();
    Menu().ChangeMenu(MenuState::ChapterMenu);
    Frames(1);
    LevelButton(0).OpenLevelSelect();
    EXPECT_EQ(GetProgress("ChapterBoundary"), 3);
    EXPECT_EQ(GetProgress("LevelState"), 0);
    EXPECT_EQ(GetProgress("MenuState"), static_cast<int>(MenuState::LevelMenu));
    LevelMenuController& page = *FindFirstOfType<LevelMenuController>(true);
    EXPECT_EQ(page.PlayButton()->LevelName(), "Level001");
    EXPECT_EQ(LevelText("BestValue"), "-");
    EXPECT_FLOAT_EQ(page.LimitNum(), 12.0f);
    Seconds(0.9);
    EXPECT_FALSE(page.PlayButton()->IsInteractable());
    Seconds(0.2);
    EXPECT_TRUE(page.PlayButton()->IsInteractable());
    Seconds(3.0);
    EXPECT_EQ(GetProgress("MenuState"), static_cast<int>(MenuState::LevelMenu)) << "nothing finished: the page stays";
}

TEST_F(MenuTest, StartingALevelSpendsOneStaminaPointOnce) {
    OpenMenu();
    Menu().ChangeMenu(MenuState::ChapterMenu);
    Frames(1);
    LevelButton(0).OpenLevelSelect();
    Seconds(1.2);
    MenuLevelButton& play = *FindFirstOfType<LevelMenuController>(true)->PlayButton();
    // In place of the stamina manager the page's display has made by now.
    CountingGate gate;
    LevelStartGate::Install(&gate);

    gate.points = 0;
    LogCapture log;
    play.GoToScene();
    EXPECT_EQ(gate.spent, 0);
    EXPECT_FALSE(play.PlayButtonPressed());
    ASSERT_FALSE(log.GameEntries().empty());
    EXPECT_EQ(log.GameEntries().back().text, "体力不足，打开广告场景");

    gate.points = 5;
    play.GoToScene();
    play.GoToScene();
    EXPECT_EQ(gate.spent, 1) << "one press per scene";
    for (int i = 0; i < 120 && Scenes::Active().Name != "Level001"; ++i) Frames(1);
    EXPECT_EQ(Scenes::Active().Name, "Level001");
}

}  // namespace
}  // namespace tako
