#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Routine.h"

namespace tako {

class Component;

// Runs the timed routines: records of started roots, and one FIFO queue per resume point.
class RoutineScheduler {
public:
    RoutineHandle Start(Component& host, Routine routine);
    void Stop(RoutineHandle handle);
    // Only routines hosted on `host`.
    void StopAllOf(const Component& host);
    bool IsRunning(RoutineHandle handle) const;
    bool IsHostedOn(RoutineHandle handle, const Component& host) const;

    void BeginWait(Routine::Handle waiting, detail::WaitKind kind, double seconds, std::function<bool()> predicate);

    // Phase 6: frame waits and due seconds waits, WaitUntil/WaitWhile checks.
    void RunFrameWaits(int frame, double now);
    // Phase 4, after each step's contacts.
    void RunFixedStepWaits(std::int64_t step);
    // Phase 12.
    void RunEndOfFrameWaits(int frame);

    // Destroys every routine frame (quit, reset).
    void Clear();
    int RunningCount() const;

    // Clocks the scheduler reads when a wait begins.
    int currentFrame = 0;
    std::int64_t currentStep = 0;
    double currentNow = 0.0;

private:
    struct Record {
        std::uint32_t generation = 1;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
        Routine::Handle root;
        std::coroutine_handle<> resumePoint;
        Component* host = nullptr;
        // the current wait
        detail::WaitKind kind = detail::WaitKind::NextFrame;
        double due = 0.0;
        int beginFrame = 0;
        std::int64_t beginStep = 0;
        std::uint64_t waitSerial = 0;
        std::function<bool()> predicate;
    };
    struct Entry {
        std::uint32_t slot;
        std::uint64_t waitSerial;
    };

    Record* Live(std::uint32_t slot, std::uint64_t waitSerial);
    const Record* Find(RoutineHandle handle) const;
    void Resume(std::uint32_t slot, std::coroutine_handle<> point);
    void Finish(std::uint32_t slot);
    template <class DueFn>
    void RunQueue(std::vector<Entry>& queue, DueFn isDue);

    std::deque<Record> _records;  // index 0 unused
    std::vector<std::uint32_t> _free;
    std::vector<Entry> _frameQueue;
    std::vector<Entry> _fixedQueue;
    std::vector<Entry> _endQueue;
    std::vector<Entry> _pass;
    std::vector<Entry> _kept;
    std::uint64_t _nextSerial = 1;
    int _running = 0;
};

}  // namespace tako
