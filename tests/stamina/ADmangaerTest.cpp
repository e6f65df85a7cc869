// The advertising front on the scriptable service: an action runs once on the reward (or the interstitial's end),
// never for a closed, failed or never-ready video; a request while one shows is refused; one front per run.
#include <string>
#include <vector>

#include "StaminaFixture.h"
#include "stamina/ADUI.h"
#include "stamina/ADmangaer.h"
#include "stamina/RestrictionsMangar.h"

namespace tako::staminatest {
namespace {

using EventType = ADmangaer::EventType;

// Fixture for the ad front tests. BootFront brings up a scene holding one front, Ask sends it a
// rewarded request, and Drain then delivers the scripted service events that decide whether the
// action runs.
class ADmangaerTest : public StaminaFixture {
protected:
    // Outcomes for the start-up loads must be set before this call. The call record is cleared
    // last, so a test's counts start at zero with its own requests.
    void BootFront() {
        Boot([] { SceneObject::Create("ADmangaer").AddComponent<ADmangaer>(); });
        Frames(1);  // start-up loads
        Drain(3);
        ads->ClearCalls();
    }
    // Pumps the service callback queue directly and does not call Frames, so tests can advance ad
    // events and engine frames separately.
    static void Drain(int frames) {
        for (int i = 0; i < frames; ++i) ServiceCallbacks::Drain();
    }
    static ADmangaer& Front() { return ADmangaer::Getinstance(); }
    // Asks for a rewarded video; the action counts into `runs`.
    static void Ask(EventType type, int& runs) { Front().ShowVideo(type, "", [&runs] { ++runs; }); }
};

TEST_F(ADmangaerTest, StartUpInitialisesTheServiceAndLoadsBothKinds) {
    // Boots by hand because BootFront would clear the call record that this test reads.
    Boot([] { SceneObject::Create("ADmangaer").AddComponent<ADmangaer>(); });
    Frames(1);
    const std::vector<std::string>& calls = ads->Calls();
    ASSERT_FALSE(calls.empty());
    // Initialisation has to be the first recorded call, ahead of both loads.
    EXPECT_EQ(calls.front(), "Init()");
    // A release build sends no test extras with the rewarded load.
    EXPECT_EQ(ads->CallCount("RewardedVideo.Load(,{})"), 1);
    EXPECT_EQ(ads->CallCount("Interstitial.Load(,{UseRewardedVideoAsInterstitial=0})"), 1);
}

// One scripted show: the events the service reports, in order, and how often the request's action
// must have run afterwards. The rewarded and interstitial tests share it.
struct ShowCase {
    const char* name;
    std::vector<AdEvent> show;
    int expectedRuns;
};

TEST_F(ADmangaerTest, TheRewardActionRunsOnceOnTheRewardAndNeverOtherwise) {
    const ShowCase cases[] = {
        {"completed", AdServiceBase::CompletedShow(AdKind::RewardedVideo), 1},
        {"closed without reward", {AdEvent::PlayStarted(), AdEvent::Closed(false)}, 0},
        {"play failed", {AdEvent::PlayStarted(), AdEvent::PlayFailed("500", "decoder")}, 0},
        {"reward reported twice", {AdEvent::Rewarded(), AdEvent::Rewarded(), AdEvent::Closed(true)}, 1},
    };
    // Each case runs for both request types, so the four cases make eight fresh boots.
    for (const EventType type : {EventType::ShowRewardNoscence, EventType::ShowReward}) {
        for (const ShowCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (type == EventType::ShowReward ? " (with scenario)" : ""));
            // The engine is reset and the scene name released before booting again, so a pass does
            // not start with the previous pass's front.
            Engine::Instance().Reset();
            Scenes::Unregister(SceneName);
            BootFront();
            ads->SetShowSequence(AdKind::RewardedVideo, c.show);
            int runs = 0;
            // The action holds a reference to `runs`, so the counter must stay in scope for every
            // later drain, including those of the second request.
            Ask(type, runs);
            Drain(8);
            EXPECT_EQ(runs, c.expectedRuns);
            // This bites where a reward came: the action must then be gone from the front. For the
            // cases without a reward, the second request below shows that the old action stays
            // unused.
            EXPECT_FALSE(Front().HasPendingReward() && c.expectedRuns == 1);
            // Whatever the end, the next request is allowed and shows.
            EXPECT_TRUE(Front().IsRewardAD);
            EXPECT_TRUE(Front().isADNoScence);
            ads->ClearCalls();
            ads->SetShowSequence(AdKind::RewardedVideo, AdServiceBase::CompletedShow(AdKind::RewardedVideo));
            // A separate counter tells the two actions apart. After "closed without reward",
            // `again` must reach 1 while `runs` stays 0.
            int again = 0;
            Ask(type, again);
            Drain(8);
            EXPECT_EQ(again, 1);
            EXPECT_EQ(runs, c.expectedRuns) << "an earlier action ran with a later reward";
        }
    }
}

TEST_F(ADmangaerTest, ASecondRequestWhileAVideoShowsIsIgnored) {
    for (const EventType type : {EventType::ShowRewardNoscence, EventType::ShowReward}) {
        SCOPED_TRACE(static_cast<int>(type));
        Engine::Instance().Reset();
        Scenes::Unregister(SceneName);
        BootFront();
        int first = 0;
        int second = 0;
        Ask(type, first);
        // One drain leaves the first show unfinished, so the next request arrives while the video
        // is up. After a finished show the second request would be allowed and would count too.
        Drain(1);
        Ask(type, second);
        Drain(8);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
        int shows = 0;
        // Searching backwards from position 0 can match nowhere but at the start, so this is a
        // prefix test. It counts shows whatever arguments they carry.
        for (const std::string& call : ads->Calls()) shows += call.rfind("RewardedVideo.Show(", 0) == 0 ? 1 : 0;
        EXPECT_EQ(shows, 1);
    }
}

TEST_F(ADmangaerTest, ANeverReadyVideoAsksForALoadShowsNothingAndDropsTheAction) {
    // Set before booting so that the start-up load fails too; otherwise a video would be ready
    // when the request comes.
    ads->SetLoadOutcome(AdKind::RewardedVideo, AdEvent::LoadFailed("204", "no fill"));
    BootFront();
    int runs = 0;
    Ask(EventType::ShowRewardNoscence, runs);
    // BootFront cleared the record, so this single load is the one made by the request itself,
    // before any callback is drained.
    EXPECT_EQ(ads->CallCount("RewardedVideo.Load(,{})"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "--------无加载激励视频，需重新加载----------"));
    Drain(4);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "onRewardedVideoAdLoadFail------:code204--message:no fill"));
    // The video loads later: the dropped request is not shown on its own.
    ads->SetLoadOutcome(AdKind::RewardedVideo, AdEvent::Loaded());
    // Loads directly, without a request, so a show after this could come only from the dropped
    // one.
    Front().LoadRewaredVideo();
    Drain(8);
    EXPECT_EQ(runs, 0);
    for (const std::string& call : ads->Calls()) EXPECT_EQ(call.rfind("RewardedVideo.Show(", 0), std::string::npos);
    // The player asks again: now it shows and rewards.
    Ask(EventType::ShowRewardNoscence, runs);
    Drain(8);
    // Both requests count into the same variable. A result of 2 would mean the dropped action had
    // run along with the second reward.
    EXPECT_EQ(runs, 1);
}

