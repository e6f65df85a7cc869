/*
 * Declares the two listeners through which the advertising service reaches the manager, one for
 * rewarded videos and one for interstitials. Each is built around an existing manager and holds
 * nothing but a reference to it, so no callback leaves state in the listener for a later one.
 */
#pragma once

#include "platform/core/Ref.h"
#include "platform/services/AdListeners.h"

namespace tako {

// A forward declaration is enough for the reference members and keeps this header independent of
// the manager's; the definitions call its methods and so include the full type.
class ADmangaer;

// What the advertising service reports about rewarded videos, logged and handed to the manager (nothing
// happens once the manager is gone).
class ADRewardedVideoListener final : public IRewardedVideoListener {
public:
    explicit ADRewardedVideoListener(ADmangaer& manager);
    void OnRewardedVideoAdLoaded(const std::string& placementId) override;
    void OnRewardedVideoAdLoadFail(const std::string& placementId, const std::string& code,
                                   const std::string& message) override;
    void OnRewardedVideoAdPlayStart(const std::string& placementId) override;
    void OnRewardedVideoAdPlayEnd(const std::string& placementId) override;
    void OnRewardedVideoAdPlayFail(const std::string& placementId, const std::string& code,
                                   const std::string& message) override;
    // The flag reaches the log only; OnReward is the callback that grants.
    void OnRewardedVideoAdPlayClosed(const std::string& placementId, bool isReward) override;
    void OnRewardVideoAdPlayClicked(const std::string& placementId) override;
    void OnReward(const std::string& placementId) override;

private:
    // Looked up with Get and tested for null before each use, because the service may call back
    // after the manager is gone.
    Ref<ADmangaer> _manager;
};

// What the advertising service reports about interstitials.
class ADInterstitialListener final : public IInterstitialListener {
public:
    explicit ADInterstitialListener(ADmangaer& manager);
    void OnInterstitialAdLoad(const std::string& placementId) override;
    void OnInterstitialAdLoadFail(const std::string& placementId, const std::string& code,
                                  const std::string& message) override;
    void OnInterstitialAdShow(const std::string& placementId) override;
    void OnInterstitialAdFailedToShow(const std::string& placementId) override;
    void OnInterstitialAdStartPlayingVideo(const std::string& placementId) override;
    void OnInterstitialAdEndPlayingVideo(const std::string& placementId) override;
    void OnInterstitialAdFailedToPlayVideo(const std::string& placementId, const std::string& code,
                                           const std::string& message) override;
    void OnInterstitialAdClick(const std::string& placementId) override;
    void OnInterstitialAdClose(const std::string& placementId) override;

private:
    Ref<ADmangaer> _manager;
};

}  // namespace tako
