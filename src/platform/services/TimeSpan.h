#pragma once

#include <compare>
#include <cstdint>

namespace tako {

// A signed length of time in milliseconds. The components (Days, Hours, Minutes, Seconds, Milliseconds) are
// those of the whole span, each truncated toward zero, so a negative span has negative components:
// -(1 day 2 h 3 min) gives Days -1, Hours -2, Minutes -3.
class TimeSpan {
public:
    static constexpr std::int64_t MsPerSecond = 1000;
    static constexpr std::int64_t MsPerMinute = 60 * MsPerSecond;
    static constexpr std::int64_t MsPerHour = 60 * MsPerMinute;
    static constexpr std::int64_t MsPerDay = 24 * MsPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t milliseconds) : _ms(milliseconds) {}

    static constexpr TimeSpan FromMilliseconds(std::int64_t ms) { return TimeSpan(ms); }
    static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(Round(s * MsPerSecond)); }
    static constexpr TimeSpan FromMinutes(double m) { return TimeSpan(Round(m * MsPerMinute)); }
    static constexpr TimeSpan FromHours(double h) { return TimeSpan(Round(h * MsPerHour)); }
    static constexpr TimeSpan FromDays(double d) { return TimeSpan(Round(d * MsPerDay)); }

    constexpr int Days() const { return static_cast<int>(_ms / MsPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ms / MsPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ms / MsPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ms / MsPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ms % MsPerSecond); }

    constexpr double TotalDays() const { return static_cast<double>(_ms) / MsPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ms) / MsPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ms) / MsPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ms) / MsPerSecond; }
    constexpr std::int64_t TotalMilliseconds() const { return _ms; }

    constexpr TimeSpan operator-() const { return TimeSpan(-_ms); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ms + o._ms); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ms - o._ms); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    // Half away from zero, so FromSeconds(-0.5) and FromSeconds(0.5) mirror each other.
    static constexpr std::int64_t Round(double ms) {
        return static_cast<std::int64_t>(ms < 0 ? ms - 0.5 : ms + 0.5);
    }

    std::int64_t _ms = 0;
};

}  // namespace tako
