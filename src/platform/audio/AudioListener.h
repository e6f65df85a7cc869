#pragma once

#include "platform/core/Component.h"

namespace tako {

// Marks the object that hears the scene (usually the main camera). Sounds are not positioned, so it carries
// no settings; scenes keep it so that a device with spatial sound can find its ear.
class AudioListener final : public Component {
    TAKO_COMPONENT(AudioListener, Component)
};

}  // namespace tako
