/*
 * Takes one entry per call, so the queue moves on only when processing is called again; an empty
 * std::function is dropped uncalled, since calling it would throw.
 */
#include "level/ActionSequencer.h"

#include <utility>

namespace tako {

void ActionSequencer::Fields(FieldList<ActionSequencer>& f) { f.Add("_lock", &ActionSequencer::_lock); }

void ActionSequencer::ProcessSequenceQueue() {
    if (_sequenceQueue.empty() || _lock) {
        return;
    }
    SequenceAction entry = std::move(_sequenceQueue.front());
    _sequenceQueue.pop();
    if (entry) {
        entry();
    }
}

void ActionSequencer::ResetSequenceQueue() {
    _sequenceQueue = std::queue<SequenceAction>();
    _lock = false;
}

}  // namespace tako
