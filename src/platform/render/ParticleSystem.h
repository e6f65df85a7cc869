#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

namespace tako {

// One live particle. Position and velocity are in the system's simulation space (world, or the system's
// own local space).
struct Particle {
    Vec3 position;
    Vec3 velocity;
    Vec3 rotation3D;        // Euler degrees
    float rotation = 0.0f;  // degrees about the view axis
    float startSize = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    Color startColor = Color::White();
    std::uint32_t randomSeed = 0;
};

// A value picked uniformly between two constants (the same constant twice for a fixed value).
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float value) : min(value), max(value) {}
    constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    static void Fields(FieldList<MinMaxFloat>& f);
};

// A colour picked between two colours (per-channel lerp by one random factor).
struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();
    static void Fields(FieldList<MinMaxColor>& f);
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Sphere, Hemisphere, Cone, Box };
enum class ParticleStopBehavior { StopEmittingAndClear, StopEmitting };

struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycleCount = 1;  // 0: every repeatInterval for as long as the system emits
    float repeatInterval = 0.01f;
    static void Fields(FieldList<ParticleBurst>& f);
};

struct ParticleMainModule {
    float duration = 5.0f;
    bool loop = true;
    MinMaxFloat startDelay{0.0f};
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxFloat startRotation{0.0f};  // degrees
    MinMaxColor startColor;
    float gravityModifier = 0.0f;  // times (0, -9.81, 0)
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    static void Fields(FieldList<ParticleMainModule>& f);
};

struct ParticleEmissionModule {
    bool enabled = true;
    MinMaxFloat rateOverTime{10.0f};  // particles per second
    std::vector<ParticleBurst> bursts;
    static void Fields(FieldList<ParticleEmissionModule>& f);
};

// Where particles start and which way they fly, in the system's local space: sphere (outward),
// hemisphere (outward, z >= 0), cone (along +z, opening by `angle`), box (along +z). Disabled: from the
// origin along +z.
struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1.0f;
    float radiusThickness = 1.0f;  // 0: on the surface, 1: through the volume
    float angle = 25.0f;           // cone, degrees
    Vec3 boxSize{1.0f, 1.0f, 1.0f};
    float randomDirectionAmount = 0.0f;
    static void Fields(FieldList<ParticleShapeModule>& f);
};

// Emits and moves particles. Simulated once per frame in the render phase, before drawing, in id order;
// random numbers come from the system's own generator (seeded by randomSeed, or by the id when it is 0),
// so headless runs repeat exactly.
class ParticleSystem : public Component {
    TAKO_COMPONENT(ParticleSystem, Component)

public:
    void Created() override;
    void Enabled() override;
    void Disabled() override;

    ParticleMainModule& Main() { return _main; }
    const ParticleMainModule& Main() const { return _main; }
    ParticleEmissionModule& Emission() { return _emission; }
    const ParticleEmissionModule& Emission() const { return _emission; }
    ParticleShapeModule& Shape() { return _shape; }
    const ParticleShapeModule& Shape() const { return _shape; }

    // Starts emitting (from time 0 unless only paused); nothing when already playing. withChildren: the
    // systems on active descendants too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every particle.
    void Clear(bool withChildren = true);
    // Emits `count` particles now (also while stopped), capped by maxParticles.
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }
    bool IsEmitting() const { return _emitting; }
    bool IsStopped() const { return !_playing && !_paused; }
    // Still emitting or has live particles; withChildren: any system on an active descendant too.
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float Time() const { return _time; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    // The live particles, valid until the next change.
    std::span<const Particle> LiveParticles() const { return _particles; }
    // Copies up to out.size() live particles into out; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles by the first `count` of `particles` (capped by its size and
    // maxParticles). Particles whose remaining lifetime is not above 0 die at the next step.
    void SetParticles(std::span<const Particle> particles, int count);
    void SetParticles(std::span<const Particle> particles) { SetParticles(particles, static_cast<int>(particles.size())); }

    int RandomSeed() const { return _randomSeed; }
    // Restarts the generator from this seed (0: from the id).
    void SetRandomSeed(int seed);

    // One step of dt seconds (already scaled): ages and moves particles, then emits.
    void Simulate(float dt);
    // Every live system, in id order, by this frame's delta.
    static void SimulateAll();

    static void Fields(FieldList<ParticleSystem>& f);

private:
    float Random01();
    float Pick(const MinMaxFloat& range);
    void SpawnOne();
    void EmitOver(float from, float to, float dt);
    template <class F>
    void ForSelfAndChildren(bool withChildren, F f);

    ParticleMainModule _main;
    ParticleEmissionModule _emission;
    ParticleShapeModule _shape;
    int _randomSeed = 0;

    std::vector<Particle> _particles;
    std::uint64_t _rng = 0;
    bool _seeded = false;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    float _time = 0.0f;
    float _delayLeft = 0.0f;
    float _rateCarry = 0.0f;
};

}  // namespace tako
