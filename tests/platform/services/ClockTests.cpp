/*
 * Checks date-time text, calendar arithmetic, time spans and the replaceable clock source. Format
 * and Parse are tested as inverses down to whole seconds, with malformed text giving an empty
 * optional, while out-of-range dates throw. Subtracting two date-times gives the signed spans
 * whose components are checked. The clock test replaces the process-wide source and puts the real
 * one back before it ends, because later tests in the same process would otherwise read the fake
 * time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/services/Clock.h"
#include "platform/services/FakeClock.h"

namespace tako {
namespace {

TEST(DateTimeTest, FormatAndParseRoundTrip) {
    // The values cover both ends of the year range, where zero padding matters, and leap days,
    // including 2000, which is a leap year because it divides by 400.
    const DateTime values[] = {
        DateTime(2026, 12, 23, 5, 7, 9),
        DateTime(1, 1, 1),
        DateTime(9999, 12, 31, 23, 59, 59),
        DateTime(2024, 2, 29, 0, 0, 0),
        DateTime(2000, 2, 29, 12, 30, 45),
    };
    const char* texts[] = {
        "2026-12-23 05:07:09", "0001-01-01 00:00:00", "9999-12-31 23:59:59",
        "2024-02-29 00:00:00", "2000-02-29 12:30:45",
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(values[i].Format(), texts[i]);
        EXPECT_EQ(DateTime::Parse(texts[i]), values[i]) << texts[i];
    }
    // Milliseconds are not part of the text: the parsed value is the second the time falls in.
    const DateTime withMs(2026, 3, 4, 10, 11, 12, 987);
    EXPECT_EQ(DateTime::Parse(withMs.Format()), DateTime(2026, 3, 4, 10, 11, 12));
}

TEST(DateTimeTest, ParseRejectsMalformedText) {
    // The accepted shape is strict: 19 characters, with fixed separators and padded digits. 1900
    // divides by 100 but not by 400, so it has no 29 February.
    const char* bad[] = {
        "",
        "2026-12-23",
        "2026-12-23 05:07",
        "2026-12-23 05:07:09 ",     // trailing space
        " 2026-12-23 05:07:09",
        "2026-12-23T05:07:09",      // other separator
        "2026/12/23 05:07:09",
        "26-12-23 05:07:09",
        "2026-12-23 5:07:09",       // missing leading zero
        "2026-13-01 00:00:00",      // month
        "2026-00-01 00:00:00",
        "2026-02-29 00:00:00",      // not a leap year
        "1900-02-29 00:00:00",
        "2026-04-31 00:00:00",
        "2026-12-00 00:00:00",
        "2026-12-23 24:00:00",
        "2026-12-23 23:60:00",
        "2026-12-23 23:59:60",
        "0000-01-01 00:00:00",      // year 0
        "2026-12-23 05:07:0x",
        "+026-12-23 05:07:09",
        "2026-12-23 05:07:09.123",
        "12/23/2026 5:07:09 AM",
    };
    for (const char* text : bad) {
        EXPECT_EQ(DateTime::Parse(text), std::nullopt) << text;
    }
    // The explicit length keeps the zero byte as a 20th character. Built from a plain C string,
    // the text would end before it and parse as valid.
    EXPECT_EQ(DateTime::Parse(std::string("2026-12-23 05:07:09\0", 20)), std::nullopt);
}

TEST(DateTimeTest, FieldsAndCalendarArithmetic) {
    const DateTime t(2024, 2, 28, 23, 59, 30, 250);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 28);
    EXPECT_EQ(t.Hour(), 23);
    EXPECT_EQ(t.Minute(), 59);
    EXPECT_EQ(t.Second(), 30);
    EXPECT_EQ(t.Millisecond(), 250);
    EXPECT_EQ(t.AddSeconds(30).Format(), "2024-02-29 00:00:00");
    // One minute leads to 29 February at 00:00:30, and the added day then crosses into March.
    EXPECT_EQ(t.AddMinutes(1).AddDays(1).Format(), "2024-03-01 00:00:30");
    EXPECT_EQ(DateTime(2026, 12, 31, 23, 30).AddMinutes(45).Format(), "2027-01-01 00:15:00");
    EXPECT_EQ(DateTime(2026, 3, 1, 0, 5).AddMinutes(-10).Format(), "2026-02-28 23:55:00");
    EXPECT_EQ(DateTime(2026, 1, 1).AddMinutes(1.5), DateTime(2026, 1, 1, 0, 1, 30));
    EXPECT_EQ(DateTime(2026, 1, 1).AddMilliseconds(-1), DateTime(2025, 12, 31, 23, 59, 59, 999));
    // The sum would fall in year 10000, past the last value the type can hold.
    EXPECT_THROW(DateTime(9999, 12, 31, 23, 59).AddMinutes(1), std::out_of_range);
    EXPECT_THROW(DateTime(1, 1, 1).AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime(2026, 2, 30), std::out_of_range);
    EXPECT_LT(DateTime(2026, 1, 1), DateTime(2026, 1, 1, 0, 0, 0, 1));
}

TEST(TimeSpanTest, ComponentsOfPastAndFutureSpans) {
    const DateTime now(2026, 5, 10, 12, 0, 0);
    struct Case {
        // The span is now minus this time, so a past time gives positive components and a future
        // one negative.
        DateTime then;
        int days, hours, minutes, seconds;
        // This is the length of the whole span, unlike the minutes component: 1 day, 1 h, 4 min
        // and 40 s is 1440 + 60 + 4 minutes plus 40/60.
        double totalMinutes;
    };
    const Case cases[] = {
        {DateTime(2026, 5, 10, 11, 30, 0), 0, 0, 30, 0, 30.0},            // 30 min ago
        {DateTime(2026, 5, 9, 10, 55, 20), 1, 1, 4, 40, 1504.0 + 40.0 / 60},
        {DateTime(2026, 5, 10, 12, 4, 0), 0, 0, -4, 0, -4.0},             // due in 4 minutes
        {DateTime(2026, 5, 11, 14, 3, 30), -1, -2, -3, -30, -(1563.5)},   // a day and more ahead
        {DateTime(2026, 5, 10, 12, 0, 0), 0, 0, 0, 0, 0.0},
        {DateTime(2026, 5, 10, 11, 10, 0), 0, 0, 50, 0, 50.0},
        {DateTime(2026, 5, 10, 10, 59, 59), 0, 1, 0, 1, 60.0 + 1.0 / 60},
    };
    for (const Case& c : cases) {
        const TimeSpan span = now - c.then;
        EXPECT_EQ(span.Days(), c.days) << c.then.Format();
        // Components are cut towards zero and share the sign of the span. For 1563.5 minutes ahead
        // they are -1, -2, -3 and -30, not a rounded-down day with positive remainders.
        EXPECT_EQ(span.Hours(), c.hours) << c.then.Format();
        EXPECT_EQ(span.Minutes(), c.minutes) << c.then.Format();
        EXPECT_EQ(span.Seconds(), c.seconds) << c.then.Format();
        EXPECT_DOUBLE_EQ(span.TotalMinutes(), c.totalMinutes) << c.then.Format();
        EXPECT_DOUBLE_EQ(span.TotalSeconds(), c.totalMinutes * 60) << c.then.Format();
        EXPECT_EQ((c.then - now), -span);
    }
    // Spans across a month end and a leap day.
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 28)).Days(), 2);
    EXPECT_EQ((DateTime(2025, 3, 1) - DateTime(2025, 2, 28)).Days(), 1);
    // -1.5 minutes splits into -1 minute and -30 seconds.
    EXPECT_EQ(TimeSpan::FromMinutes(-1.5).Seconds(), -30);
    // 0.4 ms is below the millisecond resolution and becomes zero.
    EXPECT_EQ(TimeSpan::FromSeconds(0.0004).TotalMilliseconds(), 0);
}

TEST(ClockTest, FakeClockIsSetAndAdvancedExplicitly) {
    // The test keeps its own shared pointer so that it can move the clock after handing it over.
    auto fake = std::make_shared<FakeClock>(DateTime(2026, 12, 23, 8, 0, 0));
    Clock::SetSource(fake);
    EXPECT_EQ(Clock::Now(), DateTime(2026, 12, 23, 8, 0, 0));
    EXPECT_EQ(Clock::Now(), DateTime(2026, 12, 23, 8, 0, 0));  // does not move by itself
    fake->AdvanceMinutes(61);
    fake->AdvanceSeconds(0.5);
    EXPECT_EQ(Clock::Now(), DateTime(2026, 12, 23, 9, 1, 0, 500));
    fake->Set(DateTime(2027, 1, 1));
    EXPECT_EQ(Clock::Now().Format(), "2027-01-01 00:00:00");
    // A null source brings back real time.
    Clock::SetSource(nullptr);
    const DateTime real = Clock::Now();
    EXPECT_GE(real.Year(), 2024);
    // Format drops the milliseconds, so they are taken off before comparing.
    EXPECT_EQ(DateTime::Parse(real.Format()), real.AddMilliseconds(-real.Millisecond()));
}

}  // namespace
}  // namespace tako
