/*
 * Converts between calendar fields and one count of milliseconds since 0001-01-01, on which
 * comparison and arithmetic work. FromParts checks the fields and builds the count; the
 * constructor and Parse both go through it, so they accept the same dates. The getters and Format
 * split the count again by division and remainder, which relies on it never being negative. The
 * Add methods end in AddMilliseconds, which holds the range check.
 */
#include "platform/services/DateTime.h"

#include <cmath>
#include <stdexcept>

namespace tako {

namespace {

constexpr int MinYear = 1;
constexpr int MaxYear = 9999;

constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int y, int m) {
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : Days[m - 1];
}

// Days from 0001-01-01 to the given date (era-based day count, March-first years).
constexpr std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps it from shifting other months.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = y / 400;  // y >= 0 here
    const std::int64_t yoe = y - era * 400;
    // Months run from March as 0, and (153 * month + 2) / 5 gives the days before each: 31 for
    // April, 61 for May. For 2024-03-01 the day of year is 0, the day of era 8766 and the result
    // 738945.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0000-03-01 based, shifted so that 0001-01-01 is day 0
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil for days from 0 up.
constexpr Civil CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 306;
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
}

static_assert(DaysFromCivil(1, 1, 1) == 0);
static_assert(CivilFromDays(0).year == 1 && CivilFromDays(0).month == 1 && CivilFromDays(0).day == 1);

// The last millisecond of 9999-12-31: the start of the following day, less one.
constexpr std::int64_t MaxMs = (DaysFromCivil(MaxYear, 12, 31) + 1) * TimeSpan::MsPerDay - 1;

std::int64_t ToMs(double value) {
    const double rounded = std::round(value);
    // The limit lies below the largest 64-bit integer, so the cast cannot overflow. The comparison
    // is negated so that NaN, which compares false, is refused too.
    if (!(std::fabs(rounded) <= 9.0e18)) throw std::out_of_range("DateTime: offset out of range");
    return static_cast<std::int64_t>(rounded);
}

// Fills from the right and pads with zeros, so 7 at width 2 gives "07". The width must not exceed
// the buffer's 8.
void AppendDigits(std::string& out, int value, int width) {
    char buffer[8];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buffer, static_cast<std::size_t>(width));
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    if (year < MinYear || year > MaxYear || month < 1 || month > 12) return std::nullopt;
    // The month must be checked before this, since DaysInMonth uses it as an array index.
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (millisecond < 0 || millisecond > 999) return std::nullopt;
    const std::int64_t ms = DaysFromCivil(year, month, day) * TimeSpan::MsPerDay + hour * TimeSpan::MsPerHour +
                            minute * TimeSpan::MsPerMinute + second * TimeSpan::MsPerSecond + millisecond;
    return DateTime(ms);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const auto value = FromParts(year, month, day, hour, minute, second, millisecond);
    if (!value) throw std::out_of_range("DateTime: field out of range");
    _ms = value->_ms;
}

int DateTime::Year() const { return CivilFromDays(_ms / TimeSpan::MsPerDay).year; }
int DateTime::Month() const { return CivilFromDays(_ms / TimeSpan::MsPerDay).month; }
int DateTime::Day() const { return CivilFromDays(_ms / TimeSpan::MsPerDay).day; }
int DateTime::Hour() const { return static_cast<int>(_ms % TimeSpan::MsPerDay / TimeSpan::MsPerHour); }
int DateTime::Minute() const { return static_cast<int>(_ms % TimeSpan::MsPerHour / TimeSpan::MsPerMinute); }
int DateTime::Second() const { return static_cast<int>(_ms % TimeSpan::MsPerMinute / TimeSpan::MsPerSecond); }
int DateTime::Millisecond() const { return static_cast<int>(_ms % TimeSpan::MsPerSecond); }

DateTime DateTime::AddMilliseconds(std::int64_t ms) const {
    // Compares against the room left on each side instead of adding first, so a huge offset cannot
    // overflow the sum.
    if ((ms > 0 && ms > MaxMs - _ms) || (ms < 0 && -ms > _ms)) {
        throw std::out_of_range("DateTime: result outside the years 1-9999");
    }
    return DateTime(_ms + ms);
}

// The fractional amounts are rounded to whole milliseconds, halves away from zero: 0.0016 seconds
// adds 2.
DateTime DateTime::AddSeconds(double seconds) const { return AddMilliseconds(ToMs(seconds * TimeSpan::MsPerSecond)); }
DateTime DateTime::AddMinutes(double minutes) const { return AddMilliseconds(ToMs(minutes * TimeSpan::MsPerMinute)); }
DateTime DateTime::AddHours(double hours) const { return AddMilliseconds(ToMs(hours * TimeSpan::MsPerHour)); }
DateTime DateTime::AddDays(double days) const { return AddMilliseconds(ToMs(days * TimeSpan::MsPerDay)); }

std::string DateTime::Format() const {
    const Civil date = CivilFromDays(_ms / TimeSpan::MsPerDay);
    std::string out;
    out.reserve(19);
    AppendDigits(out, date.year, 4);
    out += '-';
    AppendDigits(out, date.month, 2);
    out += '-';
    AppendDigits(out, date.day, 2);
    out += ' ';
    AppendDigits(out, Hour(), 2);
    out += ':';
    AppendDigits(out, Minute(), 2);
    out += ':';
    AppendDigits(out, Second(), 2);
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    constexpr std::string_view Layout = "dddd-dd-dd dd:dd:dd";
    if (text.size() != Layout.size()) return std::nullopt;
    for (std::size_t i = 0; i < Layout.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A d in the layout stands for one digit; other characters must match exactly.
        if (Layout[i] == 'd' ? !digit : text[i] != Layout[i]) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t width) {
        int value = 0;
        for (std::size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    // The layout alone would let 2024-02-30 through; FromParts refuses it. Milliseconds default to
    // 0.
    return FromParts(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2));
}

}  // namespace tako
