#pragma once

#include "platform/core/Component.h"

namespace tako {

// Shows the chosen level as "chapter-level", counted from 1 ("2-3"), on its object's text, when created and
// whenever enabled.
class LevelName : public Component {
    TAKO_COMPONENT(LevelName, Component)

public:
    void Created() override { Refresh(); }
    void Enabled() override { Refresh(); }
    void Refresh();
};

}  // namespace tako
