#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/IAdService.h"

namespace tako {

class ADRewardedVideoListener;
class ADInterstitialListener;

// The game's one front to the advertising service: keeps a rewarded video and an interstitial loaded, shows them
// on request and runs the caller's action once, when a rewarded video grants its reward or when an
// interstitial closes or fails. A failed or never-ready advertisement runs nothing; the player may ask again.
//
// One manager per run: it survives scene loads, and a second one arriving with a scene removes its own object.
// The application id, key and placement ids come from the build configuration and are never logged.
class ADmangaer : public Component {
    TAKO_COMPONENT(ADmangaer, Component)

public:
    enum class EventType : std::int32_t {
        ShowReward = 0,
        ShowInterstitial = 1,
        ShowBanner = 2,
        ShowRewardNoscence = 3,
        ShowInterstitialNoscence = 4,
    };

    // The placement ids of this build.
    static const std::string& mPlacementId_rewardvideo_all();
    static const std::string& mPlacementId_interstitial_all();

    // The manager of the run; one is made when none exists.
    static ADmangaer& Getinstance();
    static ADmangaer* Existing();

    void Created() override;
    // Initialises the service and requests both kinds of advertisement.
    void Start() override;
    void Destroyed() override;

    // The single entry point. `action` runs at most once: after the reward (rewarded kinds) or when the
    // interstitial closes or fails. A request while none is ready asks for a load and drops the action.
    void ShowVideo(EventType type, const std::string& showingScenarioID, std::function<void()> action);

    void LoadRewaredVideo();
    void loadInterstitialAd();
    bool GetIsLoadRewardvideo() const;
    bool GetIsloadInterstitialAd() const;
    void ShowRewardAD(const std::string& showingScenarioID);
    void ShowRewardAD();
    void showInterstitialAd(const std::string& showingScenarioID);
    void showInterstitialAd();

    // A rewarded request with (IsRewardAD) or without (isADNoScence) scenario id may be made.
    bool IsRewardAD = true;
    bool isADNoScence = true;
    bool HasPendingReward() const { return static_cast<bool>(rewardADcallback); }
    bool HasPendingInterstitial() const { return static_cast<bool>(InterstitialAdcallback); }

private:
    friend class ADRewardedVideoListener;
    friend class ADInterstitialListener;

    void Initialise();
    IAdService& Service() const;
    // Listener outcomes.
    void GrantReward();
    void EndRewardedShow(bool failed);
    void EndInterstitial();
    void LoadRewardedIfNoneReady();
    void LoadInterstitialIfNoneReady();
    // True when one is ready; otherwise a load is asked for (and, for a rewarded video, the retry timer runs).
    bool RewardedReadyOrLoad(bool withScenario);
    bool InterstitialReadyOrLoad();
    Routine RetryReward(bool withScenario);

    static Ref<ADmangaer> instance;

    std::function<void()> rewardADcallback;
    std::function<void()> InterstitialAdcallback;
    std::shared_ptr<ADRewardedVideoListener> callbackListener;
    std::shared_ptr<ADInterstitialListener> callback;
    float RewardADtime = 0;
    float RewardADtimeNoscence = 0;
    bool _initialised = false;
};

}  // namespace tako
