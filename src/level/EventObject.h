#pragma once

#include <string>

#include "platform/core/Component.h"

namespace tako {

class GameLevelManager;
class SceneObject;

// One step of a scripted sequence: the component on a child of an EventObjectSequencer that performs one change
// of the level. Kinds that take time clear IsDone when they start and set it when their work has finished.
class EventObject : public Component {
    TAKO_COMPONENT(EventObject, Component)

public:
    bool IsDone = false;

    // Performs the step for the level, on behalf of `source` (the trigger's object, or a popup's source); either
    // may be null. The base does nothing and gives false.
    virtual bool Execute(GameLevelManager* levelManager, SceneObject* source);
    // A label of the kind, for logs and tools.
    virtual std::string StringInfo() const { return "NONE"; }

    static void Fields(FieldList<EventObject>& f) { f.Add("IsDone", &EventObject::IsDone); }
};

}  // namespace tako
