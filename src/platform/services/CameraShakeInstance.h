#pragma once

#include <cstdint>

#include "platform/math/Vec3.h"

namespace tako {

enum class CameraShakeState { FadingIn, Sustained, FadingOut, Inactive };

// One camera shake: smooth gradient noise on three axes, scaled by a magnitude and by how far the shake has
// faded in. Roughness is the noise frequency (cycles per second). The owner multiplies the vector from Update()
// by PositionInfluence / RotationInfluence for the camera's offsets.
//
// A one-shot shake fades in over its fade-in time and then out over its fade-out time by itself. A sustained
// shake stays at full strength once faded in, until StartFadeOut. Each Update() advances the shake's own clock
// by the given time, so two calls in one frame age it twice. The noise is seeded from the instance's id (ids
// count up from 1 in creation order), so a run repeats exactly.
class CameraShakeInstance {
public:
    // One-shot. A fade-in of 0 starts at full strength; a fade-out of 0 stops at once after the fade-in.
    CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    // Sustained. It comes on at full strength at its first update, unless StartFadeIn gives it a fade-in first.
    CameraShakeInstance(float magnitude, float roughness);

    float Magnitude;
    float Roughness;
    Vec3 PositionInfluence = Vec3::One();
    Vec3 RotationInfluence = Vec3::One();
    // The owner may drop the instance once it is inactive.
    bool DeleteOnInactive = true;

    // Makes the shake sustained and fades it in from its present strength (at once for 0 or less).
    void StartFadeIn(float fadeInTime);
    // Fades the shake out from its present strength (at once for 0 or less); it is inactive at 0.
    void StartFadeOut(float fadeOutTime);

    CameraShakeState CurrentState() const;
    bool IsActive() const { return CurrentState() != CameraShakeState::Inactive; }
    // Present strength, 0 (off) to 1 (full).
    float NormalizedFade() const { return _fade; }

    // Advances the shake by this frame's time (Time::Delta()) and gives this call's noise vector (each axis
    // within ±Magnitude).
    Vec3 Update();
    // The same with an explicit time step.
    Vec3 Update(float deltaSeconds);

    std::uint64_t Id() const { return _id; }
    std::uint32_t Seed() const { return _seed; }
    // Replays another instance's noise (tests, recorded runs).
    void SetSeed(std::uint32_t seed) { _seed = seed; }

    // Smooth 1D gradient noise in [-1, 1] of one seeded axis: 0 at whole-numbered times, continuous in value
    // and slope.
    static float Noise(std::uint32_t seed, int axis, double time);

private:
    std::uint64_t _id;
    std::uint32_t _seed;
    double _time = 0.0;
    float _fade = 0.0f;
    float _fadeInTime = 0.0f;
    float _fadeOutTime = 0.0f;
    bool _sustain = false;  // fading in or held at full strength
    bool _oneShot = false;  // turns to fading out once fully faded in
};

}  // namespace tako
