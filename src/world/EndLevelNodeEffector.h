#pragma once

#include "world/CompletionNodeEffector.h"

namespace tako {

// The exit hole's effector: the camera glides to the inside character and zooms in while the character sinks
// into the hole, then the next level loads.
class EndLevelNodeEffector : public CompletionNodeEffector {
public:
    using CompletionNodeEffector::CompletionNodeEffector;

    int _cameraZoom = 20;

protected:
    void Begin(MechanicManager& entity) override;
    void QueueSteps(ActionSequenceRunner& runner, const Ref<MechanicManager>& manager) const override;
};

}  // namespace tako
