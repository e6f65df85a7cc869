/*
 * Loads rewarded videos and interstitials through the advertising service, shows them and ties
 * each caller's action to the outcome. ShowVideo stores the action and starts the show; the
 * listeners' outcomes arrive in GrantReward, EndRewardedShow and EndInterstitial, which run or
 * drop it and load the next one if none is ready. IsRewardAD and isADNoScence gate the two kinds
 * of rewarded request and open again when a show ends or a one second retry wait is over.
 */
#include "stamina/ADmangaer.h"

#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/services/AdConfig.h"
#include "platform/services/AdServices.h"
#include "platform/services/LocalAdService.h"
#include "stamina/ADListeners.h"
#include "stamina/HouseAdPresenter.h"

namespace tako {

namespace {

const AdConfig& Config() {
    // Built on first use and kept for the run, so the references handed out by the placement id
    // getters stay valid.
    static const AdConfig config = AdConfig::FromBuild();
    return config;
}

// What rewarded-video loads send: the test extras of a test build, nothing in a release build.
AdExtras RewardedLoadExtras() {
    AdExtras extras;
    if (!Config().testUserId.empty()) extras["UserId"] = Config().testUserId;
    if (!Config().testUserExtraData.empty()) extras["UserExtraData"] = Config().testUserExtraData;
    return extras;
}

}  // namespace

Ref<ADmangaer> ADmangaer::instance;

const std::string& ADmangaer::mPlacementId_rewardvideo_all() { return Config().rewardedPlacementId; }
const std::string& ADmangaer::mPlacementId_interstitial_all() { return Config().interstitialPlacementId; }

ADmangaer& ADmangaer::Getinstance() {
    if (ADmangaer* known = instance.Get()) return *known;
    SceneObject& holder = SceneObject::Create("ADmangaer");
    return holder.AddComponent<ADmangaer>();
}

ADmangaer* ADmangaer::Existing() { return instance.Get(); }

void ADmangaer::Created() {
    ADmangaer* known = instance.Get();
    if (known != nullptr && known != this) {
        // The running manager holds the listeners and any pending action; this copy came with a reloaded scene.
        Destroy(Owner());
        return;
    }
    instance = this;
    KeepAcrossLoads(Owner());
}

void ADmangaer::Start() { Initialise(); }

void ADmangaer::Destroyed() {
    // A rejected duplicate is destroyed too and must not clear the reference to the running
    // manager.
    if (instance.Get() == this) instance = nullptr;
}

IAdService& ADmangaer::Service() const { return AdServices::Instance(); }

void ADmangaer::Initialise() {
    // Both Start and ShowVideo call this; the first call does the work, whichever comes first.
    if (_initialised) return;
    _initialised = true;
    IAdService& service = Service();
    // On the desktop no ad network runs: the local service shows our own card instead.
    if (auto* local = dynamic_cast<LocalAdService*>(&service)) local->SetPresenter(std::make_shared<HouseAdPresenter>());
    service.Init(Config().appId, Config().appKey);
    service.SetDebug(true);
    LoadRewaredVideo();
    loadInterstitialAd();
}

void ADmangaer::LoadRewaredVideo() {
    // The listener is made once and registered before the first load, so that load already has
    // somewhere to report. Later calls only load again.
    if (!callbackListener) {
        callbackListener = std::make_shared<ADRewardedVideoListener>(*this);
        Service().RewardedVideo().SetListener(callbackListener);
        Log::Info("Developer init video....");
    }
    Service().RewardedVideo().Load(mPlacementId_rewardvideo_all(), RewardedLoadExtras());
}

void ADmangaer::loadInterstitialAd() {
    if (!callback) {
        callback = std::make_shared<ADInterstitialListener>(*this);
        Service().Interstitial().SetListener(callback);
    }
    Service().Interstitial().Load(mPlacementId_interstitial_all(), {{"UseRewardedVideoAsInterstitial", "0"}});
}

bool ADmangaer::GetIsLoadRewardvideo() const { return Service().RewardedVideo().IsReady(mPlacementId_rewardvideo_all()); }

bool ADmangaer::GetIsloadInterstitialAd() const {
    return Service().Interstitial().IsReady(mPlacementId_interstitial_all());
}

void ADmangaer::ShowRewardAD(const std::string& showingScenarioID) {
    Service().RewardedVideo().Show(mPlacementId_rewardvideo_all(), {{"Scenario", showingScenarioID}});
}

void ADmangaer::ShowRewardAD() {
    Log::Info("Developer show video....");
    Service().RewardedVideo().Show(mPlacementId_rewardvideo_all());
}

void ADmangaer::showInterstitialAd(const std::string& showingScenarioID) {
    Service().Interstitial().Show(mPlacementId_interstitial_all(), {{"Scenario", showingScenarioID}});
}

void ADmangaer::showInterstitialAd() { Service().Interstitial().Show(mPlacementId_interstitial_all()); }

void ADmangaer::ShowVideo(EventType type, const std::string& showingScenarioID, std::function<void()> action) {
    // A request may come before Start has run, for example on a manager that Getinstance has just
    // made.
    Initialise();
    switch (type) {
        case EventType::ShowReward:
            Log::Info("-----------ShowRewardVideo----------");
            if (!IsRewardAD) return;
            // Held until the show ends (closed or failed), so a second request meanwhile is refused.
            IsRewardAD = false;
            // With nothing ready the flag stays false until RetryReward opens it about a second
            // later, so quick repeated requests do not each start a load.
            if (!RewardedReadyOrLoad(true)) return;
            // Stored before the show starts, so an outcome reported during the Show call would
            // still find it.
            rewardADcallback = std::move(action);
            ShowRewardAD(showingScenarioID);
            return;
        case EventType::ShowInterstitial:
            Log::Info("-----------ShowInterstitialAD----------");
            if (!InterstitialReadyOrLoad()) return;
            InterstitialAdcallback = std::move(action);
            showInterstitialAd(showingScenarioID);
            return;
        case EventType::ShowBanner: return;
        case EventType::ShowRewardNoscence:
            Log::Info("-----------ShowRewardNoscence----------");
            // Here the flag is cleared only once a video is ready. A request that finds none
            // leaves it true, and a repeat asks for a load again.
            if (!isADNoScence || !RewardedReadyOrLoad(false)) return;
            isADNoScence = false;
            rewardADcallback = std::move(action);
            ShowRewardAD();
            return;
        case EventType::ShowInterstitialNoscence:
            Log::Info("----------ShowInterstitialNoscence----------");
            if (!InterstitialReadyOrLoad()) return;
            InterstitialAdcallback = std::move(action);
            showInterstitialAd();
            return;
    }
    // Reached only by a value outside the enum, since each case above returns.
    Log::Warning("ADmangaer: unknown request type " + std::to_string(static_cast<int>(type)));
}

bool ADmangaer::RewardedReadyOrLoad(bool withScenario) {
    if (GetIsLoadRewardvideo()) return true;
    LoadRewaredVideo();
    StartRoutine(RetryReward(withScenario));
    Log::Info("--------无加载激励视频，需重新加载----------");
    return false;
}

bool ADmangaer::InterstitialReadyOrLoad() {
    if (GetIsloadInterstitialAd()) return true;
    loadInterstitialAd();
    Log::Info("--------无加载插屏视频，需重新加载----------");
    return false;
}

Routine ADmangaer::RetryReward(bool withScenario) {
    // The chosen timer reads 1 during the wait and 0 after it; then the flag for the same kind of
    // request opens.
    float& timer = withScenario ? RewardADtime : RewardADtimeNoscence;
    timer = 1.0f;
    co_await WaitSeconds(1.0f);
    timer = 0.0f;
    (withScenario ? IsRewardAD : isADNoScence) = true;
}

void ADmangaer::GrantReward() {
    // Cleared before it runs: the action may ask for the next video.
    std::function<void()> action = std::exchange(rewardADcallback, nullptr);
    if (action) action();
}

void ADmangaer::EndRewardedShow(bool failed) {
    // A failed show must not leave its action behind for a later video's reward to run. After a
    // normal close the action is kept, so a reward reported after the close still finds it.
    if (failed) rewardADcallback = nullptr;
    LoadRewardedIfNoneReady();
    IsRewardAD = true;
    isADNoScence = true;
}

void ADmangaer::EndInterstitial() {
    // The member is emptied before the action runs, so an action that requests another
    // interstitial does not have its new action wiped.
    std::function<void()> action = std::exchange(InterstitialAdcallback, nullptr);
    if (action) action();
    LoadInterstitialIfNoneReady();
}

void ADmangaer::LoadRewardedIfNoneReady() {
    if (!GetIsLoadRewardvideo()) LoadRewaredVideo();
}

void ADmangaer::LoadInterstitialIfNoneReady() {
    if (!GetIsloadInterstitialAd()) loadInterstitialAd();
}

}  // namespace tako
