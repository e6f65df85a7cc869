#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class ParticleSystem;
class Slider;

// Particles on the view slider that point the way the view is turning: placed at the end the view can wrap
// toward, turned to face the direction of a turn faster than 0.05 degrees per frame.
class SliderParticleEffect : public Component {
    TAKO_COMPONENT(SliderParticleEffect, Component)

public:
    void Start() override;
    void Update() override;

private:
    Ref<Slider> _slider;
    Ref<ParticleSystem> _particles;
};

}  // namespace tako
