#pragma once

#include <optional>
#include <string>

#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"

namespace tako {

// The refill arithmetic of the stamina points, apart from the component that stores and shows them: one point
// comes back at each due time, and the next one is due an interval later.
namespace StaminaRefill {

enum class Outcome {
    AlreadyFull,     // the stored value was at the maximum: nothing was due
    Full,            // enough intervals passed to fill up
    NoneDue,         // the due time has not come (still counting toward it)
    SomeGranted,     // points came back and more are due
};

struct Result {
    int value = 0;
    // The due time of the next point; none when full.
    std::optional<DateTime> due;
    Outcome outcome = Outcome::NoneDue;
    int granted = 0;
    // The due time lay more than one interval ahead (the clock was set back) and was brought to now + interval.
    bool dueMovedBack = false;
};

// Value and next due time at `now`, given `value` points with the next one due at `due`. Every whole interval
// since the due time brings one more point, so catching up after the game was closed gives what the countdown
// would have given while it ran, and the next point stays due at its own time. `interval` must be positive.
Result CatchUp(int value, int maxValue, DateTime due, DateTime now, TimeSpan interval);

// "9:05": whole minutes, then seconds in two digits, of the time left (truncated; nothing left gives "0:00").
std::string FormatTimeLeft(TimeSpan left);

}  // namespace StaminaRefill

}  // namespace tako
