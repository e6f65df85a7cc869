#pragma once

#include "world/CompletionNodeEffector.h"

namespace tako {

// The tutorial's end button: a short completion with the end light only.
class TutorialEndButtonNodeEffector : public CompletionNodeEffector {
public:
    using CompletionNodeEffector::CompletionNodeEffector;

    int _cameraZoom = 20;
    int _cameraZoomDuration = 1;
    int _cameraReset = 30;  // authored, not read

protected:
    void Begin(MechanicManager& entity) override;
    void QueueSteps(ActionSequenceRunner& runner, const Ref<MechanicManager>& manager) const override;
};

}  // namespace tako
