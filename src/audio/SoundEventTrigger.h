#pragma once

#include <string>

#include "platform/core/Component.h"

namespace tako {

// Marks an object that sets off sound events matching by audio tag (TriggerType::AudioTagBool).
class SoundEventTrigger : public Component {
    TAKO_COMPONENT(SoundEventTrigger, Component)

public:
    bool AudioTagBool = true;
    int AudioTagIndex = 0;
    std::string AudioTag;

    static void Fields(FieldList<SoundEventTrigger>& f) {
        f.Add("AudioTagBool", &SoundEventTrigger::AudioTagBool)
            .Add("AudioTagIndex", &SoundEventTrigger::AudioTagIndex)
            .Add("AudioTag", &SoundEventTrigger::AudioTag);
    }
};

}  // namespace tako
