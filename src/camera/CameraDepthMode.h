#pragma once

#include "platform/core/Component.h"

namespace tako {

// Makes its camera render a depth texture, from its first frame on.
class CameraDepthMode : public Component {
    TAKO_COMPONENT(CameraDepthMode, Component)

public:
    void Start() override;
};

}  // namespace tako
