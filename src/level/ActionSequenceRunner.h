#pragma once

#include "level/ActionSequencer.h"
#include "level/ISequenceRunner.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace tako {

// A component's way into the scene's shared action queue: appends steps with their continuations and starts,
// locks or continues the queue. Every runner of a scene drives the same queue, so any of them may continue a
// sequence that another queued. Animation events reach ContinueSequence by name (the screen fader's clips).
class ActionSequenceRunner : public Component, public ISequenceRunner<ActionSequencer, SequenceAction> {
    TAKO_COMPONENT(ActionSequenceRunner, Component)

public:
    // Below this wait a step continues at once.
    static constexpr float MinimumWait = 0.01f;

    // Finds the ActionSequencer of the scene object "ActionSequencer".
    void Created() override;

    ActionSequencer* Sequencer() const override { return _actionSequencer.Get(); }
    void SetSequencer(ActionSequencer* sequencer) override { _actionSequencer = sequencer; }

    void LockSequence() override;
    void StartSequence() override;
    // Clears the lock, then runs the next entry.
    void ContinueSequence() override;
    void QueueSequence(SequenceAction sequenceItem, bool continueToNext) override;
    void QueueSequence(SequenceAction sequenceItem, float time) override;
    void QueueSequence(SequenceAction sequenceItem, double time) {
        QueueSequence(std::move(sequenceItem), static_cast<float>(time));
    }
    // An integer would fit both forms; say `true`/`false` or a float time.
    void QueueSequence(SequenceAction sequenceItem, int) = delete;

    // Waits `time` seconds on this runner, then continues the queue.
    void wait(float time);
    // Stops this runner's waits and empties and unlocks the queue.
    void ResetSequence();

private:
    // The sequencer, or an error naming this runner when there is none.
    ActionSequencer& RequireSequencer() const;
    // False when the routine could not start (the runner's object is inactive).
    bool StartWait(float time);
    Routine WaitThenContinue(float time);

    Ref<ActionSequencer> _actionSequencer;
};

}  // namespace tako
