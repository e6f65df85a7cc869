/*
 * Turns the particle system on the renderer's object into at most one draw item and a world-space
 * box around its live particles. Both methods look the system up on each call, and with no system
 * or no particles they fall back to the base bounds and to no draw.
 */
#include "platform/render/ParticleSystemRenderer.h"

#include <algorithm>

#include "platform/render/DrawList.h"
#include "platform/render/ParticleSystem.h"

namespace tako {

Bounds ParticleSystemRenderer::WorldBounds() const {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (ps == nullptr || ps->ParticleCount() == 0) return Renderer::WorldBounds();
    const std::span<const Particle> particles = ps->LiveParticles();
    const bool world = ps->Main().simulationSpace == ParticleSimulationSpace::World;
    const Mat4& m = GetTransform().LocalToWorld();
    // Particle positions are relative to the object unless the system simulates in world space, so
    // only then is the matrix skipped.
    auto at = [&](const Particle& p) { return world ? p.position : m.MultiplyPoint3x4(p.position); };
    // Starting from a particle, not a default box, keeps the origin out of the result.
    Bounds b = Bounds::FromMinMax(at(particles.front()), at(particles.front()));
    for (const Particle& p : particles) {
        const Vec3 c = at(p);
        const Vec3 half = Vec3::One() * (std::abs(p.startSize) * 0.5f);
        b.Encapsulate(c - half);
        b.Encapsulate(c + half);
    }
    return b;
}

void ParticleSystemRenderer::AppendDraws(const CameraView&, std::vector<DrawItem>& out) const {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (ps == nullptr || ps->ParticleCount() == 0) return;
    DrawItem& item = out.emplace_back();
    FillDraw(item, 0);
    item.kind = DrawKind::Particles;
    // FillDraw falls back to the opaque queue when the slot has no material.
    if (item.material == nullptr) item.renderQueue = Material::TransparentQueue;
    item.particles = ps;
    item.particleCount = ps->ParticleCount();
    item.particlesInWorldSpace = ps->Main().simulationSpace == ParticleSimulationSpace::World;
}

}  // namespace tako