TEST_F(ADmangaerTest, AScenarioRequestWithoutAVideoIsAllowedAgainAfterASecond) {
    ads->SetLoadOutcome(AdKind::RewardedVideo, AdEvent::LoadFailed("204", "no fill"));
    BootFront();
    int runs = 0;
    Ask(EventType::ShowReward, runs);
    // A scenario request takes the flag down even though nothing is shown, so something other than
    // a show's end has to raise it again.
    EXPECT_FALSE(Front().IsRewardAD);
    Frames(1);  // half a second
    EXPECT_FALSE(Front().IsRewardAD);
    // Three frames of half a second make 1.5 seconds, past the one-second wait; after the first
    // frame only 0.5 had gone.
    Frames(2);
    EXPECT_TRUE(Front().IsRewardAD);
    EXPECT_EQ(runs, 0);
}

// Unlike a reward, this action is owed after a failure as well, so all three cases expect one run.
TEST_F(ADmangaerTest, TheInterstitialActionRunsWhenItClosesOrFails) {
    const ShowCase cases[] = {
        {"closed", AdServiceBase::CompletedShow(AdKind::Interstitial), 1},
        {"failed to show", {AdEvent::FailedToShow()}, 1},
        {"failed to play", {AdEvent::Shown(), AdEvent::PlayFailed("3", "stalled")}, 1},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Instance().Reset();
        Scenes::Unregister(SceneName);
        BootFront();
        ads->SetShowSequence(AdKind::Interstitial, c.show);
        int runs = 0;
        Front().ShowVideo(EventType::ShowInterstitialNoscence, "", [&runs] { ++runs; });
        Drain(8);
        EXPECT_EQ(runs, c.expectedRuns);
        EXPECT_FALSE(Front().HasPendingInterstitial());
    }
    // None ready: a load, and the chapter's way back to the menu is not held up by it.
    ads->SetReady(AdKind::Interstitial, "", false);
    // The front from the last loop pass is still in use here. Its interstitial was marked not
    // ready, and a failing load keeps it that way.
    ads->SetLoadOutcome(AdKind::Interstitial, AdEvent::LoadFailed("204", "no fill"));
    ads->ClearCalls();
    // A request may carry no action, so the front has to cope with a null one.
    Front().ShowVideo(EventType::ShowInterstitialNoscence, "", nullptr);
    EXPECT_EQ(ads->CallCount("Interstitial.Load(,{UseRewardedVideoAsInterstitial=0})"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "--------无加载插屏视频，需重新加载----------"));
}

