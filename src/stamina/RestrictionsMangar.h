#pragma once

#include <cstdint>

#include "menu/LevelStartGate.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"

namespace tako {

// The stamina points ("体力"): starting a level costs one, they come back one per interval, all at once after a
// long absence, or one per rewarded video. Kept in the stored preferences "IsfirstGame", "LastValue" and
// "CurrentTime" (the due time of the next point), read back and caught up when created.
//
// One manager per run: it survives scene loads, and a second one arriving with a scene removes its own object.
// While it lives it is the menu's level start gate: a start needs a point and spends it.
class RestrictionsMangar : public Component {
    TAKO_COMPONENT(RestrictionsMangar, Component)

public:
    static constexpr const char* FirstGameKey = "IsfirstGame";
    static constexpr const char* LastValueKey = "LastValue";
    static constexpr const char* CurrentTimeKey = "CurrentTime";

    std::int32_t MaxValue = 5;
    // Minutes for one point.
    double MaxCurrentTime = 10;

    // The manager of the run; one is made (and caught up from the stored preferences) when none exists.
    static RestrictionsMangar& Getinstance();
    // The manager of the run, or null.
    static RestrictionsMangar* Existing();

    void Created() override;
    void Destroyed() override;

    std::int32_t CurrentValue() const { return currentValue; }
    // Lowering starts the countdown (when not running); a negative value is stored as 0. Raising stops at the
    // maximum, where the countdown ends. Every change is written to "LastValue".
    void SetCurrentValue(std::int32_t value);

    // True when a level may start: at least one point.
    bool CanStartLevel() const { return currentValue > 0; }
    // Spends one point for a level start; false (nothing spent) with none left.
    bool TrySpendPoint();
    // The reward of a rewarded video.
    void AddPoint() { SetCurrentValue(currentValue + 1); }

    bool IsCountDown() const { return _isCountDown; }
    // Time left until the next point (meaningful while counting down).
    TimeSpan Span() const { return span; }
    TimeSpan Interval() const { return TimeSpan::FromMinutes(MaxCurrentTime); }

    // Starts the countdown toward now + interval, or toward `untilWhen`; nothing when full or already counting.
    void SetTime();
    void SetTime(DateTime untilWhen);
    void SavePowerData();
    // Development aid: one point less.
    void test() { SetCurrentValue(currentValue - 1); }

    static void Fields(FieldList<RestrictionsMangar>& f);

private:
    // The menu's gate over this manager's points.
    class StartGate final : public ILevelStartGate {
    public:
        explicit StartGate(RestrictionsMangar& stamina) : _stamina(stamina) {}
        bool CanStartLevel() override { return _stamina.CanStartLevel(); }
        void LevelStarted() override { _stamina.TrySpendPoint(); }

    private:
        RestrictionsMangar& _stamina;
    };

    void IsFirstGame();
    void InitPower();
    void StopCountDown();
    void WriteDueTime(DateTime due) const;
    Routine CountDown(DateTime due);

    static Ref<RestrictionsMangar> instance;

    std::int32_t currentValue = 0;
    std::int32_t LastValue = 0;
    DateTime LastTime;
    TimeSpan span;
    bool _isCountDown = false;
    RoutineHandle _countDown;
    StartGate _startGate{*this};
};

}  // namespace tako
