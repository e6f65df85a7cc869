/*
 * Lets scene code queue actions on the scene's shared ActionSequencer and control when the queue
 * moves on. Each queued entry runs its action and then either continues the queue, locks it until
 * someone calls ContinueSequence, or locks it for a timed wait. The waits are routines hosted on
 * this component, so they depend on it staying alive and active.
 */
#include "level/ActionSequenceRunner.h"

#include <stdexcept>
#include <utility>

#include "platform/core/SceneObject.h"

namespace tako {

void ActionSequenceRunner::Created() {
    SceneObject* holder = SceneObject::Find("ActionSequencer");
    _actionSequencer = holder != nullptr ? holder->GetComponent<ActionSequencer>() : nullptr;
}

// The sequencer is looked up once in Created but checked on every use, so a scene without one
// fails with an exception at the first call that needs it.
ActionSequencer& ActionSequenceRunner::RequireSequencer() const {
    ActionSequencer* sequencer = _actionSequencer.Get();
    if (sequencer == nullptr) {
        throw std::runtime_error("ActionSequenceRunner on \"" + Name() + "\" has no ActionSequencer");
    }
    return *sequencer;
}

void ActionSequenceRunner::LockSequence() { RequireSequencer().SetLock(true); }

void ActionSequenceRunner::StartSequence() { RequireSequencer().ProcessSequenceQueue(); }

void ActionSequenceRunner::ContinueSequence() {
    ActionSequencer& sequencer = RequireSequencer();
    // The lock is released before the queue is processed, the same order the queued entries use.
    sequencer.SetLock(false);
    sequencer.ProcessSequenceQueue();
}

void ActionSequenceRunner::QueueSequence(SequenceAction sequenceItem, bool continueToNext) {
    ActionSequencer& sequencer = RequireSequencer();
    Ref<ActionSequencer> shared(sequencer);
    sequencer.SequenceQueue().push([shared, item = std::move(sequenceItem), continueToNext]() {
        if (item) {
            item();
        }
        // Checked only after the action has run, because the action itself may have removed the
        // sequencer.
        if (ActionSequencer* queue = shared.Get()) {
            if (continueToNext) {
                queue->SetLock(false);
                queue->ProcessSequenceQueue();
            } else {
                queue->SetLock(true);
            }
        }
    });
}

void ActionSequenceRunner::QueueSequence(SequenceAction sequenceItem, float time) {
    ActionSequencer& sequencer = RequireSequencer();
    Ref<ActionSequencer> shared(sequencer);
    // The entry may run long after it was queued, so it holds a Ref to this runner and checks it,
    // rather than capturing a bare `this`.
    Ref<ActionSequenceRunner> self(this);
    sequencer.SequenceQueue().push([shared, self, item = std::move(sequenceItem), time]() {
        if (item) {
            item();
        }
        ActionSequencer* queue = shared.Get();
        if (queue == nullptr) {
            return;
        }
        ActionSequenceRunner* runner = self.Get();
        // The wait begins before the lock is set, so the next entry runs `time` seconds after this step. A
        // wait that cannot be hosted (runner gone or inactive) continues at once instead of holding the
        // scene's queue for ever.
        if (time >= MinimumWait && runner != nullptr && runner->StartWait(time)) {
            queue->SetLock(true);
            return;
        }
        queue->SetLock(false);
        queue->ProcessSequenceQueue();
    });
}

void ActionSequenceRunner::wait(float time) { StartWait(time); }

// An empty handle means the routine could not be started, and the timed QueueSequence then
// continues at once.
bool ActionSequenceRunner::StartWait(float time) { return !StartRoutine(WaitThenContinue(time)).IsEmpty(); }

void ActionSequenceRunner::ResetSequence() {
    // Stopping the routines first keeps a pending wait from later calling ContinueSequence on the
    // reset queue. It ends every routine hosted on this component, not just waits.
    StopAllRoutines();
    RequireSequencer().ResetSequenceQueue();
}

Routine ActionSequenceRunner::WaitThenContinue(float time) {
    co_await WaitSeconds{time};
    ContinueSequence();
}

}  // namespace tako
