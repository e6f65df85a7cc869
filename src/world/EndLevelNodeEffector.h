#pragma once

#include "world/CompletionNodeEffector.h"

namespace tako {

// The exit hole's effector: the camera glides to the inside character and zooms in while the character sinks
// into the hole, then the next level loads.
class EndLevelNodeEffector : public CompletionNodeEffector {
public:
    using CompletionNodeEffector::CompletionNodeEffector;

    bool Execute(MechanicManager& entity) override;

    int _cameraZoom = 20;
};

}  // namespace tako
