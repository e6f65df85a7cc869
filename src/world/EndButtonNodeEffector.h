#pragma once

#include "world/CompletionNodeEffector.h"

namespace tako {

// The end button's effector: the level-complete sequence with the door, and either the door opening
// (_isEndLevel, the last level of a chapter) or the character leaving through the button.
class EndButtonNodeEffector : public CompletionNodeEffector {
public:
    EndButtonNodeEffector(std::string name, int nodePriority = 0, std::vector<PlayerSelection> playerException = {},
                          int ignoreExecutionOnSelectLayers = 0, std::string path = {});

    float _cameraZoom = 20.0f;
    float _cameraZoomDuration = 1.0f;
    float _cameraReset = 30.0f;
    bool _isEndLevel = false;

protected:
    void Begin(MechanicManager& entity) override;
    void QueueSteps(ActionSequenceRunner& runner, const Ref<MechanicManager>& manager) const override;
};

}  // namespace tako
