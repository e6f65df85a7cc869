#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/AdEvent.h"
#include "platform/services/IAdService.h"

namespace tako {

// The behaviour both advertising backends share: listeners, per-placement readiness, one show at a time per
// kind, and listener calls delivered through the service callback queue one per frame. A backend decides what
// a load gives and what a show reports.
class AdServiceBase : public IAdService {
public:
    AdServiceBase();
    ~AdServiceBase() override;
    AdServiceBase(const AdServiceBase&) = delete;
    AdServiceBase& operator=(const AdServiceBase&) = delete;

    void Init(const std::string& appId, const std::string& appKey) override;
    void SetDebug(bool enabled) override;
    IRewardedVideoAd& RewardedVideo() override { return _rewarded; }
    IInterstitialAd& Interstitial() override { return _interstitial; }

    bool IsInitialised() const { return _initialised; }
    const std::string& AppId() const { return _appId; }
    bool HasAppKey() const { return _hasKey; }
    bool IsShowing(AdKind kind) const;

    // Start, end, reward, closed(true) for rewarded videos; shown, start, end, close for interstitials.
    static std::vector<AdEvent> CompletedShow(AdKind kind);
    // What a show closed early reports: closed(false) / close.
    static std::vector<AdEvent> SkippedShow(AdKind kind);

protected:
    virtual int DelayFrames() const { return 1; }
    // Loaded or LoadFailed, asked when the load completes.
    virtual AdEvent LoadOutcome(AdKind kind, const std::string& placementId) = 0;
    // Starts a show whose readiness has been taken; the default plays ShowSequence.
    virtual void BeginShow(AdKind kind, const std::string& placementId);
    virtual std::vector<AdEvent> ShowSequence(AdKind kind, const std::string& placementId) = 0;
    // Every request reports itself here first ("RewardedVideo.Load(b1)"). The key is never part of it.
    virtual void OnCall(const std::string& call) const { (void)call; }

    // Delivers the events one per frame, the first DelayFrames() from now, then runs `then` (in the frame of
    // the last event). The show ends with the first event that ends it (closed, play failure, failure to
    // show); the rest of the sequence is dropped.
    void Play(AdKind kind, const std::string& placementId, std::vector<AdEvent> events,
              std::function<void()> then = nullptr);
    // Delivers one event after DelayFrames(), outside any show.
    void Report(AdKind kind, const std::string& placementId, AdEvent event);
    void SetReadyNow(AdKind kind, const std::string& placementId, bool ready);
    // Runs `action` after `frames` drains, unless this service is gone by then. Main thread.
    void Later(int frames, std::function<void()> action);
    // Expires when this service is destroyed; for answers that come from other threads.
    std::weak_ptr<bool> AliveToken() const { return _alive; }

private:
    template <typename Listener>
    class Unit final : public IAdUnit<Listener> {
    public:
        Unit(AdServiceBase& owner, AdKind kind) : _owner(owner), _kind(kind) {}
        void SetListener(std::shared_ptr<Listener> listener) override;
        void Load(const std::string& placementId, const AdExtras& extras) override;
        bool IsReady(const std::string& placementId) const override;
        void Show(const std::string& placementId) override;
        void Show(const std::string& placementId, const AdExtras& extras) override;
        const std::shared_ptr<Listener>& CurrentListener() const { return _listener; }

    private:
        AdServiceBase& _owner;
        AdKind _kind;
        std::shared_ptr<Listener> _listener;
    };

    struct KindState {
        std::set<std::string> ready;
        bool showing = false;
    };

    void LoadUnit(AdKind kind, const std::string& placementId, const AdExtras& extras);
    bool IsUnitReady(AdKind kind, const std::string& placementId) const;
    void ShowUnit(AdKind kind, const std::string& placementId, const AdExtras* extras);
    struct Sequence {
        AdKind kind;
        std::string placementId;
        std::vector<AdEvent> events;
        std::function<void()> then;
    };
    void PlayFrom(std::shared_ptr<Sequence> sequence, std::size_t next);
    void Dispatch(AdKind kind, const std::string& placementId, const AdEvent& event);
    KindState& State(AdKind kind) { return kind == AdKind::RewardedVideo ? _rewardedState : _interstitialState; }
    const KindState& State(AdKind kind) const {
        return kind == AdKind::RewardedVideo ? _rewardedState : _interstitialState;
    }
    void Debug(const std::string& text) const;

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Unit<IRewardedVideoListener> _rewarded{*this, AdKind::RewardedVideo};
    Unit<IInterstitialListener> _interstitial{*this, AdKind::Interstitial};
    KindState _rewardedState;
    KindState _interstitialState;
    std::string _appId;
    bool _hasKey = false;
    bool _initialised = false;
    bool _debug = false;
};

}  // namespace tako
