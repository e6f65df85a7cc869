#pragma once

#include "platform/core/Component.h"

namespace tako {

// A configured sound of a scene object. Only the event kinds are here so far: the audio manager that adds the
// players of each action belongs to the audio module.
class SoundEvent : public Component {
    TAKO_COMPONENT(SoundEvent, Component)

public:
    enum class EventType {
        Start = 0,
        Enable = 1,
        Disable = 2,
        TriggerEnter = 3,
        TriggerStay = 4,
        TriggerExit = 5,
        CollisionEnter = 6,
        CollisionExit = 7,
        NodeSelect = 8,
        Popup = 9,
        UIButton = 10,
        PlayerSwipe = 11,
    };
};

}  // namespace tako
