#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdServiceBase.h"
#include "platform/services/IAdPresenter.h"

namespace tako {

// The desktop advertising backend. A load is ready one frame later. A show plays nothing and reports start,
// end, reward and closed(true) (interstitial: shown, start, end, close) in successive frames. With a presenter
// installed, the show starts in the next frame with the presenter's panel and finishes when the panel does:
// run to its end as above, skipped with closed(false) and no reward.
class LocalAdService final : public AdServiceBase {
public:
    // Null goes back to showing nothing.
    void SetPresenter(std::shared_ptr<IAdPresenter> presenter) { _presenter = std::move(presenter); }

protected:
    AdEvent LoadOutcome(AdKind, const std::string&) override { return AdEvent::Loaded(); }
    std::vector<AdEvent> ShowSequence(AdKind kind, const std::string&) override { return CompletedShow(kind); }
    void BeginShow(AdKind kind, const std::string& placementId) override;

private:
    std::shared_ptr<IAdPresenter> _presenter;
};

}  // namespace tako
