/*
 * Computes refilled points in whole milliseconds from the times passed in; it reads no clock and
 * keeps no state, so the caller must store the returned value and due time.
 */
#include "stamina/StaminaRefill.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tako::StaminaRefill {

Result CatchUp(int value, int maxValue, DateTime due, DateTime now, TimeSpan interval) {
    Result result;
    if (value >= maxValue) {
        result.value = maxValue;
        result.outcome = Outcome::AlreadyFull;
        return result;
    }
    result.value = std::max(value, 0);
    const TimeSpan elapsed = now - due;
    if (elapsed < TimeSpan()) {
        // A due time further ahead than one interval cannot come from counting: the clock went back.
        result.dueMovedBack = -elapsed > interval;
        result.due = result.dueMovedBack ? now + interval : due;
        result.outcome = Outcome::NoneDue;
        return result;
    }
    const std::int64_t whole = elapsed.TotalMilliseconds() / interval.TotalMilliseconds();
    const std::int64_t missing = maxValue - result.value;
    // The due time itself brings a point, hence whole + 1. With a 10-minute interval, 25 minutes
    // past due gives whole = 2 and 3 points; the next is due 30 minutes after the old due time, 5
    // minutes from now.
    const std::int64_t granted = std::min<std::int64_t>(whole + 1, missing);
    result.granted = static_cast<int>(granted);
    result.value += result.granted;
    if (result.value >= maxValue) {
        result.value = maxValue;
        result.outcome = Outcome::Full;
        return result;
    }
    result.due = due + TimeSpan(granted * interval.TotalMilliseconds());
    result.outcome = Outcome::SomeGranted;
    return result;
}

std::string FormatTimeLeft(TimeSpan left) {
    // 65,999 ms becomes 65 s and "1:05"; minutes are not carried into hours, so an hour reads
    // "60:00".
    const std::int64_t seconds = std::max<std::int64_t>(left.TotalMilliseconds(), 0) / TimeSpan::MsPerSecond;
    const std::string rest = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (rest.size() < 2 ? "0" + rest : rest);
}

}  // namespace tako::StaminaRefill
