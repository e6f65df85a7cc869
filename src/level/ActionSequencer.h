#pragma once

#include <functional>
#include <queue>

#include "level/ISequencer.h"
#include "platform/core/Component.h"

namespace tako {

// A parameterless step of a sequence.
using SequenceAction = std::function<void()>;

// The scene's one shared queue of actions, on the scene object "ActionSequencer". Every sequence of the scene
// goes through it, so sequences run one after the other in queuing order and a pause in one holds back the
// others.
class ActionSequencer : public Component, public ISequencer<SequenceAction> {
    TAKO_COMPONENT(ActionSequencer, Component)

public:
    bool Lock() const override { return _lock; }
    void SetLock(bool lock) override { _lock = lock; }
    std::queue<SequenceAction>& SequenceQueue() override { return _sequenceQueue; }
    void SetSequenceQueue(std::queue<SequenceAction> queue) override { _sequenceQueue = std::move(queue); }

    // Takes the first entry out and runs it, unless the queue is empty or locked. The entry leaves the queue
    // before it runs, so an entry that continues the queue runs the next one inside this call; an entry that
    // throws leaves the rest queued and the lock as it was.
    void ProcessSequenceQueue() override;
    // Empty and unlocked.
    void ResetSequenceQueue();

    static void Fields(FieldList<ActionSequencer>& f);

private:
    bool _lock = false;
    std::queue<SequenceAction> _sequenceQueue;
};

}  // namespace tako
