#pragma once

#include "platform/core/Component.h"

namespace tako {

// Marks a light beam of the level-complete screen's door set, so that the screen finds its beams.
class LightBeam : public Component {
    TAKO_COMPONENT(LightBeam, Component)
};

}  // namespace tako
