/*
 * Turns the child objects of a sequence into entries of the scene's shared action queue. Execute
 * walks the children once, wraps each queued step in a closure and hands it to the runner, which
 * is started after the walk. Steps of kind WHENDONE bypass the queue.
 */
#include "level/EventObjectSequencer.h"

#include "level/ActionSequenceRunner.h"
#include "level/EventObject.h"
#include "level/EventObjectSequenceDetail.h"
#include "level/GameLevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"

namespace tako {

namespace {

// A queue item that runs one step; the step, level and source may be gone by the time it runs.
SequenceAction StepAction(EventObject& step, GameLevelManager* levelManager, SceneObject* source) {
    // Holds Refs instead of raw pointers because waits and other sequences may come before this
    // entry. A destroyed step makes the entry do nothing, while a destroyed level or source
    // reaches the step as null.
    return [step = Ref<EventObject>(&step), level = Ref<GameLevelManager>(levelManager),
            from = Ref<SceneObject>(source)]() {
        if (EventObject* e = step.Get()) {
            e->Execute(level.Get(), from.Get());
        }
    };
}

}  // namespace

void EventObjectSequencer::Fields(FieldList<EventObjectSequencer>& f) {
    f.Add("_eventObjects", &EventObjectSequencer::_eventObjects)
        .Add("_eventObjectSeqDetails", &EventObjectSequencer::_eventObjectSeqDetails);
}

GameLevelManager* EventObjectSequencer::LevelManager() const { return _levelManager.Get(); }

void EventObjectSequencer::Start() {
    if (SceneObject* level = SceneObject::Find("GameLevelManager")) {
        _levelManager = level->GetComponent<GameLevelManager>();
    }
    _sequenceRunner = GetComponent<ActionSequenceRunner>();
}

// Repeats the lookup while the reference is empty, so Execute does not depend on Start having run
// first.
ActionSequenceRunner* EventObjectSequencer::Runner() {
    if (_sequenceRunner.Get() == nullptr) {
        _sequenceRunner = GetComponent<ActionSequenceRunner>();
    }
    return _sequenceRunner.Get();
}

void EventObjectSequencer::Execute(GameLevelManager* levelManager, SceneObject* source) {
    // The argument only fills an empty reference. The steps get the argument whenever it is not
    // null, so they may work on a different level from the one LevelManager() returns.
    if (_levelManager.Get() == nullptr) {
        _levelManager = levelManager;
    }
    GameLevelManager* level = levelManager != nullptr ? levelManager : _levelManager.Get();
    ActionSequenceRunner* runner = Runner();
    // Checked before the walk, so that no step runs, not even a WHENDONE one, when the rest could
    // not be queued.
    if (runner == nullptr || runner->Sequencer() == nullptr) {
        Log::Error("Event sequence \"" + Name() + "\" has no action sequence runner");
        return;
    }
    for (SceneObject* child : Owner().Children()) {
        EventObject* step = child->GetComponent<EventObject>();
        const EventObjectSequenceDetail* detail = child->GetComponent<EventObjectSequenceDetail>();
        if (step == nullptr || detail == nullptr) {
            Log::Error("Event step \"" + child->Name() + "\" of sequence \"" + Name() + "\" has no " +
                       (step == nullptr ? "EventObject" : "EventObjectSequenceDetail") + "; skipped");
            continue;
        }
        switch (detail->sequenceType) {
            case SequenceType::IMMEDIATELY:
                runner->QueueSequence(StepAction(*step, level, source), true);
                break;
            case SequenceType::WHENDONE:
                // For children A (IMMEDIATELY), B (WHENDONE) and C (AFTERDELAY, 2 seconds) on an
                // idle queue, B runs here first, then A and C from the queue, followed by the
                // wait.
                step->Execute(level, source);
                break;
            case SequenceType::AFTERDELAY:
                runner->QueueSequence(StepAction(*step, level, source), detail->delayTime);
                break;
        }
    }
    runner->StartSequence();
}

}  // namespace tako
