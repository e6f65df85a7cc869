#pragma once

#include "platform/core/Component.h"

namespace tako {

// Marks the root of a group of objects that code looks up together (FindFirstOfType<SelectGroup>).
class SelectGroup : public Component {
    TAKO_COMPONENT(SelectGroup, Component)
};

}  // namespace tako
