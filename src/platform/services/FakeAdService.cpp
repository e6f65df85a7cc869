/*
 * Stores a test's scripted ad outcomes separately for rewarded videos and for the other kind, and
 * hands them back when the base class asks. A script stays in force until it is replaced.
 */
#include "platform/services/FakeAdService.h"

#include <algorithm>
#include <utility>

namespace tako {

void FakeAdService::SetLoadOutcome(AdKind kind, AdEvent outcome) {
    (kind == AdKind::RewardedVideo ? _rewardedLoad : _interstitialLoad) = std::move(outcome);
}

void FakeAdService::SetShowSequence(AdKind kind, std::vector<AdEvent> events) {
    (kind == AdKind::RewardedVideo ? _rewardedShow : _interstitialShow) = std::move(events);
}

int FakeAdService::CallCount(const std::string& call) const {
    return static_cast<int>(std::count(_calls.begin(), _calls.end(), call));
}

AdEvent FakeAdService::LoadOutcome(AdKind kind, const std::string&) {
    return kind == AdKind::RewardedVideo ? _rewardedLoad : _interstitialLoad;
}

std::vector<AdEvent> FakeAdService::ShowSequence(AdKind kind, const std::string&) {
    const auto& scripted = kind == AdKind::RewardedVideo ? _rewardedShow : _interstitialShow;
    // An empty script still counts as set and reports no events; only an unset one falls back to
    // the completed show.
    return scripted ? *scripted : CompletedShow(kind);
}

}  // namespace tako
