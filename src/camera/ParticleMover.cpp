/*
 * Pulls live particles toward a target by copying them out of the particle system each frame,
 * moving them in a buffer and writing them back. The target doubles as the on/off state:
 * Initialise sets it and plays the system, Terminate clears it and stops the system, and Update
 * stops a playing system that has no target. Created has to run before Initialise, because it
 * finds the system, sizes the buffer and clears the target.
 */
#include "camera/ParticleMover.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"

namespace tako {

void ParticleMover::Fields(FieldList<ParticleMover>& f) {
    f.Add("_worldPostition", &ParticleMover::_worldPostition)
        .Add("ActivationDelay", &ParticleMover::ActivationDelay)
        .Add("IsPointInDirectionOfTravel", &ParticleMover::IsPointInDirectionOfTravel)
        .Add("InheritWorldPositionFromParentParticle", &ParticleMover::InheritWorldPositionFromParentParticle);
}

// Infinity compares equal to itself, which NaN would not, so HasTarget can recognise this value by
// plain comparison.
Vec3 ParticleMover::NoTarget() {
    const float inf = std::numeric_limits<float>::infinity();
    return Vec3{-inf, -inf, -inf};
}

void ParticleMover::Created() {
    _particleSystem = GetComponent<ParticleSystem>();
    // The buffer is sized once, here, from maxParticles. A negative maximum is raised to 0 first,
    // since the cast to size_t would turn it into a huge size.
    if (const ParticleSystem* system = _particleSystem.Get()) {
        _particles.resize(static_cast<std::size_t>(std::max(system->Main().maxParticles, 0)));
    }
    _worldPostition = NoTarget();
    GetTransform().SetUp(Vec3::Up());
}

void ParticleMover::Update() {
    ParticleSystem* system = _particleSystem.Get();
    if (system == nullptr || !system->IsPlaying()) {
        return;
    }
    // The parent's target is copied each frame, cleared or not, so ending the parent also stops
    // this mover at its next update. A parent without a mover leaves the present target as it is.
    if (InheritWorldPositionFromParentParticle) {
        if (const Transform* parent = GetTransform().Parent()) {
            if (const ParticleMover* parentMover = parent->GetComponent<ParticleMover>()) {
                _worldPostition = parentMover->_worldPostition;
            }
        }
    }
    // This must come before MoveParticles, which would otherwise blend positions toward minus
    // infinity.
    if (!HasTarget()) {
        system->Stop();
        return;
    }
    MoveParticles();
}

void ParticleMover::MoveParticles() {
    ParticleSystem& system = *_particleSystem.Get();
    const int count = system.GetParticles(std::span<Particle>(_particles));
    for (int n = 0; n < count; ++n) {
        Particle& particle = _particles[static_cast<std::size_t>(n)];
        // With a lifetime of 2 s and a delay of 0.5 s, drawnLife is 1.5: at 1.6 s left the
        // particle is skipped, at 0.75 s left k is 0.5 and it moves 0.125 of the way. If the delay
        // equals the lifetime, drawnLife is 0 and a particle with life left fails the test, so the
        // division is not reached.
        const float drawnLife = particle.startLifetime - ActivationDelay;
        if (!(particle.remainingLifetime < drawnLife)) {
            continue;
        }
        const float k = 1.0f - particle.remainingLifetime / drawnLife;
        // The share applies to the distance still left from the current position, so the pull
        // builds up from frame to frame.
        particle.position = Lerp(particle.position, _worldPostition, k * k * k);
        if (IsPointInDirectionOfTravel) {
            const Vec3 travel = particle.velocity.Normalized();
            const Vec3 toTarget = (_worldPostition - particle.position).Normalized();
            // Without a direction of travel, or on the target, there is nothing to turn toward.
            if (travel != Vec3::Zero() && toTarget != Vec3::Zero()) {
                particle.rotation3D = Quat::FromTo(travel, toTarget).EulerAngles();
            }
        }
    }
    system.SetParticles(std::span<const Particle>(_particles), count);
}

void ParticleMover::Initialise(Vec3 newPosition) {
    _worldPostition = newPosition;
    if (ParticleSystem* system = _particleSystem.Get()) {
        system->Play();
    }
}

void ParticleMover::Terminate() {
    _worldPostition = NoTarget();
    if (ParticleSystem* system = _particleSystem.Get()) {
        system->Stop();
    }
}

}  // namespace tako
