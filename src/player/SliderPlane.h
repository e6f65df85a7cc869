#pragma once

#include "platform/core/Component.h"
#include "player/PlayerSelection.h"

namespace tako {

// One face of the turning view box: the world it shows. Its box collider lies on layer "SliderPlane".
class SliderPlane : public Component {
    TAKO_COMPONENT(SliderPlane, Component)

public:
    PlayerSelection Location() const { return _location; }
    void SetLocation(PlayerSelection location) { _location = location; }

    static void Fields(FieldList<SliderPlane>& f) {
        f.Enum("_location", &SliderPlane::_location, PlayerSelectionNames());
    }

private:
    PlayerSelection _location = PlayerSelection::INSIDE_PLUM;
};

}  // namespace tako
