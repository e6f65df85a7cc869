#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace tako {

// A sound source that game code triggers with an event kind. The audio manager that maps kinds to sounds
// belongs to the audio module and is not built here yet: this records the events asked for, in order.
class SoundEventDirect : public Component {
    TAKO_COMPONENT(SoundEventDirect, Component)

public:
    enum class EventType {
        NONE = 0,
        FriendAppear = 1,
        FriendActivate = 2,
        FriendHide = 3,
        ObstacleInvalid = 4,
        Sound1 = 5,
        Sound2 = 6,
        Sound3 = 7,
        Sound4 = 8,
    };

    void PlaySound(EventType eventType) { _played.push_back(eventType); }
    const std::vector<EventType>& PlayedEvents() const { return _played; }

private:
    std::vector<EventType> _played;
};

}  // namespace tako
