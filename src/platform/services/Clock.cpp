/*
 * Answers the current local date and time from an installed source, or from the system clock when
 * there is none. The source pointer is the only shared state and sits behind a mutex.
 */
#include "platform/services/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <utility>

namespace tako {

namespace {

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<IClockSource> source;
};

ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

DateTime LocalClockSource::Now() const {
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is negative for times before the epoch, and the call below turns that into 0.
    const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // A leap second shows as :60; keep it inside the minute.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // tm counts years from 1900 and months from 0, hence the offsets. A date that FromParts
    // rejects gives a default DateTime.
    const auto value = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                           local.tm_min, second, ms < 0 ? 0 : ms);
    return value ? *value : DateTime();
}

DateTime Clock::Now() {
    // The shared pointer is copied under the lock, so the source stays alive through its Now()
    // even if SetSource replaces it meanwhile, and a source may itself call Clock.
    std::shared_ptr<IClockSource> source;
    {
        std::lock_guard lock(State().mutex);
        source = State().source;
    }
    if (source) return source->Now();
    static const LocalClockSource local;
    return local.Now();
}

void Clock::SetSource(std::shared_ptr<IClockSource> source) {
    std::lock_guard lock(State().mutex);
    State().source = std::move(source);
}

}  // namespace tako
