/*
 * Runs a timed card and reports once whether it was watched to the end. Begin takes the callback
 * and the time, and Update counts down in unscaled time. Running out, Skip and destruction of the
 * card all report through that one callback.
 */
#include "stamina/HouseAdCard.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "text/LocalisationManager.h"
#include "text/TextPlaceholders.h"

namespace tako {

void HouseAdCard::Fields(FieldList<HouseAdCard>& f) {
    f.Add("Duration", &HouseAdCard::Duration);
    f.Add("Countdown", &HouseAdCard::Countdown);
    f.Add("Skip", &HouseAdCard::Skip);
}

void HouseAdCard::Begin(AdKind kind, std::function<void(bool completed)> finished) {
    _kind = kind;
    _finished = std::move(finished);
    // A zero or negative Duration becomes 0, so the first Update completes the card.
    _left = Duration > 0 ? Duration : 0;
    if (Button* skip = Skip.Get()) skip->OnClick().AddListener(this, &HouseAdCard::OnSkip);
    if (Text* countdown = Countdown.Get()) countdown->Owner().SetActive(kind == AdKind::RewardedVideo);
    ShowCountdown();
}

void HouseAdCard::Update() {
    if (!_finished) return;
    _left -= Time::UnscaledDelta();
    if (_left <= 0) {
        Finish(true);
        return;
    }
    ShowCountdown();
}

void HouseAdCard::ShowCountdown() {
    Text* countdown = Countdown.Get();
    // Rounded up: 4.2 seconds left reads 5, and 0 does not appear while time remains.
    const int seconds = static_cast<int>(std::ceil(_left));
    if (countdown == nullptr || seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    if (const LocalisationManager* texts = LocalisationManager::Instance()) {
        countdown->SetText(ReplacePlaceholder(texts->GetLocalisedValue("houseAdCountdown"), "[n]", std::to_string(seconds)));
        countdown->SetFont(texts->GetFont());
    } else {
        countdown->SetText(std::to_string(seconds));
    }
}

void HouseAdCard::Finish(bool completed) {
    // Emptied before the call, so the Destroyed that follows finds no callback and cannot report
    // false after a true.
    std::function<void(bool)> finished = std::exchange(_finished, nullptr);
    if (finished) finished(completed);
    Destroy(Owner());
}

void HouseAdCard::Destroyed() {
    // Closed some other way (the run ends): not watched to the end.
    if (std::function<void(bool)> finished = std::exchange(_finished, nullptr)) finished(false);
}

}  // namespace tako
