/*
 * Drives coroutine bodies from their first run to their destruction. Start runs a body inline
 * until it waits; a wait goes through BeginWait, which fills in the routine's record and queues a
 * slot and serial pair; the Run functions later hand the due ones to Resume, and Finish frees the
 * record. Stopping a routine leaves its queue entry behind, and Live drops it later because the
 * serial no longer matches. The clock fields currentFrame, currentStep and currentNow must be up
 * to date before routine code runs, since waits are measured from them.
 */
#include "platform/core/RoutineScheduler.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace tako {

namespace {
// Frame times summed in binary fall a hair short of their decimal totals (ten 0.02 s frames give
// 0.19999999999999998); the same tolerance as the fixed-step loop keeps a 0.2 s wait at ten frames.
constexpr double SecondsTolerance = 1e-9;

std::string HostName(const Component* host) {
    if (host == nullptr) {
        return "routine";
    }
    return "routine on " + host->GetTypeInfo().Name() + " of \"" + host->Name() + "\"";
}
}  // namespace

// Control passes straight to the awaiting parent, or back to whoever called resume() when there is
// none. The finished frame stays suspended here, so Resume can still ask done() and read the
// stored exception before destroying it.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    if (self.promise().continuation) {
        return self.promise().continuation;
    }
    return std::noop_coroutine();
}

bool RoutineHandle::IsRunning() const { return Engine::Instance().GetWorld().Routines().IsRunning(*this); }

namespace detail {
void BeginWait(Routine::Handle waiting, WaitKind kind, double seconds, std::function<bool()> predicate) {
    Engine::Instance().GetWorld().Routines().BeginWait(waiting, kind, seconds, std::move(predicate));
}
}  // namespace detail

// Returns an empty handle when refused. Otherwise the body has run to its first wait before this
// returns, so the handle may already be finished.
RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    if (!host.IsAlive() || host.IsDestroyed() || !host.Owner().ActiveInHierarchy()) {
        Log::PlatformWarning("StartRoutine refused: " + HostName(&host) + " is not active in hierarchy");
        return {};  // the body is destroyed unrun with `routine`
    }
    std::uint32_t slot = 0;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        if (_records.empty()) {
            _records.emplace_back();  // slot 0 stays unused
        }
        _records.emplace_back();
        slot = static_cast<std::uint32_t>(_records.size() - 1);
    }
    Record& rec = _records[slot];
    rec.inUse = true;
    rec.running = false;
    rec.stopRequested = false;
    rec.root = routine.Release();
    rec.root.promise().record = slot;
    rec.host = &host;
    ++host._routineCount;
    ++_running;
    // Copied before the body runs: Finish raises the generation, so a handle built afterwards from
    // a routine that ended at once would match the slot's next user.
    const RoutineHandle handle(slot, rec.generation);
    Resume(slot, rec.root);
    return handle;
}

// A handle matches only while its slot is in use under the same generation. After slot 3 at
// generation 1 finishes and is reused at generation 2, the old handle finds nothing.
const RoutineScheduler::Record* RoutineScheduler::Find(RoutineHandle handle) const {
    if (handle._slot == 0 || handle._slot >= _records.size()) {
        return nullptr;
    }
    const Record& rec = _records[handle._slot];
    if (!rec.inUse || rec.generation != handle._generation) {
        return nullptr;
    }
    return &rec;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Record* rec = Find(handle);
    return rec != nullptr && !rec->stopRequested;
}

bool RoutineScheduler::IsHostedOn(RoutineHandle handle, const Component& host) const {
    const Record* rec = Find(handle);
    return rec != nullptr && rec->host == &host;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    const Record* rec = Find(handle);
    if (rec == nullptr) {
        return;
    }
    // A routine that is executing, for instance one stopping itself, cannot have its frame
    // destroyed under it; Resume finishes it once control comes back.
    if (rec->running) {
        _records[handle._slot].stopRequested = true;  // takes effect when it next suspends
        return;
    }
    Finish(handle._slot);
}

void RoutineScheduler::StopAllOf(const Component& host) {
    if (host._routineCount == 0) {
        return;
    }
    for (std::uint32_t slot = 1; slot < _records.size() && host._routineCount > 0; ++slot) {
        Record& rec = _records[slot];
        if (rec.inUse && rec.host == &host) {
            Stop(RoutineHandle(slot, rec.generation));
        }
    }
}

// For a nested routine the record is the root's, copied down by ChildAwaiter, while resumePoint is
// the innermost waiting child. Resuming goes to that child and reaches the parent when it ends.
void RoutineScheduler::BeginWait(Routine::Handle waiting, detail::WaitKind kind, double seconds,
                                 std::function<bool()> predicate) {
    const std::uint32_t slot = waiting.promise().record;
    if (slot == 0 || slot >= _records.size() || !_records[slot].inUse) {
        Log::PlatformError("A routine waited without being started with StartRoutine; it never resumes");
        return;
    }
    Record& rec = _records[slot];
    rec.resumePoint = waiting;
    rec.kind = kind;
    rec.beginFrame = currentFrame;
    rec.beginStep = currentStep;
    // Begun at 3.0 with 0.5 s, due is 3.5. A zero or negative wait is due at once, but the frame
    // check in RunFrameWaits still holds it to the next frame.
    rec.due = currentNow + seconds;
    rec.predicate = std::move(predicate);
    rec.waitSerial = _nextSerial++;
    const Entry entry{slot, rec.waitSerial};
    switch (kind) {
        case detail::WaitKind::NextFixedStep: _fixedQueue.push_back(entry); break;
        case detail::WaitKind::EndOfFrame: _endQueue.push_back(entry); break;
        default: _frameQueue.push_back(entry); break;
    }
}

