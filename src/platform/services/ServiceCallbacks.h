#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tako {

// The main-thread queue of outside-service callbacks. Any thread may post; the main loop drains the queue once
// per frame, between frames. Callbacks run in the order they were posted, never inside another callback: one
// posted while the queue drains is delivered at the next drain. A callback that throws is logged as a platform
// error and the rest still run.
class ServiceCallbacks {
public:
    // Delivered at the next drain.
    static void Post(std::function<void()> callback);
    // Delivered at the `frames`-th drain from now (1 = the next drain; values below 1 count as 1).
    static void PostAfterFrames(int frames, std::function<void()> callback);

    // Runs every callback that is due, in posting order; returns how many ran. A drain asked for while one is
    // running (from a callback, or from a second thread) runs nothing and returns 0.
    static int Drain();

    // Callbacks waiting, due or not.
    static std::size_t Pending();
    // Number of drains begun so far.
    static std::int64_t DrainCount();
    // Drops every waiting callback (tests, shutdown).
    static void Clear();
};

}  // namespace tako
