#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/render/ParticleSystem.h"

namespace tako {

// Draws the live particles of its particle system toward a target point: once a particle has lived
// ActivationDelay seconds, each frame it moves the share k³ of the way, k growing from 0 to 1 over the rest of
// its life, so it arrives as it dies. The target is in the system's simulation space (the cage lizard's link
// effect gives an offset from the lizard). A mover with no target (all components -infinity) stops its system.
class ParticleMover : public Component {
    TAKO_COMPONENT(ParticleMover, Component)

public:
    static void Fields(FieldList<ParticleMover>& f);

    void Created() override;
    void Update() override;

    // Sets the target and starts the particle system.
    void Initialise(Vec3 newPosition);
    // Clears the target and stops the particle system.
    void Terminate();

    Vec3 WorldPosition() const { return _worldPostition; }
    bool HasTarget() const { return !(_worldPostition == NoTarget()); }
    // (-inf, -inf, -inf): a mover that is not drawing anywhere.
    static Vec3 NoTarget();

    float ActivationDelay = 0.0f;
    bool IsPointInDirectionOfTravel = false;
    bool InheritWorldPositionFromParentParticle = false;

private:
    void MoveParticles();

    Vec3 _worldPostition;
    Ref<ParticleSystem> _particleSystem;
    std::vector<Particle> _particles;
};

}  // namespace tako
