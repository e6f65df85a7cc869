/*
 * Places the particles once in Start, then turns them in Update from the slider's angular speed.
 */
#include "puzzle/SliderParticleEffect.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "player/Slider.h"

namespace tako {

namespace {
constexpr float kTurningSpeed = 0.05f;
}  // namespace

void SliderParticleEffect::Start() {
    _slider = GetComponentInParent<Slider>(true);
    _particles = GetComponent<ParticleSystem>();
    const Slider* slider = _slider.Get();
    // Without a slider above it the effect counts as wrapping left to right and sits at x = 5.
    const bool wrapsLeftToRight = slider == nullptr || slider->IsWarpLeftToRight();
    GetTransform().SetLocalPosition({wrapsLeftToRight ? 5.0f : -5.0f, 0.0f, 0.0f});
}

void SliderParticleEffect::Update() {
    const Slider* slider = _slider.Get();
    if (slider == nullptr) {
        return;
    }
    const float speed = slider->AngularSpeed();
    // A speed of 0.3 gives 90 degrees and -0.3 gives -90; at 0.02 the last angle stays, so the
    // particles do not flip as the view settles.
    if (std::abs(speed) > kTurningSpeed) {
        GetTransform().SetLocalEulerAngles({0.0f, 0.0f, speed > 0.0f ? 90.0f : -90.0f});
    }
}

}  // namespace tako
