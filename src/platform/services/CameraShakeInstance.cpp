/*
 * Produces a fading noise vector for camera shakes. Each Update advances a noise clock, moves the
 * fade one step and samples three axes of seeded gradient noise at the new time, scaled by the
 * faded magnitude. Two flags and the fade value hold the whole life cycle, and CurrentState
 * derives its answer from them instead of storing it.
 */
#include "platform/services/CameraShakeInstance.h"

#include <atomic>
#include <cmath>

#include "platform/core/Time.h"

namespace tako {

namespace {

std::atomic<std::uint64_t> gNextShakeId{1};

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint32_t SeedFromId(std::uint64_t id) {
    return Mix(static_cast<std::uint32_t>(id) ^ Mix(static_cast<std::uint32_t>(id >> 32) + 0x9e3779b9U));
}

// Gradient in [-1, 1] at a lattice point of one axis.
float Gradient(std::uint32_t seed, int axis, std::int64_t point) {
    // Seed, axis and both halves of the lattice point are hashed in turn, so the same inputs give
    // the same gradient without a table. The last line maps hash 0 to -1 and the largest 32-bit
    // hash to 1.
    std::uint32_t h = Mix(seed ^ (0x85ebca6bU * static_cast<std::uint32_t>(axis + 1)));
    h = Mix(h ^ static_cast<std::uint32_t>(point));
    h = Mix(h ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(point) >> 32));
    return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

float Quintic(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime)
    : Magnitude(magnitude),
      Roughness(roughness),
      _id(gNextShakeId++),
      _seed(SeedFromId(_id)),
      _fadeInTime(fadeInTime),
      _fadeOutTime(fadeOutTime),
      _oneShot(true) {
    if (fadeInTime > 0.0f) {
        _sustain = true;  // fading in
    } else {
        // With _sustain left false the state is FadingOut from the start, so the first Update
        // already takes a fade-out step before it scales the noise.
        _fade = 1.0f;  // straight to the fade-out
    }
}

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness)
    : Magnitude(magnitude), Roughness(roughness), _id(gNextShakeId++), _seed(SeedFromId(_id)), _sustain(true) {}

// The fade is kept, not restarted, and the time given is that of a full 0 to 1 ramp: from 0.4 with
// a time of 2 seconds, full strength comes after 1.2 seconds.
void CameraShakeInstance::StartFadeIn(float fadeInTime) {
    _oneShot = false;
    _sustain = true;
    _fadeInTime = fadeInTime;
    if (fadeInTime <= 0.0f) _fade = 1.0f;
}

void CameraShakeInstance::StartFadeOut(float fadeOutTime) {
    _sustain = false;
    _fadeOutTime = fadeOutTime;
    if (fadeOutTime <= 0.0f) _fade = 0.0f;
}

CameraShakeState CameraShakeInstance::CurrentState() const {
    if (_sustain) return _fade < 1.0f ? CameraShakeState::FadingIn : CameraShakeState::Sustained;
    return _fade > 0.0f ? CameraShakeState::FadingOut : CameraShakeState::Inactive;
}

Vec3 CameraShakeInstance::Update() { return Update(Time::Delta()); }

Vec3 CameraShakeInstance::Update(float deltaSeconds) {
    const float dt = deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
    // Roughness scales the step, not the accumulated time, so changing it during a shake alters
    // the speed without a jump in the noise.
    _time += static_cast<double>(dt) * Roughness;
    if (_sustain) {
        if (_fade < 1.0f) _fade = _fadeInTime > 0.0f ? std::fmin(1.0f, _fade + dt / _fadeInTime) : 1.0f;
        // The update that reaches full strength still returns it; the fade-out begins with the
        // next one.
        if (_fade >= 1.0f && _oneShot) _sustain = false;
    } else if (_fade > 0.0f) {
        _fade = _fadeOutTime > 0.0f ? std::fmax(0.0f, _fade - dt / _fadeOutTime) : 0.0f;
    }
    const float scale = Magnitude * _fade;
    // The axes are sampled a fraction apart so they never pass through zero together.
    return {Noise(_seed, 0, _time) * scale, Noise(_seed, 1, _time + 0.31) * scale, Noise(_seed, 2, _time + 0.67) * scale};
}

float CameraShakeInstance::Noise(std::uint32_t seed, int axis, double time) {
    const double cell = std::floor(time);
    const auto point = static_cast<std::int64_t>(cell);
    const auto f = static_cast<float>(time - cell);
    const float a = Gradient(seed, axis, point) * f;
    const float b = Gradient(seed, axis, point + 1) * (f - 1.0f);
    // 1D gradient noise peaks at |0.5|; doubled to span [-1, 1].
    const float value = 2.0f * (a + (b - a) * Quintic(f));
    return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
}

}  // namespace tako
