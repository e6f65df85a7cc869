#pragma once

#include "level/EventObject.h"

namespace tako {

// Step that marks a conductor's turn in a sequence; it changes nothing.
class RotateEventObject : public EventObject {
    TAKO_COMPONENT(RotateEventObject, EventObject)

public:
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override {
        (void)levelManager;
        (void)source;
        return true;
    }
    std::string StringInfo() const override { return "Rotate"; }
};

}  // namespace tako
