#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/AdEvent.h"

namespace tako {

class Button;
class Text;

// Our own short card about the game, shown in place of an advertisement: it runs `Duration` seconds (real
// time, so a paused game does not hold it) and then counts as watched; Skip closes it early, which for a
// rewarded video means no reward. The countdown ("houseAdCountdown") shows for rewarded videos only.
class HouseAdCard : public Component {
    TAKO_COMPONENT(HouseAdCard, Component)

public:
    float Duration = 5.0f;
    Ref<Text> Countdown;
    Ref<Button> Skip;

    void Begin(AdKind kind, std::function<void(bool completed)> finished);
    void Update() override;
    void Destroyed() override;

    float SecondsLeft() const { return _left; }
    static void Fields(FieldList<HouseAdCard>& f);

private:
    void OnSkip() { Finish(false); }
    void Finish(bool completed);
    void ShowCountdown();

    std::function<void(bool)> _finished;
    AdKind _kind = AdKind::RewardedVideo;
    float _left = 0;
    int _shownSeconds = -1;
};

}  // namespace tako
