// The refill arithmetic: one point per interval since the due time, the next point due at its own time, and a due
// time from a clock set back brought to one interval from now.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stamina/StaminaRefill.h"

namespace tako {
namespace {

using StaminaRefill::Outcome;

// Runs the refill arithmetic on plain values, without an engine, stored preferences or a clock
// source: the times are worked out from one fixed due time and a ten-minute interval. The table
// test gives CatchUp a stored value, the maximum 5 and a moment around the due time, then compares
// points, outcome and next due time. A second test feeds one result back in as the next input, and
// the last checks how a remaining time is written.
const DateTime Due(2026, 3, 1, 10, 0, 0);
constexpr TimeSpan TenMinutes = TimeSpan::FromMinutes(10);

struct CatchUpCase {
    const char* name;
    int value;
    double minutesPastDue;  // negative: the due time is still ahead
    int expected;
    // Counted from the moment of the catch-up, not from Due. At 25 minutes past due, points fell
    // due at 0, 10 and 20 minutes and the next comes at 30, so 5 remain.
    std::optional<double> nextDueMinutesFromNow;
    Outcome outcome;
    bool dueMovedBack = false;
};

TEST(StaminaRefillTest, CatchUpGivesWhatTheCountdownWouldHaveGiven) {
    const CatchUpCase cases[] = {
        {"full stays full", 5, 300, 5, std::nullopt, Outcome::AlreadyFull},
        {"above the maximum is the maximum", 9, 0, 5, std::nullopt, Outcome::AlreadyFull},
        {"due 4 minutes ahead: keeps counting to it", 3, -4, 3, 4, Outcome::NoneDue},
        {"due exactly one interval ahead", 3, -10, 3, 10, Outcome::NoneDue},
        {"at the due time: its point", 3, 0, 4, 10, Outcome::SomeGranted},
        {"due 4 minutes ago: one point, the next in 6", 3, 4, 4, 6, Outcome::SomeGranted},
        {"25 minutes: the due point and two more, no third", 0, 25, 3, 5, Outcome::SomeGranted},
        {"2 points and 25 minutes: full", 2, 25, 5, std::nullopt, Outcome::Full},
        {"4 points and 30 minutes: clamped to 5", 4, 30, 5, std::nullopt, Outcome::Full},
        {"0 points, 39 minutes: one short of full", 0, 39.9, 4, 0.1, Outcome::SomeGranted},
        {"0 points, 40 minutes: full", 0, 40, 5, std::nullopt, Outcome::Full},
        {"55 minutes: full", 1, 55, 5, std::nullopt, Outcome::Full},
        {"three days: full", 0, 3 * 24 * 60, 5, std::nullopt, Outcome::Full},
        {"negative stored value counts from 0", -3, 0, 1, 10, Outcome::SomeGranted},
        {"clock set back two days: due one interval from now", 2, -2 * 24 * 60, 2, 10, Outcome::NoneDue, true},
        {"due 11 minutes ahead cannot come from counting", 2, -11, 2, 10, Outcome::NoneDue, true},
    };
    for (const CatchUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime now = Due + TimeSpan::FromMinutes(c.minutesPastDue);
        const StaminaRefill::Result result = StaminaRefill::CatchUp(c.value, 5, Due, now, TenMinutes);
        EXPECT_EQ(result.value, c.expected);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.dueMovedBack, c.dueMovedBack);
        // Both sides must agree on whether a next due time exists before either optional is read
        // below; a full result has none.
        ASSERT_EQ(result.due.has_value(), c.nextDueMinutesFromNow.has_value());
        if (result.due) {
            EXPECT_EQ(*result.due, now + TimeSpan::FromMinutes(*c.nextDueMinutesFromNow));
        }
    }
}

TEST(StaminaRefillTest, CatchingUpAgainLaterGivesNoPointTwice) {
    // Caught up at 10:25, then again at 10:40 from what the first catch-up stored: the same as one catch-up.
    const auto first = StaminaRefill::CatchUp(0, 5, Due, Due + TimeSpan::FromMinutes(25), TenMinutes);
    // The first catch-up leaves 3 points and 10:30 as the due time. Fed back in at 10:35, that
    // gives one more point, 4 in all, and 10:40 next.
    const auto second = StaminaRefill::CatchUp(first.value, 5, *first.due, Due + TimeSpan::FromMinutes(35), TenMinutes);
    const auto once = StaminaRefill::CatchUp(0, 5, Due, Due + TimeSpan::FromMinutes(35), TenMinutes);
    EXPECT_EQ(second.value, once.value);
    EXPECT_EQ(second.due, once.due);
    EXPECT_EQ(second.value, 4);
}

TEST(StaminaRefillTest, TimeLeftShowsWholeMinutesAndTwoDigitSeconds) {
    // Milliseconds are cut to whole seconds, not rounded, so 59,999 reads 0:59. Minutes do not
    // roll over into hours, and a negative span reads as zero.
    const std::pair<std::int64_t, const char*> cases[] = {
        {545'000, "9:05"}, {600'000, "10:00"}, {59'999, "0:59"}, {0, "0:00"}, {-5'000, "0:00"}, {3'600'000, "60:00"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(StaminaRefill::FormatTimeLeft(TimeSpan(ms)), text) << ms;
}

}  // namespace
}  // namespace tako
