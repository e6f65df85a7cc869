#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/TimeSpan.h"

namespace tako {

// A local calendar date and time of day to the millisecond (proleptic Gregorian, years 1 to 9999, no time
// zone attached). Arithmetic is on the wall-clock value, as the device's local clock shows it.
class DateTime {
public:
    // 0001-01-01 00:00:00.000.
    constexpr DateTime() = default;
    // Throws std::out_of_range when a field is outside its range (month 1-12, day within the month...).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    // None when a field is outside its range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;

    // Throw std::out_of_range when the result leaves the years 1-9999.
    DateTime AddMilliseconds(std::int64_t ms) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    DateTime operator+(TimeSpan span) const { return AddMilliseconds(span.TotalMilliseconds()); }
    DateTime operator-(TimeSpan span) const { return AddMilliseconds(-span.TotalMilliseconds()); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(_ms - other._ms); }
    auto operator<=>(const DateTime&) const = default;

    // "yyyy-MM-dd HH:mm:ss" (24-hour clock, ASCII digits, independent of the locale; milliseconds are dropped).
    std::string Format() const;
    // Exactly the Format() layout and valid field values; anything else (extra characters included) is none.
    static std::optional<DateTime> Parse(std::string_view text);

    // Milliseconds since 0001-01-01 00:00:00.
    std::int64_t Ticks() const { return _ms; }

private:
    explicit DateTime(std::int64_t ms) : _ms(ms) {}

    std::int64_t _ms = 0;
};

}  // namespace tako
