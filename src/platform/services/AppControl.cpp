/*
 * Keeps a target frame rate and a background handler with its request count in one process-wide
 * state, and guards every read and write of them with the same mutex.
 */
#include "platform/services/AppControl.h"

#include <mutex>
#include <utility>

namespace tako {

namespace {

struct AppState {
    std::mutex mutex;
    int targetFrameRate = -1;
    int backgroundRequests = 0;
    std::function<void()> backgroundHandler;
};

AppState& State() {
    static AppState state;
    return state;
}

}  // namespace

void AppControl::SetTargetFrameRate(int framesPerSecond) {
    std::lock_guard lock(State().mutex);
    State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

int AppControl::TargetFrameRate() {
    std::lock_guard lock(State().mutex);
    return State().targetFrameRate;
}

void AppControl::SendToBackground() {
    // The handler is copied under the lock and called after it is released. The mutex is not
    // recursive, so a handler that calls back into AppControl would otherwise deadlock.
    std::function<void()> handler;
    {
        std::lock_guard lock(State().mutex);
        ++State().backgroundRequests;
        handler = State().backgroundHandler;
    }
    if (handler) handler();
}

int AppControl::BackgroundRequests() {
    std::lock_guard lock(State().mutex);
    return State().backgroundRequests;
}

void AppControl::SetBackgroundHandler(std::function<void()> handler) {
    std::lock_guard lock(State().mutex);
    State().backgroundHandler = std::move(handler);
    State().backgroundRequests = 0;
}

}  // namespace tako
