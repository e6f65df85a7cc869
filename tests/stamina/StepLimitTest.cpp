// The step limit in a level: the menu's limit of the stored target in the chosen chapter, none without a target;
// the panel opens on the first step over it, switches the input off, and its buttons restart through a rewarded
// video or go back to the levels.
#include <optional>

#include "LevelFixture.h"
#include "StaminaFixture.h"
#include "support/FreshGame.h"
#include "level/GameLevelManager.h"
#include "level/LevelTypes.h"
#include "player/PlayerInput.h"
#include "player/PlayerTypes.h"
#include "player/Tako.h"
#include "platform/ui/Button.h"
#include "save/PersistentDataManager.h"
#include "stamina/Morethancontrol.h"
#include "stamina/MorethanLimit.h"
#include "stamina/RestrictionsMangar.h"

namespace tako::staminatest {
namespace {

using Ostrel::SceneManagement::PersistentDataManager;

// The small test level after a fresh game's start scene, with the level's target (or none) stored under its
// ChapterBoundary and the chosen chapter; the scriptable advertising service and preferences of its own.
class StepLimitTest : public levelc::test::LevelWorld {
protected:
    void SetUp() override {
        InstallPlatformModules();  // the frame hands service callbacks over
        LevelWorld::SetUp();
        Log::SetConsoleEnabled(false);
        PlatformConfig config;
        config.PersistentDir = (_temp / "data").string();
        PlatformConfig::Set(config);
        Prefs::Reload();
        ServiceCallbacks::Clear();
        ads = &AdServices::Install<FakeAdService>();
        Tako::SetNodesWalked(0);
        testing::RegisterFreshGameScene("FreshStart");
    }
    void TearDown() override {
        Tako::SetNodesWalked(0);
        LevelWorld::TearDown();
        Scenes::Unregister("FreshStart");
        ServiceCallbacks::Clear();
        AdServices::Set(nullptr);
        Prefs::Reload();
        PlatformConfig::Set({});
        Log::SetConsoleEnabled(true);
    }

    void BootLevel(std::optional<int> target, int chapter) {
        Engine::Instance().Reset();
        Tako::SetNodesWalked(0);
        const std::string level = Install(levelc::test::Compile(levelc::test::SmallLevel()));
        ASSERT_TRUE(Boot("FreshStart", 1));
        auto& records = PersistentDataManager::Instance().Data();
        records.at("PersistentGameData")->IntegerDictionary.Set("ChapterBoundary", 3);
        records.at("PersistentGameData")->IntegerDictionary.Set("ChapterState", chapter);
        if (target) records.at("PlayerData")->IntegerDictionary.Set("3", *target);
        Scenes::Load(level);
        for (int i = 0; i < 600 && Scenes::Active().Name != level; ++i) Frames(1);
        Frames(30);
        ASSERT_EQ(Scenes::Active().Name, level);
        ASSERT_NE(FindFirstOfType<Morethancontrol>(), nullptr);
        ASSERT_NE(FindFirstOfType<MorethanLimit>(true), nullptr);
        Tako::SetNodesWalked(0);
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Instance().Frame(1.0 / 60.0);
    }
    static SceneObject& Panel() { return FindFirstOfType<MorethanLimit>(true)->Owner(); }
    static PlayerInput& Input() { return *FindFirstOfType<GameLevelManager>()->PlayerInput(); }

    FakeAdService* ads = nullptr;
    LogCapture log;

private:
    testing::TempDir _temp{"tako-step-limit"};
};

TEST_F(StepLimitTest, ThePanelOpensOnTheFirstStepOverTheLimitAndStopsPlay) {
    for (const auto& [chapter, limit] : {std::pair{1, 14}, std::pair{4, 10}}) {
        SCOPED_TRACE(chapter);
        BootLevel(7, chapter);
        EXPECT_EQ(FindFirstOfType<Morethancontrol>()->limitNum, limit);
        EXPECT_FALSE(Panel().ActiveSelf());
        Tako::SetNodesWalked(limit);
        Frames(2);
        EXPECT_FALSE(Panel().ActiveSelf()) << "at the limit play goes on";
        EXPECT_TRUE(Input().IsEnabled());
        Tako::SetNodesWalked(limit + 1);
        Frames(1);
        EXPECT_TRUE(Panel().ActiveSelf());
        EXPECT_FALSE(Input().IsEnabled());
        // The panel's own first set-up does not hide it again.
        Frames(2);
        EXPECT_TRUE(Panel().ActiveSelf());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "打开限制步数" + std::to_string(limit + 1)));
    }
}

TEST_F(StepLimitTest, ALevelWithoutAStoredTargetHasNoLimit) {
    BootLevel(std::nullopt, 0);
    EXPECT_FALSE(FindFirstOfType<Morethancontrol>()->HasLimit());
    Tako::SetNodesWalked(500);
    Frames(2);
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_TRUE(Input().IsEnabled());
}

TEST_F(StepLimitTest, RestartAsksForARewardedVideoAndTakesNoStamina) {
    BootLevel(3, 0);
    Tako::SetNodesWalked(7);
    Frames(1);
    ASSERT_TRUE(Panel().ActiveSelf());
    Frames(3);  // the advertising front loads its video
    const int points = RestrictionsMangar::Getinstance().CurrentValue();
    ads->ClearCalls();
    Panel().GetComponent<MorethanLimit>()->Restart.Get()->Click();
    EXPECT_EQ(ads->CallCount("RewardedVideo.Show()"), 1);
    Frames(8);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Developer onReward------"));
    EXPECT_EQ(RestrictionsMangar::Getinstance().CurrentValue(), points);
    // The reward restarts the level: a new visit, the panel hidden, play open.
    for (int i = 0; i < 600 && FindFirstOfType<Morethancontrol>() == nullptr; ++i) Frames(1);
    Frames(120);
    ASSERT_NE(FindFirstOfType<MorethanLimit>(true), nullptr);
    EXPECT_FALSE(Panel().ActiveSelf());
}

}  // namespace
}  // namespace tako::staminatest
