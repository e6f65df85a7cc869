#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class ActionSequenceRunner;
class EventObject;
class EventObjectSequenceDetail;
class GameLevelManager;
class SceneObject;

// A scripted sequence: the direct children of its object are the steps, each with one EventObject and one
// EventObjectSequenceDetail. Executing it schedules the steps on the scene's shared action queue through its
// own ActionSequenceRunner and starts the queue. It keeps no state between executions.
class EventObjectSequencer : public Component {
    TAKO_COMPONENT(EventObjectSequencer, Component)

public:
    // Takes the level manager of "GameLevelManager" and the runner on its own object.
    void Start() override;

    // Schedules every step in child order: IMMEDIATELY queued to continue at once, WHENDONE run now, during the
    // walk, AFTERDELAY queued with its wait; then starts the queue. A step object without an EventObject or a
    // detail is reported and skipped.
    void Execute(GameLevelManager* levelManager, SceneObject* source);

    GameLevelManager* LevelManager() const;

    static void Fields(FieldList<EventObjectSequencer>& f);

private:
    ActionSequenceRunner* Runner();

    Ref<GameLevelManager> _levelManager;
    Ref<ActionSequenceRunner> _sequenceRunner;
    // Authored only: the steps are taken from the children.
    std::vector<Ref<EventObject>> _eventObjects;
    std::vector<Ref<EventObjectSequenceDetail>> _eventObjectSeqDetails;
};

}  // namespace tako
