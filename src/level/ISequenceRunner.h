#pragma once

namespace tako {

// Queues items on a shared sequencer and drives it. Each queued item decides by its continuation whether the
// queue goes on at once, stops until continued, or goes on after a wait.
template <class TSequencer, class TItem>
class ISequenceRunner {
public:
    virtual ~ISequenceRunner() = default;

    virtual TSequencer* Sequencer() const = 0;
    virtual void SetSequencer(TSequencer* sequencer) = 0;
    virtual void LockSequence() = 0;
    virtual void StartSequence() = 0;
    virtual void ContinueSequence() = 0;
    // The item, then ContinueSequence() when continueToNext, else LockSequence().
    virtual void QueueSequence(TItem sequenceItem, bool continueToNext) = 0;
    // The item, then the queue goes on after `time` seconds (at once below 0.01 s).
    virtual void QueueSequence(TItem sequenceItem, float time) = 0;
};

}  // namespace tako
