#pragma once

#include "platform/core/Component.h"

namespace tako {

// Clips the graphics below it to its object's rectangle, for drawing and for hit testing (a scroll viewport).
class RectMask2D : public Component {
    TAKO_COMPONENT(RectMask2D, Component)
};

}  // namespace tako