TEST_F(ADmangaerTest, ASecondFrontAfterASceneReloadRemovesItselfAndKeepsThePendingReward) {
    Scenes::Register("Again", [] { SceneObject::Create("ADmangaer").AddComponent<ADmangaer>(); });
    BootFront();
    ADmangaer& first = Front();
    // The delay keeps the reward outstanding while the scene changes; without it the video could
    // end before the second front appears.
    ads->SetDelayFrames(6);
    int runs = 0;
    Ask(EventType::ShowRewardNoscence, runs);
    Scenes::Load("Again");
    Frames(8);
    ASSERT_EQ(Scenes::Active().Name, "Again");
    Drain(40);
    // A count of one does not say which front survived, so the address is compared as well.
    EXPECT_EQ(FindAllOfType<ADmangaer>().size(), 1u);
    EXPECT_EQ(&Front(), &first);
    EXPECT_EQ(runs, 1);
    Scenes::Unregister("Again");
}

TEST_F(ADmangaerTest, TheMenuPanelSpendsAPointOrOffersAVideoWhoseRewardAddsOne) {
    Boot([] {
        SceneObject::Create("RestrictionsMangar").AddComponent<RestrictionsMangar>();
        SceneObject::Create("ADmangaer").AddComponent<ADmangaer>();
        SceneObject::Create("ADUI").AddComponent<ADUI>();
    });
    Frames(1);
    Drain(3);
    ADUI& panel = *FindFirstOfType<ADUI>(true);
    panel.Hide();
    RestrictionsMangar& stamina = RestrictionsMangar::Getinstance();
    // Stamina starts full at 5, so five spends succeed and leave 0 with the panel still hidden.
    // The sixth is refused, opens the panel and takes nothing.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(panel.SpendOrOffer());
    EXPECT_EQ(stamina.CurrentValue(), 0);
    EXPECT_FALSE(panel.Owner().ActiveSelf());
    EXPECT_FALSE(panel.SpendOrOffer());
    EXPECT_TRUE(panel.Owner().ActiveSelf());
    EXPECT_EQ(stamina.CurrentValue(), 0);

    panel.ShowAD();
    panel.ShowAD();  // a double click
    Drain(8);
    // The second click falls while the first video shows and is refused, so one reward takes the
    // value from 0 to 1, not 2.
    EXPECT_EQ(stamina.CurrentValue(), 1);
    EXPECT_FALSE(panel.Owner().ActiveSelf());
}

}  // namespace
}  // namespace tako::staminatest
