/*
 * Declares an event step made of a target object and the active state to give it, both authored
 * through Fields() and applied by a routine that Execute() starts.
 */
#pragma once

#include "level/EventObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace tako {

// Step: switches a scene object on or off.
class GameObectEventObject : public EventObject {
    TAKO_COMPONENT(GameObectEventObject, EventObject)

public:
    // Returns false, with no routine started, when no target is set.
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override;
    std::string StringInfo() const override { return "GameObject Toggle"; }

    Ref<SceneObject> _toggleObject;
    // The state to set, not a flip: running the step twice leaves the object as after the first
    // time.
    bool _toggleValue = true;

    static void Fields(FieldList<GameObectEventObject>& f) {
        f.Add("_toggleObject", &GameObectEventObject::_toggleObject)
            .Add("_toggleValue", &GameObectEventObject::_toggleValue);
    }

private:
    Routine Toggle();
};

}  // namespace tako
