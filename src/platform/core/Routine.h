#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace tako {

// Handle to a started routine. Empty when starting failed.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsEmpty() const { return _slot == 0; }
    explicit operator bool() const { return !IsEmpty(); }
    // Started, and neither finished nor stopped.
    bool IsRunning() const;

    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

// A timed routine: a C++20 coroutine body, started on a host component with StartRoutine. Bodies are member or
// free functions taking their parameters by value (never capturing lambdas).
class Routine {
public:
    struct promise_type {
        Routine get_return_object() noexcept { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        std::coroutine_handle<> continuation;  // the awaiting parent, for nested routines
        std::uint32_t record = 0;              // the scheduler's record of the started root
        std::exception_ptr exception;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // co_await Child(args...): the child runs inline to its first wait; the parent continues when it returns.
    // An exception escaping the child is rethrown in the parent.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().continuation = parent;
            child.promise().record = parent.promise().record;
            return child;
        }
        void await_resume() {
            if (child && child.promise().exception) {
                std::rethrow_exception(child.promise().exception);
            }
        }
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{_handle}; }

private:
    void Destroy() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

namespace detail {
enum class WaitKind { Seconds, NextFrame, NextFixedStep, EndOfFrame, Until, While };
void BeginWait(Routine::Handle waiting, WaitKind kind, double seconds, std::function<bool()> predicate);
}  // namespace detail

// Resumes in the first later frame (phase 6) whose Time::Now() has reached Now() at the wait plus `seconds`
// (scaled time, compared in double). Always at least one frame.
struct WaitSeconds {
    double seconds = 0.0;
    template <class T>
        requires std::is_arithmetic_v<T>
    WaitSeconds(T s) : seconds(static_cast<double>(s)) {}

    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::BeginWait(h, detail::WaitKind::Seconds, seconds, {}); }
    void await_resume() noexcept {}
};

// Resumes in phase 6 of the next frame.
struct NextFrame {
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::BeginWait(h, detail::WaitKind::NextFrame, 0.0, {}); }
    void await_resume() noexcept {}
};

// Resumes at the end of the next fixed step (begun during a step: the following one).
struct NextFixedStep {
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::BeginWait(h, detail::WaitKind::NextFixedStep, 0.0, {}); }
    void await_resume() noexcept {}
};

// Resumes in the end-of-frame phase of the next frame.
struct EndOfFrame {
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::BeginWait(h, detail::WaitKind::EndOfFrame, 0.0, {}); }
    void await_resume() noexcept {}
};

// Checked in phase 6 of every later frame; resumes once the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::BeginWait(h, detail::WaitKind::Until, 0.0, predicate); }
    void await_resume() noexcept {}
};

// Checked in phase 6 of every later frame; resumes once the predicate no longer holds.
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::BeginWait(h, detail::WaitKind::While, 0.0, predicate); }
    void await_resume() noexcept {}
};

}  // namespace tako
