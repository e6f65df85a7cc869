#pragma once

#include "level/TriggerEvent.h"

namespace tako {

// The trigger asset that stands for a conductor's turn in the level's triggers; running it changes nothing.
class ConductorRotateTrigger : public TriggerEvent {
public:
    using TriggerEvent::TriggerEvent;

    void Execute(GameLevelManager& levelManager, SceneObject& source) override {
        (void)levelManager;
        (void)source;
    }
};

}  // namespace tako
