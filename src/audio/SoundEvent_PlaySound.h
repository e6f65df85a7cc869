#pragma once

#include <string>
#include <vector>

#include "audio/SoundEvent.h"
#include "platform/core/Component.h"

namespace tako {

// A sound of one event type on a scene object, played by other code through Play(). The audio manager that
// maps it onto a clip belongs to the audio module and is not built yet: this counts the plays.
class SoundEvent_PlaySound : public Component {
    TAKO_COMPONENT(SoundEvent_PlaySound, Component)

public:
    SoundEvent::EventType eventType = SoundEvent::EventType::Start;

    void Play() { ++_plays; }
    int Plays() const { return _plays; }

    static void Fields(FieldList<SoundEvent_PlaySound>& f) {
        f.Enum("eventType", &SoundEvent_PlaySound::eventType,
               std::vector<std::string>{"Start", "Enable", "Disable", "TriggerEnter", "TriggerStay", "TriggerExit",
                                        "CollisionEnter", "CollisionExit", "NodeSelect", "Popup", "UIButton",
                                        "PlayerSwipe"});
    }

private:
    int _plays = 0;
};

}  // namespace tako
