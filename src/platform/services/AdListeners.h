/*
 * Callback interfaces through which AdServiceBase::Dispatch reports advertisement events, one for
 * rewarded videos and one for interstitials. Each callback has an empty default body, so a
 * listener overrides only those it needs. The placement id tells which advertisement an event
 * belongs to, as one listener serves all placements of its kind.
 */
#pragma once

#include <string>

namespace tako {

// What the advertising service reports about rewarded videos. Every call arrives on the main thread between
// frames. Codes and messages are the service's own, passed through as text.
class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;
    virtual void OnRewardedVideoAdLoaded(const std::string& placementId) { (void)placementId; }
    // Also reports a Load made before Init, with the code "not_initialised".
    virtual void OnRewardedVideoAdLoadFail(const std::string& placementId, const std::string& code,
                                           const std::string& message) {
        (void)placementId, (void)code, (void)message;
    }
    virtual void OnRewardedVideoAdPlayStart(const std::string& placementId) { (void)placementId; }
    virtual void OnRewardedVideoAdPlayEnd(const std::string& placementId) { (void)placementId; }
    // Covers a show that was refused as well as one that broke off, for instance with the code
    // "busy" or "not_ready".
    virtual void OnRewardedVideoAdPlayFail(const std::string& placementId, const std::string& code,
                                           const std::string& message) {
        (void)placementId, (void)code, (void)message;
    }
    // Ends the show. A completed show passes isReward true, a skipped one false; the next show may
    // be started from inside this call.
    virtual void OnRewardedVideoAdPlayClosed(const std::string& placementId, bool isReward) {
        (void)placementId, (void)isReward;
    }
    virtual void OnRewardVideoAdPlayClicked(const std::string& placementId) { (void)placementId; }
    // In a completed show this comes one frame before the closing call, which then repeats the
    // result as isReward. Granting in both places would reward the player twice.
    virtual void OnReward(const std::string& placementId) { (void)placementId; }
};

// What the advertising service reports about interstitials.
class IInterstitialListener {
public:
    virtual ~IInterstitialListener() = default;
    virtual void OnInterstitialAdLoad(const std::string& placementId) { (void)placementId; }
    virtual void OnInterstitialAdLoadFail(const std::string& placementId, const std::string& code,
                                          const std::string& message) {
        (void)placementId, (void)code, (void)message;
    }
    virtual void OnInterstitialAdShow(const std::string& placementId) { (void)placementId; }
    // Dispatch passes no code or message here; they appear only in the debug log.
    virtual void OnInterstitialAdFailedToShow(const std::string& placementId) { (void)placementId; }
    virtual void OnInterstitialAdStartPlayingVideo(const std::string& placementId) { (void)placementId; }
    virtual void OnInterstitialAdEndPlayingVideo(const std::string& placementId) { (void)placementId; }
    // Like closing, this ends the show when it comes from a played sequence.
    virtual void OnInterstitialAdFailedToPlayVideo(const std::string& placementId, const std::string& code,
                                                   const std::string& message) {
        (void)placementId, (void)code, (void)message;
    }
    virtual void OnInterstitialAdClick(const std::string& placementId) { (void)placementId; }
    virtual void OnInterstitialAdClose(const std::string& placementId) { (void)placementId; }
};

}  // namespace tako
