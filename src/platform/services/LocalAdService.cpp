#include "platform/services/LocalAdService.h"

#include <atomic>
#include <utility>

#include "platform/services/ServiceCallbacks.h"

namespace tako {

void LocalAdService::BeginShow(AdKind kind, const std::string& placementId) {
    if (!_presenter) {
        AdServiceBase::BeginShow(kind, placementId);
        return;
    }
    // The opening events (start; interstitial: shown, start) come with the panel, the rest when it finishes.
    const std::vector<AdEvent> completed = CompletedShow(kind);
    const auto opening = static_cast<std::ptrdiff_t>(kind == AdKind::RewardedVideo ? 1 : 2);
    std::vector<AdEvent> start(completed.begin(), completed.begin() + opening);
    std::vector<AdEvent> rest(completed.begin() + opening, completed.end());
    std::shared_ptr<IAdPresenter> presenter = _presenter;
    Play(kind, placementId, std::move(start), [this, kind, placementId, presenter, rest = std::move(rest)] {
        auto answered = std::make_shared<std::atomic<bool>>(false);
        std::weak_ptr<bool> alive = AliveToken();
        presenter->Present(kind, placementId, [this, alive, kind, placementId, rest, answered](bool ranToEnd) {
            if (answered->exchange(true)) return;
            // The presenter may answer from any thread: the rest is taken up on the main thread.
            ServiceCallbacks::Post([this, alive, kind, placementId, rest, ranToEnd] {
                if (alive.lock()) Play(kind, placementId, ranToEnd ? rest : SkippedShow(kind));
            });
        });
    });
}

}  // namespace tako