RoutineScheduler::Record* RoutineScheduler::Live(std::uint32_t slot, std::uint64_t waitSerial) {
    if (slot >= _records.size()) {
        return nullptr;
    }
    Record& rec = _records[slot];
    if (!rec.inUse || rec.waitSerial != waitSerial || rec.running || rec.stopRequested) {
        return nullptr;
    }
    return &rec;
}

void RoutineScheduler::Resume(std::uint32_t slot, std::coroutine_handle<> point) {
    _records[slot].running = true;
    // Serial 0 marks no wait, and real serials start at 1. If it is still 0 after the body
    // suspends, BeginWait did not record a wait.
    _records[slot].waitSerial = 0;  // not waiting while it runs
    point.resume();
    Record& rec = _records[slot];
    rec.running = false;
    if (rec.root.done()) {
        if (rec.root.promise().exception) {
            ReportCaughtException(HostName(rec.host), rec.root.promise().exception);
        }
        Finish(slot);
    } else if (rec.stopRequested) {
        Finish(slot);
    } else if (rec.waitSerial == 0) {
        // Suspended on something that is not one of our waits: it could never resume.
        Log::PlatformError(HostName(rec.host) + " suspended on an unknown awaitable and was stopped");
        Finish(slot);
    }
}

// The record is emptied and its generation raised before the frame is destroyed, so destructors of
// the body's locals that call back into the scheduler already find this routine gone.
void RoutineScheduler::Finish(std::uint32_t slot) {
    Record& rec = _records[slot];
    Routine::Handle root = rec.root;
    if (rec.host != nullptr) {
        --rec.host->_routineCount;
    }
    rec.inUse = false;
    rec.running = false;
    rec.stopRequested = false;
    rec.root = {};
    rec.resumePoint = {};
    rec.host = nullptr;
    rec.waitSerial = 0;
    std::function<bool()> predicate = std::move(rec.predicate);
    rec.predicate = {};
    ++rec.generation;
    _free.push_back(slot);
    --_running;
    if (root) {
        root.destroy();  // also destroys awaited children, which the root's frame owns
    }
}

template <class DueFn>
void RoutineScheduler::RunQueue(std::vector<Entry>& queue, DueFn isDue) {
    // The queue is emptied first, so waits begun during the pass are left for a later one and end
    // up behind those kept. With A, B, C queued and only B due and waiting again, the result is A,
    // C, B.
    _pass.clear();
    _pass.swap(queue);
    _kept.clear();
    for (std::size_t i = 0; i < _pass.size(); ++i) {
        const Entry e = _pass[i];
        Record* rec = Live(e.slot, e.waitSerial);
        if (rec == nullptr) {
            continue;
        }
        bool due = false;
        bool failed = false;
        try {
            due = isDue(*rec);
        } catch (...) {
            ReportCaughtException(HostName(rec->host) + " (wait condition)", std::current_exception());
            failed = true;
        }
        if (failed) {
            Finish(e.slot);
        } else if (due) {
            Resume(e.slot, rec->resumePoint);
        } else {
            _kept.push_back(e);
        }
    }
    _kept.insert(_kept.end(), queue.begin(), queue.end());
    queue.swap(_kept);
    _kept.clear();
    _pass.clear();
}

void RoutineScheduler::RunFrameWaits(int frame, double now) {
    RunQueue(_frameQueue, [frame, now](Record& rec) {
        if (rec.beginFrame >= frame) {
            return false;  // every wait takes at least one frame
        }
        switch (rec.kind) {
            case detail::WaitKind::Seconds: return now + SecondsTolerance >= rec.due;
            // An unset predicate never satisfies Until, yet lets While resume on the next frame.
            case detail::WaitKind::Until: return rec.predicate && rec.predicate();
            case detail::WaitKind::While: return !rec.predicate || !rec.predicate();
            default: return true;
        }
    });
}

void RoutineScheduler::RunFixedStepWaits(std::int64_t step) {
    // Strictly later: a wait begun during step 5 is passed over after step 5 and resumes after
    // step 6.
    RunQueue(_fixedQueue, [step](Record& rec) { return rec.beginStep < step; });
}

void RoutineScheduler::RunEndOfFrameWaits(int frame) {
    RunQueue(_endQueue, [frame](Record& rec) { return rec.beginFrame < frame; });
}

void RoutineScheduler::Clear() {
    for (std::uint32_t slot = 1; slot < _records.size(); ++slot) {
        if (_records[slot].inUse) {
            // When Clear is called from inside a routine, that one is only marked here and is
            // destroyed by Resume once it suspends or returns.
            if (_records[slot].running) {
                _records[slot].stopRequested = true;
            } else {
                Finish(slot);
            }
        }
    }
    _frameQueue.clear();
    _fixedQueue.clear();
    _endQueue.clear();
}

int RoutineScheduler::RunningCount() const { return _running; }

}  // namespace tako
