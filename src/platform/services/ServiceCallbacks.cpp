/*
 * Holds posted callbacks in one process-wide queue under a mutex and runs the due ones from Drain.
 * Time is counted in drains: each accepted drain raises the counter, and an entry is due once the
 * counter reaches its number. Callbacks run and are destroyed outside the lock, so they can post
 * again without deadlock.
 */
#include "platform/services/ServiceCallbacks.h"

#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/io/Log.h"

namespace tako {

namespace {

struct Entry {
    std::int64_t due;
    std::function<void()> callback;
};

struct Queue {
    std::mutex mutex;
    std::vector<Entry> entries;  // in posting order
    std::int64_t drains = 0;
    bool draining = false;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void ServiceCallbacks::Post(std::function<void()> callback) { PostAfterFrames(1, std::move(callback)); }

void ServiceCallbacks::PostAfterFrames(int frames, std::function<void()> callback) {
    if (!callback) return;
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    // With 5 drains begun, a delay of 1 is due at drain 6. Posted from a callback during drain 6,
    // it is due at 7.
    queue.entries.push_back({queue.drains + (frames < 1 ? 1 : frames), std::move(callback)});
}

int ServiceCallbacks::Drain() {
    Queue& queue = TheQueue();
    std::vector<Entry> due;
    {
        std::lock_guard lock(queue.mutex);
        if (queue.draining) {
            Log::PlatformWarning("Service callbacks: drain requested while a drain is running; ignored");
            return 0;
        }
        queue.draining = true;
        const std::int64_t now = ++queue.drains;
        std::vector<Entry> waiting;
        // Splitting in one pass keeps the posting order in both lists.
        for (Entry& entry : queue.entries) {
            (entry.due <= now ? due : waiting).push_back(std::move(entry));
        }
        queue.entries = std::move(waiting);
    }
    for (Entry& entry : due) {
        CallGuarded("service callback", entry.callback);
    }
    {
        // The flag is cleared only after the last callback; until then a nested Drain returns 0.
        std::lock_guard lock(queue.mutex);
        queue.draining = false;
    }
    return static_cast<int>(due.size());
}

std::size_t ServiceCallbacks::Pending() {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return queue.entries.size();
}

std::int64_t ServiceCallbacks::DrainCount() {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return queue.drains;
}

void ServiceCallbacks::Clear() {
    Queue& queue = TheQueue();
    std::vector<Entry> dropped;
    {
        std::lock_guard lock(queue.mutex);
        dropped = std::move(queue.entries);
        queue.entries.clear();
    }
    // Destroyed outside the lock: a captured object's destructor may post.
}

}  // namespace tako
