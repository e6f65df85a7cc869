#pragma once

#include <mutex>

#include "platform/services/Clock.h"

namespace tako {

// A clock for tests: it shows what it was set to and moves only when advanced.
class FakeClock final : public IClockSource {
public:
    explicit FakeClock(DateTime start = DateTime(2026, 1, 1)) : _now(start) {}

    DateTime Now() const override {
        std::lock_guard lock(_mutex);
        return _now;
    }
    void Set(DateTime now) {
        std::lock_guard lock(_mutex);
        _now = now;
    }
    void Advance(TimeSpan span) {
        std::lock_guard lock(_mutex);
        _now = _now + span;
    }
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }
    void AdvanceMinutes(double minutes) { Advance(TimeSpan::FromMinutes(minutes)); }

private:
    mutable std::mutex _mutex;
    DateTime _now;
};

}  // namespace tako
