/*
 * Drives the advertisement services frame by frame and checks which listener calls arrive, in what
 * order and on which frame. One ServiceCallbacks::Drain counts as one frame, and the recording
 * listener stamps a call with the drains since it was made, so tests compare strings such as
 * "2:PlayStart(b1)". The callback queue and the installed service are shared by the whole process,
 * so the fixture clears them around every test that uses it. The AdConfig tests at the end use no
 * frames: they check the accepted identifier forms and where the application key is read from.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/Log.h"
#include "platform/services/AdConfig.h"
#include "platform/services/AdServices.h"
#include "platform/services/FakeAdService.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/ServiceCallbacks.h"

namespace tako {
namespace {

// Writes every listener call as "<frame>:<call>", the frame being the number of drains so far.
class RecordingListener final : public IRewardedVideoListener, public IInterstitialListener {
public:
    // In order of arrival, with both kinds of advertisement in one list; the "I" prefix marks the
    // interstitial calls.
    std::vector<std::string> calls;
    // Optional hook, run inside the callback itself, so a test can make new requests from there.
    std::function<void(const std::string&)> onCall;

    void OnRewardedVideoAdLoaded(const std::string& p) override { Add("Loaded(" + p + ")"); }
    // This failure keeps its message; the other failure calls record the code at most, so their
    // text cannot be compared.
    void OnRewardedVideoAdLoadFail(const std::string& p, const std::string& code, const std::string& message) override {
        Add("LoadFail(" + p + "," + code + "," + message + ")");
    }
    void OnRewardedVideoAdPlayStart(const std::string& p) override { Add("PlayStart(" + p + ")"); }
    void OnRewardedVideoAdPlayEnd(const std::string& p) override { Add("PlayEnd(" + p + ")"); }
    void OnRewardedVideoAdPlayFail(const std::string& p, const std::string& code, const std::string&) override {
        Add("PlayFail(" + p + "," + code + ")");
    }
    void OnRewardedVideoAdPlayClosed(const std::string& p, bool isReward) override {
        Add("Closed(" + p + "," + (isReward ? "true" : "false") + ")");
    }
    void OnRewardVideoAdPlayClicked(const std::string& p) override { Add("Clicked(" + p + ")"); }
    void OnReward(const std::string& p) override { Add("Reward(" + p + ")"); }

    void OnInterstitialAdLoad(const std::string& p) override { Add("ILoad(" + p + ")"); }
    void OnInterstitialAdLoadFail(const std::string& p, const std::string& code, const std::string&) override {
        Add("ILoadFail(" + p + "," + code + ")");
    }
    void OnInterstitialAdShow(const std::string& p) override { Add("IShow(" + p + ")"); }
    void OnInterstitialAdFailedToShow(const std::string& p) override { Add("IFailedToShow(" + p + ")"); }
    void OnInterstitialAdStartPlayingVideo(const std::string& p) override { Add("IStart(" + p + ")"); }
    void OnInterstitialAdEndPlayingVideo(const std::string& p) override { Add("IEnd(" + p + ")"); }
    void OnInterstitialAdFailedToPlayVideo(const std::string& p, const std::string& code, const std::string&) override {
        Add("IFailedToPlay(" + p + "," + code + ")");
    }
    void OnInterstitialAdClick(const std::string& p) override { Add("IClick(" + p + ")"); }
    void OnInterstitialAdClose(const std::string& p) override { Add("IClose(" + p + ")"); }

private:
    // The call is stored before the hook runs, so a hook that looks at calls already finds the
    // current one in it. With _base 40, a call made during the drain that brings the count to 42
    // is written as "2:...".
    void Add(const std::string& call) {
        calls.push_back(std::to_string(ServiceCallbacks::DrainCount() - _base) + ":" + call);
        if (onCall) onCall(call);
    }

public:
    // Taken when the listener is made, so frame numbers start from zero however many drains
    // earlier tests ran.
    std::int64_t _base = ServiceCallbacks::DrainCount();
};

class AdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A callback left in the queue would otherwise be delivered in this test's first frame and
        // upset its list.
        ServiceCallbacks::Clear();
        _listener = std::make_shared<RecordingListener>();
    }
    void TearDown() override {
        ServiceCallbacks::Clear();
        AdServices::Set(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ServiceCallbacks::Drain();
    }
    // Init comes first because requests made before it are refused. The same listener hears both
    // kinds, which lets a test check their order against each other.
    void Attach(IAdService& ads) {
        ads.Init("a1234567890123", "0123456789abcdef0123456789abcdef");
        ads.RewardedVideo().SetListener(_listener);
        ads.Interstitial().SetListener(_listener);
    }
    std::shared_ptr<RecordingListener> _listener;
};

// The load is answered in frame 1. The show asked after it then takes one step a frame, in frames
// 2 to 5. Frames(6) runs on to frame 7, so a stray call after the close would fail the comparison.
TEST_F(AdFixture, DesktopRewardedVideoReadyNextFrameThenPlaysOverSuccessiveFrames) {
    LocalAdService ads;
    Attach(ads);
    IRewardedVideoAd& video = ads.RewardedVideo();
    video.Load("b1", {{"UserId", "test_user_id"}});
    EXPECT_FALSE(video.IsReady("b1"));
    Frames(1);
    EXPECT_TRUE(video.IsReady("b1"));
    // Readiness belongs to the placement, not to the kind of advertisement.
    EXPECT_FALSE(video.IsReady("b2"));
    video.Show("b1");
    EXPECT_FALSE(video.IsReady("b1"));  // a shown advertisement is used up
    EXPECT_TRUE(ads.IsShowing(AdKind::RewardedVideo));
    Frames(6);
    EXPECT_EQ(_listener->calls, (std::vector<std::string>{"1:Loaded(b1)", "2:PlayStart(b1)", "3:PlayEnd(b1)",
                                                          "4:Reward(b1)", "5:Closed(b1,true)"}));
    EXPECT_FALSE(ads.IsShowing(AdKind::RewardedVideo));
}

// The same pace as the rewarded video, with a show step in front and no reward: load in frame 1,
// then frames 2 to 5, and one spare frame.
TEST_F(AdFixture, DesktopInterstitialSequence) {
    auto& ads = AdServices::Install<LocalAdService>();
    EXPECT_EQ(&AdServices::Instance(), &ads);
    Attach(ads);
    ads.Interstitial().Load("b2", {{"UseRewardedVideoAsInterstitial", "0"}});
    Frames(1);
    ads.Interstitial().Show("b2", {{"Scenario", "s1"}});
    Frames(5);
    EXPECT_EQ(_listener->calls, (std::vector<std::string>{"1:ILoad(b2)", "2:IShow(b2)", "3:IStart(b2)",
                                                          "4:IEnd(b2)", "5:IClose(b2)"}));
}

TEST_F(AdFixture, RefusedRequestsReportFailuresNextFrame) {
    LocalAdService ads;
    ads.RewardedVideo().SetListener(_listener);
    ads.Interstitial().SetListener(_listener);
    ads.RewardedVideo().Load("b1", {});  // before Init
    Frames(1);
    EXPECT_EQ(_listener->calls.back(), "1:LoadFail(b1,not_initialised,Init was not called)");
    EXPECT_FALSE(ads.RewardedVideo().IsReady("b1"));

    Attach(ads);
    ads.RewardedVideo().Show("b1");  // nothing loaded
    ads.Interstitial().Show("b2");
    // The count is still 1 because a refusal is not reported inside the Show call; both arrive
    // with the next drain.
    EXPECT_EQ(_listener->calls.size(), 1u);
    Frames(1);
    EXPECT_EQ(_listener->calls[1], "2:PlayFail(b1,not_ready)");
    EXPECT_EQ(_listener->calls[2], "2:IFailedToShow(b2)");

    // A second show while one is running is refused; the running one goes on.
    ads.RewardedVideo().Load("b1", {});
    Frames(1);
    // Loading again while the placement is ready must not spoil the show that follows.
    ads.RewardedVideo().Load("b1", {});
    Frames(1);
    ads.RewardedVideo().Show("b1");
    ads.RewardedVideo().Show("b1");
    Frames(5);
    // The two loads took frames 3 and 4, so the show starts in frame 5. The refusal of the second
    // Show arrives in that frame too, after the first one's PlayStart. Counting five back from the
    // end leaves open how the repeated load was reported.
    std::vector<std::string> tail(_listener->calls.end() - 5, _listener->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"5:PlayStart(b1)", "5:PlayFail(b1,busy)", "6:PlayEnd(b1)",
                                              "7:Reward(b1)", "8:Closed(b1,true)"}));
}

TEST_F(AdFixture, ListenerMayRequestFromInsideACallbackAndHearsBackLater) {
    LocalAdService ads;
    Attach(ads);
    // Like the game's front: after a close, ask for the next video when none is ready.
    _listener->onCall = [&](const std::string& call) {
        // The shown video is used up by now, so IsReady is false and the load goes out during
        // frame 5; its answer comes in frame 6, not in the same drain.
        if (call.rfind("Closed", 0) == 0 && !ads.RewardedVideo().IsReady("b1")) ads.RewardedVideo().Load("b1", {});
        // The size test limits this to the first load. Without it the reload in frame 6 would
        // start another show, and frame 7 would add a PlayStart.
        if (call.rfind("Loaded", 0) == 0 && _listener->calls.size() == 1) ads.RewardedVideo().Show("b1");
    };
    ads.RewardedVideo().Load("b1", {});
    Frames(7);
    EXPECT_EQ(_listener->calls, (std::vector<std::string>{"1:Loaded(b1)", "2:PlayStart(b1)", "3:PlayEnd(b1)",
                                                          "4:Reward(b1)", "5:Closed(b1,true)", "6:Loaded(b1)"}));
}

// A house panel that the test finishes by hand, from another thread.
class PanelPresenter final : public IAdPresenter {
public:
    // Keeps the answer function and returns without calling it, so the show stays open until
    // Finish. A later Present replaces the function.
    void Present(AdKind kind, const std::string& placementId, std::function<void(bool)> finished) override {
        shown.push_back(std::string(AdKindName(kind)) + ":" + placementId);
        _finished = std::move(finished);
    }
    // Needs a Present first, since calling an empty function would throw inside the thread. The
    // join makes sure both answers have been given before the test drains again.
    void Finish(bool completed) {
        std::thread([f = _finished, completed] { f(completed); f(!completed); }).join();  // second answer ignored
    }
    std::vector<std::string> shown;

private:
    std::function<void(bool)> _finished;
};

// The first show starts in frame 2 and the panel holds it through frame 12. An answer takes effect
// two frames after the last one drained: skipped after 12, closed in 14; completed after 19, play
// end in 21. A skipped video goes straight to Closed, with neither PlayEnd nor Reward.
TEST_F(AdFixture, PresenterPanelDecidesBetweenRewardAndSkip) {
    LocalAdService ads;
    Attach(ads);
    auto panel = std::make_shared<PanelPresenter>();
    ads.SetPresenter(panel);
    ads.RewardedVideo().Load("b1", {});
    Frames(1);
    ads.RewardedVideo().Show("b1");
    Frames(1);
    EXPECT_EQ(panel->shown, std::vector<std::string>{"RewardedVideo:b1"});
    EXPECT_EQ(_listener->calls.back(), "2:PlayStart(b1)");
    Frames(10);  // the panel is up: nothing more happens
    EXPECT_EQ(_listener->calls.size(), 2u);
    EXPECT_TRUE(ads.IsShowing(AdKind::RewardedVideo));
    panel->Finish(false);  // skipped
    Frames(5);
    EXPECT_EQ(_listener->calls.back(), "14:Closed(b1,false)");
    EXPECT_EQ(_listener->calls.size(), 3u);  // no reward
    EXPECT_FALSE(ads.IsShowing(AdKind::RewardedVideo));

    ads.RewardedVideo().Load("b1", {});
    Frames(1);
    ads.RewardedVideo().Show("b1");
    Frames(1);
    panel->Finish(true);
    Frames(5);
    std::vector<std::string> tail(_listener->calls.end() - 4, _listener->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"19:PlayStart(b1)", "21:PlayEnd(b1)", "22:Reward(b1)",
                                              "23:Closed(b1,true)"}));
}

TEST_F(AdFixture, FakeScriptsLoadFailuresAndFailingShows) {
    auto& fake = AdServices::Install<FakeAdService>();
    Attach(fake);
    fake.SetLoadOutcome(AdKind::RewardedVideo, AdEvent::LoadFailed("1001", "no fill"));
    fake.RewardedVideo().Load("b1", {});
    Frames(1);
    EXPECT_EQ(_listener->calls.back(), "1:LoadFail(b1,1001,no fill)");
    EXPECT_FALSE(fake.RewardedVideo().IsReady("b1"));

    // A show that fails midway ends there: the rest of the sequence is dropped.
    fake.SetReady(AdKind::RewardedVideo, "b1", true);
    // The show is asked after frame 1 with a delay of 2, so PlayStart comes in frame 3. The delay
    // applies to the first step alone: the failure follows in frame 4.
    fake.SetShowSequence(AdKind::RewardedVideo, {AdEvent::PlayStarted(), AdEvent::PlayFailed("2002", "decoder"),
                                                 AdEvent::Rewarded(), AdEvent::Closed(true)});
    fake.SetDelayFrames(2);
    fake.RewardedVideo().Show("b1");
    Frames(1);
    EXPECT_EQ(_listener->calls.size(), 1u);
    Frames(5);
    EXPECT_EQ(_listener->calls, (std::vector<std::string>{"1:LoadFail(b1,1001,no fill)", "3:PlayStart(b1)",
                                                          "4:PlayFail(b1,2002)"}));
    EXPECT_FALSE(fake.IsShowing(AdKind::RewardedVideo));

    fake.SetDelayFrames(1);
    fake.SetShowSequence(AdKind::Interstitial, {AdEvent::FailedToShow()});
    fake.SetReady(AdKind::Interstitial, "b2", true);
    fake.Interstitial().Show("b2");
    // Inject delivers an event outside any sequence. It was queued after the show's failure, so it
    // is heard second in the same frame.
    fake.Inject(AdKind::Interstitial, "b2", AdEvent::Clicked());
    Frames(1);
    EXPECT_EQ(_listener->calls.back(), "8:IClick(b2)");
    EXPECT_EQ(_listener->calls[_listener->calls.size() - 2], "8:IFailedToShow(b2)");
    EXPECT_FALSE(fake.IsShowing(AdKind::Interstitial));

    // The record of Init names the application id and leaves the key out. Queries are recorded as
    // well, hence the one IsReady from the check above.
    EXPECT_EQ(fake.CallCount("Init(a1234567890123)"), 1);
    EXPECT_EQ(fake.CallCount("RewardedVideo.Load(b1,{})"), 1);
    EXPECT_EQ(fake.CallCount("RewardedVideo.Show(b1)"), 1);
    EXPECT_EQ(fake.CallCount("RewardedVideo.IsReady(b1)"), 1);
}

TEST_F(AdFixture, ApplicationKeyNeverReachesLogOrRecords) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    LogCapture capture;
    FakeAdService fake;
    // Debug output is turned on so that there are log lines to search; the Info count below keeps
    // the test from passing on an empty log.
    fake.SetDebug(true);
    fake.Init("a1234567890123", key);
    fake.RewardedVideo().SetListener(_listener);
    fake.RewardedVideo().Load("b1", {{"UserId", "test_user_id"}});
    Frames(1);
    fake.RewardedVideo().Show("b1", {{"Scenario", "s"}});
    Frames(5);
    EXPECT_GT(capture.Count(LogLevel::Info), 0);
    for (const LogEntry& entry : capture.Entries()) EXPECT_EQ(entry.text.find(key), std::string::npos) << entry.text;
    for (const std::string& call : fake.Calls()) EXPECT_EQ(call.find(key), std::string::npos) << call;
    // Shows that the key did arrive, although no record or log line holds it.
    EXPECT_TRUE(fake.HasAppKey());
}

TEST_F(AdFixture, IdsAndPlacementsNeverReachTheLog) {
    const std::string appId = "a9876543210987";
    const std::string placement = "b0123456789abc";
    LogCapture capture;
    FakeAdService fake;
    fake.SetDebug(true);
    fake.Init(appId, "0123456789abcdef0123456789abcdef");
    fake.RewardedVideo().SetListener(_listener);
    fake.RewardedVideo().Load(placement, {});
    Frames(1);
    fake.RewardedVideo().Show(placement);
    // Brings the refusal's log output into the search too.
    fake.RewardedVideo().Show(placement);  // refused while showing
    Frames(5);
    EXPECT_GT(capture.Count(LogLevel::Info), 0);
    // Only the log is searched here, because the fake's call records do contain ids and
    // placements.
    for (const LogEntry& entry : capture.Entries()) {
        EXPECT_EQ(entry.text.find(appId), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find(placement), std::string::npos) << entry.text;
    }
}

TEST(AdConfigTest, ValidatesIdentifiers) {
    struct Case {
        const char* text;
        bool appId, key, placement;
    };
    // The accepted rows are "a" with 13 decimal digits, "b" with 13 hex digits in either case, and
    // 32 lower-case hex digits. The others miss by one character, by length or by case.
    const Case cases[] = {
        {"a1234567890123", true, false, false},
        {"a123456789012", false, false, false},
        {"a12345678901234", false, false, false},
        {"a12345678901x3", false, false, false},
        {"b0123456789abc", false, false, true},
        {"b0123456789ABC", false, false, true},
        {"b0123456789abg", false, false, false},
        {"0123456789abcdef0123456789abcdef", false, true, false},
        {"0123456789ABCDEF0123456789abcdef", false, false, false},
        {"0123456789abcdef0123456789abcde", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        // Every text goes through all three checks, so a form accepted as the wrong kind is caught
        // as well.
        EXPECT_EQ(AdConfig::IsValidAppId(c.text), c.appId) << c.text;
        EXPECT_EQ(AdConfig::IsValidAppKey(c.text), c.key) << c.text;
        EXPECT_EQ(AdConfig::IsValidPlacementId(c.text), c.placement) << c.text;
    }
}

TEST(AdConfigTest, KeyComesFromEnvironmentOrKeyFileAndIsNeverShown) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tako-adkey-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. Its line break must not become part of the key.
    std::ofstream(dir / "key") << "fedcba9876543210fedcba9876543210\n";

    // A variable inherited from the shell would win over the file and hide it.
    unsetenv("TAKO_AD_APP_KEY");
    setenv("TAKO_AD_APP_KEY_FILE", (dir / "key").c_str(), 1);
    EXPECT_EQ(AdConfig::FromBuild().appKey, "fedcba9876543210fedcba9876543210");

    setenv("TAKO_AD_APP_KEY", "  0123456789abcdef0123456789abcdef ", 1);  // the variable wins over the file
    EXPECT_EQ(AdConfig::FromBuild().appKey, "0123456789abcdef0123456789abcdef");

    // A malformed key is still handed on as given; the one warning must not quote it.
    setenv("TAKO_AD_APP_KEY", "Secret-Not-Hex", 1);
    LogCapture capture;
    EXPECT_EQ(AdConfig::FromBuild().appKey, "Secret-Not-Hex");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    for (const LogEntry& entry : capture.Entries()) EXPECT_EQ(entry.text.find("Secret-Not-Hex"), std::string::npos);

    // The environment belongs to the whole process, so both variables are removed again for later
    // tests, and the last check sees neither source.
    unsetenv("TAKO_AD_APP_KEY");
    unsetenv("TAKO_AD_APP_KEY_FILE");
    EXPECT_EQ(AdConfig::FromBuild().appKey, "");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tako
