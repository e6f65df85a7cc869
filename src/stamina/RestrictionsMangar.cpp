/*
 * Keeps the stamina count, stores it in the preferences and gives points back as time passes.
 * Created starts full on a first run; otherwise it reads the stored count and due time and lets
 * StaminaRefill::CatchUp work out the points owed. After that the count changes through
 * SetCurrentValue or the CountDown routine, and both save it. One countdown runs at a time,
 * guarded by _isCountDown, and its due time is stored so that the wait carries over to the next
 * run.
 */
#include "stamina/RestrictionsMangar.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/services/Clock.h"
#include "stamina/StaminaRefill.h"

namespace tako {

namespace {

// The stored integer, or none when the key is missing or holds another type.
std::optional<int> StoredInt(const char* key) {
    if (!Prefs::HasKey(key)) return std::nullopt;
    // Read with two different defaults: a stored 7 comes back as 7 both times, and so does a
    // stored -1 as -1, while an unreadable value gives -1 and then -2 and counts as missing.
    const int value = Prefs::GetInt(key, -1);
    if (value != Prefs::GetInt(key, -2)) return std::nullopt;
    return value;
}

void LogCatchUp(const StaminaRefill::Result& result) {
    switch (result.outcome) {
        case StaminaRefill::Outcome::AlreadyFull: break;
        case StaminaRefill::Outcome::Full: Log::Info("超时满体力"); break;
        case StaminaRefill::Outcome::NoneDue: Log::Info("小于十分钟"); break;
        case StaminaRefill::Outcome::SomeGranted: Log::Info("大于十分钟但体力未满"); break;
    }
}

void WarnIfDueMovedBack(const StaminaRefill::Result& result, TimeSpan interval) {
    if (!result.dueMovedBack) return;
    Log::Warning("Stamina: the next point was due more than " + std::to_string(interval.TotalMilliseconds() / 60000) +
                 " minutes ahead (the clock was set back); it is due one interval from now");
}

}  // namespace

Ref<RestrictionsMangar> RestrictionsMangar::instance;

void RestrictionsMangar::Fields(FieldList<RestrictionsMangar>& f) {
    f.Add("MaxValue", &RestrictionsMangar::MaxValue);
    f.Add("MaxCurrentTime", &RestrictionsMangar::MaxCurrentTime);
}

RestrictionsMangar& RestrictionsMangar::Getinstance() {
    if (RestrictionsMangar* known = instance.Get()) return *known;
    SceneObject& holder = SceneObject::Create("RestrictionsMangar");
    return holder.AddComponent<RestrictionsMangar>();
}

RestrictionsMangar* RestrictionsMangar::Existing() { return instance.Get(); }

void RestrictionsMangar::Created() {
    RestrictionsMangar* known = instance.Get();
    if (known != nullptr && known != this) {
        // The running manager keeps its points and countdown; this copy came with a reloaded scene.
        Destroy(Owner());
        return;
    }
    // Negated rather than written as <= 0, so that NaN also falls back to 10.
    if (!(MaxCurrentTime > 0)) {
        Log::Warning("Stamina: MaxCurrentTime must be above 0 minutes; using 10");
        MaxCurrentTime = 10;
    }
    instance = this;
    KeepAcrossLoads(Owner());
    IsFirstGame();
    // Installed after the count has been read, so the menu does not meet a gate that still stands
    // at 0 points.
    LevelStartGate::Install(&_startGate);
}

void RestrictionsMangar::Destroyed() {
    // A rejected duplicate still has currentValue 0 and must not save that over the running
    // manager's points.
    if (instance.Get() != this) return;
    LevelStartGate::Uninstall(&_startGate);
    SavePowerData();
    instance = nullptr;
}

void RestrictionsMangar::IsFirstGame() {
    if (!Prefs::HasKey(FirstGameKey)) {
        currentValue = MaxValue;
        Prefs::SetString(FirstGameKey, "");
        SavePowerData();
        return;
    }
    InitPower();
}

void RestrictionsMangar::InitPower() {
    const DateTime now = Clock::Now();
    const std::optional<int> stored = StoredInt(LastValueKey);
    if (!stored) {
        if (Prefs::HasKey(LastValueKey)) Log::Warning("Stamina: stored \"LastValue\" is not a number; starting full");
        LastValue = MaxValue;
    } else if (*stored < 0) {
        Log::Warning("Stamina: stored \"LastValue\" " + std::to_string(*stored) + " is negative; counting from 0");
        LastValue = 0;
    } else {
        LastValue = *stored;
    }

    const std::string dueText = Prefs::GetString(CurrentTimeKey);
    const std::optional<DateTime> due = DateTime::Parse(dueText);
    LastTime = due ? *due : now;
    // This also trims a count stored under a higher maximum: 7 with MaxValue 5 becomes 5.
    if (LastValue >= MaxValue) {
        currentValue = MaxValue;
        SavePowerData();
        return;
    }
    if (!due) {
        Log::Warning("Stamina: stored \"CurrentTime\" \"" + dueText.substr(0, 40) +
                     "\" is not a due time; the next point is due now");
    }

    const StaminaRefill::Result caughtUp = StaminaRefill::CatchUp(LastValue, MaxValue, LastTime, now, Interval());
    LogCatchUp(caughtUp);
    WarnIfDueMovedBack(caughtUp, Interval());
    currentValue = caughtUp.value;
    // The value and the due time are written together: a value left behind beside a newer due time would lose
    // the points just granted at the next start.
    SavePowerData();
    if (caughtUp.due) SetTime(*caughtUp.due);
}

void RestrictionsMangar::SetCurrentValue(std::int32_t value) {
    if (value < currentValue) {
        currentValue = value < 0 ? 0 : value;
        // Does nothing while a countdown runs, so a second spend does not push the next point
        // back. With a 10 minute interval, spending from full at 12:00 and again at 12:04 leaves
        // the point due at 12:10.
        SetTime();
    } else if (value < MaxValue) {
        currentValue = value;
    } else {
        currentValue = MaxValue;
        Log::Info("体力是最大值");
        if (_isCountDown) {
            Log::Info("关闭协程");
            StopCountDown();
        }
    }
    SavePowerData();
}

bool RestrictionsMangar::TrySpendPoint() {
    if (currentValue <= 0) return false;
    SetCurrentValue(currentValue - 1);
    return true;
}

void RestrictionsMangar::SetTime() { SetTime(Clock::Now() + Interval()); }

void RestrictionsMangar::SetTime(DateTime untilWhen) {
    if (currentValue >= MaxValue || _isCountDown) return;
    _isCountDown = true;
    _countDown = StartRoutine(CountDown(untilWhen));
    // Without a running routine the flag has to be cleared, or it would block later countdowns.
    if (!_countDown) _isCountDown = false;
}

void RestrictionsMangar::StopCountDown() {
    _isCountDown = false;
    StopRoutine(_countDown);
    _countDown = {};
}

void RestrictionsMangar::SavePowerData() { Prefs::SetInt(LastValueKey, currentValue); }

void RestrictionsMangar::WriteDueTime(DateTime due) const { Prefs::SetString(CurrentTimeKey, due.Format()); }

Routine RestrictionsMangar::CountDown(DateTime due) {
    // Stored before the first wait, so a run that ends during the countdown can be caught up from
    // it.
    WriteDueTime(due);
    while (true) {
        if (currentValue >= MaxValue) break;
        const DateTime now = Clock::Now();
        span = due - now;
        // A due time more than one interval ahead is handled as well, as after the clock was set
        // back: with a 10 minute interval, 25 minutes left goes to CatchUp instead of being waited
        // out.
        if (now >= due || span > Interval()) {
            const StaminaRefill::Result caughtUp = StaminaRefill::CatchUp(currentValue, MaxValue, due, now, Interval());
            WarnIfDueMovedBack(caughtUp, Interval());
            if (caughtUp.granted > 0) {
                currentValue = caughtUp.value;
                if (currentValue >= MaxValue) Log::Info("体力是最大值");
            }
            if (!caughtUp.due) {
                SavePowerData();
                break;
            }
            due = *caughtUp.due;
            span = due - now;
            SavePowerData();
            WriteDueTime(due);
        }
        // The clock is read again after each short wait, which keeps span current for the display
        // and lets a changed clock be noticed.
        co_await WaitSeconds(0.5);
    }
    span = TimeSpan();
    _isCountDown = false;
}

}  // namespace tako
