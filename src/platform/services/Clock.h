#pragma once

#include <memory>

#include "platform/services/DateTime.h"

namespace tako {

// Where Clock::Now reads the time.
class IClockSource {
public:
    virtual ~IClockSource() = default;
    virtual DateTime Now() const = 0;
};

// The device's local wall clock.
class LocalClockSource final : public IClockSource {
public:
    DateTime Now() const override;
};

// The device's local date and time. Thread-safe.
class Clock {
public:
    static DateTime Now();
    // Null restores the local clock.
    static void SetSource(std::shared_ptr<IClockSource> source);
};

}  // namespace tako
