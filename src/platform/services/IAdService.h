#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/services/AdListeners.h"

namespace tako {

// Text-to-text extras sent with a load or show request ("UserId", "Scenario"...).
using AdExtras = std::map<std::string, std::string>;

// One kind of advertisement (rewarded video or interstitial): its listener, loading, readiness and showing
// by placement id. Main thread only; the listener hears back through the service callback queue.
template <typename Listener>
class IAdUnit {
public:
    virtual ~IAdUnit() = default;
    virtual void SetListener(std::shared_ptr<Listener> listener) = 0;
    virtual void Load(const std::string& placementId, const AdExtras& extras) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
    virtual void Show(const std::string& placementId, const AdExtras& extras) = 0;
};

using IRewardedVideoAd = IAdUnit<IRewardedVideoListener>;
using IInterstitialAd = IAdUnit<IInterstitialListener>;

// The advertising service. The application key is kept in memory only: never logged, never written.
class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void Init(const std::string& appId, const std::string& appKey) = 0;
    // Verbose platform log lines for every request (the key is never among them).
    virtual void SetDebug(bool enabled) = 0;
    virtual IRewardedVideoAd& RewardedVideo() = 0;
    virtual IInterstitialAd& Interstitial() = 0;
};

}  // namespace tako
