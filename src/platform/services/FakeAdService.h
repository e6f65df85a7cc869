#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdServiceBase.h"

namespace tako {

// A scriptable advertising backend for tests: what loads give, readiness, the events a show reports (failures
// included) and the delay in frames are set by the test; every request is recorded ("Init(a1)",
// "RewardedVideo.Show(b1)"). The application key is never recorded.
class FakeAdService final : public AdServiceBase {
public:
    // What the next loads of this kind report: AdEvent::Loaded() (the default) or AdEvent::LoadFailed(...).
    void SetLoadOutcome(AdKind kind, AdEvent outcome);
    // The events every show of this kind reports, one per frame; the default is CompletedShow(kind).
    void SetShowSequence(AdKind kind, std::vector<AdEvent> events);
    // Makes a placement ready (or not) at once, without a load.
    void SetReady(AdKind kind, const std::string& placementId, bool ready) { SetReadyNow(kind, placementId, ready); }
    void SetDelayFrames(int frames) { _delayFrames = frames < 1 ? 1 : frames; }
    // Reports one event on its own after the delay (a click, a late failure...).
    void Inject(AdKind kind, const std::string& placementId, AdEvent event) {
        Report(kind, placementId, std::move(event));
    }

    const std::vector<std::string>& Calls() const { return _calls; }
    int CallCount(const std::string& call) const;
    void ClearCalls() { _calls.clear(); }

protected:
    int DelayFrames() const override { return _delayFrames; }
    AdEvent LoadOutcome(AdKind kind, const std::string& placementId) override;
    std::vector<AdEvent> ShowSequence(AdKind kind, const std::string& placementId) override;
    void OnCall(const std::string& call) const override { _calls.push_back(call); }

private:
    int _delayFrames = 1;
    AdEvent _rewardedLoad = AdEvent::Loaded();
    AdEvent _interstitialLoad = AdEvent::Loaded();
    std::optional<std::vector<AdEvent>> _rewardedShow;
    std::optional<std::vector<AdEvent>> _interstitialShow;
    mutable std::vector<std::string> _calls;
};

}  // namespace tako
