#pragma once

#include "platform/core/Component.h"

namespace tako {

// Marks a wall object; carries no data and no behaviour.
class Wall : public Component {
    TAKO_COMPONENT(Wall, Component)
};

}  // namespace tako
