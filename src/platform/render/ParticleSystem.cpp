/*
 * Simulates particle systems step by step. SimulateAll goes through the systems that Enabled put
 * in the registry and calls Simulate, which ages and moves the live particles and then hands the
 * elapsed stretch of the cycle to EmitOver, which spawns through SpawnOne. Play, Stop and Pause
 * emit nothing themselves; they set the flags and clock that Simulate reads. Random picks share
 * one generator state, so the order of draws is part of the result: the same seed and the same
 * calls give the same particles.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/render/RenderRegistry.h"

namespace tako {

namespace {
constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr Vec3 Gravity{0.0f, -9.81f, 0.0f};

// Steps the state by an odd constant, so it runs through all 2^64 values before repeating, then
// mixes a copy of it into the result.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void MinMaxFloat::Fields(FieldList<MinMaxFloat>& f) { f.Add("min", &MinMaxFloat::min).Add("max", &MinMaxFloat::max); }
void MinMaxColor::Fields(FieldList<MinMaxColor>& f) { f.Add("min", &MinMaxColor::min).Add("max", &MinMaxColor::max); }

void ParticleBurst::Fields(FieldList<ParticleBurst>& f) {
    f.Add("time", &ParticleBurst::time)
        .Add("count", &ParticleBurst::count)
        .Add("cycleCount", &ParticleBurst::cycleCount)
        .Add("repeatInterval", &ParticleBurst::repeatInterval);
}

void ParticleMainModule::Fields(FieldList<ParticleMainModule>& f) {
    f.Add("duration", &ParticleMainModule::duration)
        .Add("loop", &ParticleMainModule::loop)
        .Add("startDelay", &ParticleMainModule::startDelay)
        .Add("startLifetime", &ParticleMainModule::startLifetime)
        .Add("startSpeed", &ParticleMainModule::startSpeed)
        .Add("startSize", &ParticleMainModule::startSize)
        .Add("startRotation", &ParticleMainModule::startRotation)
        .Add("startColor", &ParticleMainModule::startColor)
        .Add("gravityModifier", &ParticleMainModule::gravityModifier)
        .Enum("simulationSpace", &ParticleMainModule::simulationSpace, {"Local", "World"})
        .Add("simulationSpeed", &ParticleMainModule::simulationSpeed)
        .Add("playOnAwake", &ParticleMainModule::playOnAwake)
        .Add("maxParticles", &ParticleMainModule::maxParticles)
        .Add("useUnscaledTime", &ParticleMainModule::useUnscaledTime);
}

void ParticleEmissionModule::Fields(FieldList<ParticleEmissionModule>& f) {
    f.Add("enabled", &ParticleEmissionModule::enabled)
        .Add("rateOverTime", &ParticleEmissionModule::rateOverTime)
        .Add("bursts", &ParticleEmissionModule::bursts);
}

void ParticleShapeModule::Fields(FieldList<ParticleShapeModule>& f) {
    f.Add("enabled", &ParticleShapeModule::enabled)
        .Enum("shapeType", &ParticleShapeModule::shapeType, {"Sphere", "Hemisphere", "Cone", "Box"})
        .Add("radius", &ParticleShapeModule::radius)
        .Add("radiusThickness", &ParticleShapeModule::radiusThickness)
        .Add("angle", &ParticleShapeModule::angle)
        .Add("boxSize", &ParticleShapeModule::boxSize)
        .Add("randomDirectionAmount", &ParticleShapeModule::randomDirectionAmount);
}

// Registers the settings alone; live particles, flags, clock and generator state are left out.
void ParticleSystem::Fields(FieldList<ParticleSystem>& f) {
    f.Add("main", &ParticleSystem::_main)
        .Add("emission", &ParticleSystem::_emission)
        .Add("shape", &ParticleSystem::_shape)
        .Add("randomSeed", &ParticleSystem::_randomSeed);
}

void ParticleSystem::Created() {
    // A seed set before this call stays in force; seeding again would restart its sequence.
    if (!_seeded) SetRandomSeed(_randomSeed);
}

void ParticleSystem::Enabled() {
    RenderRegistry::ParticleSystems().Add(*this);
    // Starts this system alone, since each child applies its own playOnAwake when enabled. A
    // system paused earlier resumes here, because paused also means not playing.
    if (_main.playOnAwake && !_playing) Play(false);
}

// Leaving the registry freezes the system: particles, clock and flags stay as they are and go on
// from there once it is enabled again.
void ParticleSystem::Disabled() { RenderRegistry::ParticleSystems().Remove(*this); }

void ParticleSystem::SetRandomSeed(int seed) {
    _randomSeed = seed;
    const std::uint32_t base = seed != 0 ? static_cast<std::uint32_t>(seed) : static_cast<std::uint32_t>(Id());
    // The addition is done in 64 bits, so the largest 32-bit base does not wrap to 0. The odd
    // multiplier keeps different bases at different states.
    _rng = 0x5DEECE66Dull * (static_cast<std::uint64_t>(base) + 1);
    _seeded = true;
}

float ParticleSystem::Random01() {
    if (!_seeded) SetRandomSeed(_randomSeed);
    // 24 random bits: every value is exact in float and below 1.
    return static_cast<float>(SplitMix(_rng) >> 40) / 16777216.0f;
}

float ParticleSystem::Pick(const MinMaxFloat& range) {
    // A fixed value uses up no random number, so turning a constant into a range shifts all later
    // picks of this system.
    if (range.min == range.max) return range.min;
    return range.min + (range.max - range.min) * Random01();
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // The walk includes this system when its object is active, so f must not be called on it
    // separately in that case.
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(false)) f(*ps);
    // An inactive self is skipped by the child walk; the call still applies to it.
    if (!Owner().ActiveInHierarchy()) f(*this);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps._playing) return;
        // Resuming from pause keeps the clock, the rate carry and the remaining delay; a fresh
        // start resets them. Neither removes old particles. A one-shot system counts as playing
        // until its last particle dies, so Play is ignored until then.
        if (!ps._paused) {
            ps._time = 0.0f;
            ps._rateCarry = 0.0f;
            ps._delayLeft = ps.Pick(ps._main.startDelay);
        }
        ps._playing = true;
        ps._paused = false;
        ps._emitting = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps._playing = false;
        ps._paused = false;
        ps._emitting = false;
        // With StopEmitting the particles stay and Simulate goes on ageing them, as it checks for
        // pause and not for playing.
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps._particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // Pausing a stopped system does nothing; otherwise the next Play would resume its old
        // clock instead of starting over.
        if (ps._playing) {
            ps._playing = false;
            ps._paused = true;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps._particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // A paused system counts as alive even when empty, because it can emit again once resumed.
    auto alive = [](const ParticleSystem& ps) { return ps._emitting || ps._paused || !ps._particles.empty(); };
    if (alive(*this)) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(false)) {
        if (alive(*ps)) return true;
    }
    return false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), _particles.size());
    std::copy_n(_particles.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles, int count) {
    // Negative limits become 0 before the conversion to unsigned, where -1 would turn into a huge
    // count. With count 10, a span of 4 and a limit of 1000, 4 particles are taken.
    const std::size_t cap = static_cast<std::size_t>(std::max(_main.maxParticles, 0));
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), particles.size(), cap});
    _particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::SpawnOne() {
    // A full system returns before any random draw, so a dropped particle does not advance the
    // generator.
    if (static_cast<int>(_particles.size()) >= _main.maxParticles) return;
    Vec3 position;
    Vec3 direction = Vec3::Forward();
    if (_shape.enabled) {
        const float thickness = Clamp01(_shape.radiusThickness);
        switch (_shape.shapeType) {
            case ParticleShapeType::Sphere:
            case ParticleShapeType::Hemisphere: {
                // Uniform direction on the sphere, distance between the inner and outer radius.
                const float z = 2.0f * Random01() - 1.0f;
                const float a = 2.0f * std::numbers::pi_v<float> * Random01();
                // Radius of the unit sphere's cross-section at height z; the max keeps rounding
                // from putting a negative number under the root.
                const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                direction = {r * std::cos(a), r * std::sin(a),
                             _shape.shapeType == ParticleShapeType::Hemisphere ? std::abs(z) : z};
                const float inner = 1.0f - thickness;
                const float u = Random01();
                // The cube root spreads particles evenly by volume rather than crowding the
                // centre. Thickness 1 and u = 0.125 give half the radius; thickness 0 gives the
                // full radius for every u.
                position = direction * (_shape.radius * std::cbrt(inner * inner * inner + (1.0f - inner * inner * inner) * u));
                break;
            }
            case ParticleShapeType::Cone: {
                const float a = 2.0f * std::numbers::pi_v<float> * Random01();
                const float inner = 1.0f - thickness;
                // The square root spreads points evenly over the disc's area: at thickness 1, a
                // draw of 0.25 lands at half the radius.
                const float d = std::sqrt(inner * inner + (1.0f - inner * inner) * Random01());
                const Vec3 radial{std::cos(a) * d, std::sin(a) * d, 0.0f};
                position = radial * _shape.radius;
                // The tilt grows with the distance from the axis: straight ahead at the centre,
                // the full angle at the rim. The clamp stays below 90 degrees, where the tangent
                // has no finite value.
                direction = (radial * std::tan(Clamp(_shape.angle, 0.0f, 89.9f) * DegToRad) + Vec3::Forward()).Normalized();
                break;
            }
            case ParticleShapeType::Box:
                // Centred on the origin: a size of 2 gives -1 to 1. The braces fix the order of
                // the draws as x, y, z.
                position = {(Random01() - 0.5f) * _shape.boxSize.x, (Random01() - 0.5f) * _shape.boxSize.y,
                            (Random01() - 0.5f) * _shape.boxSize.z};
                break;
        }
        if (_shape.randomDirectionAmount > 0.0f) {
            const float z = 2.0f * Random01() - 1.0f;
            const float a = 2.0f * std::numbers::pi_v<float> * Random01();
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            const Vec3 random{r * std::cos(a), r * std::sin(a), z};
            // Normalizing again keeps the blend from shortening the direction, so startSpeed alone
            // sets the speed.
            direction = LerpUnclamped(direction, random, Clamp01(_shape.randomDirectionAmount)).Normalized();
        }
    }
    Particle p;
    const float speed = Pick(_main.startSpeed);
    // World space fixes position and velocity at spawn, so later moves of the object do not carry
    // the particle along. Scale affects the position but not the velocity, which is only rotated.
    if (_main.simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.LocalToWorld().MultiplyPoint3x4(position);
        p.velocity = t.Rotation() * direction * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    p.startLifetime = std::max(Pick(_main.startLifetime), 0.0f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = Pick(_main.startSize);
    p.rotation = Pick(_main.startRotation);
    p.rotation3D = {0.0f, 0.0f, p.rotation};
    // Equal colours skip the draw, as in Pick.
    p.startColor = _main.startColor.min == _main.startColor.max
                       ? _main.startColor.min
                       : LerpUnclamped(_main.startColor.min, _main.startColor.max, Random01());
    p.randomSeed = static_cast<std::uint32_t>(SplitMix(_rng));
    _particles.push_back(p);
}

void ParticleSystem::EmitOver(float from, float to, float dt) {
    if (!_emission.enabled) return;
    // Rate: whole particles of the running total; the fraction carries over.
    _rateCarry += std::max(Pick(_emission.rateOverTime), 0.0f) * dt;
    // At rate 10 and steps of 0.016 s the total grows by 0.16: six steps reach 0.96 and spawn
    // nothing, the seventh reaches 1.12, spawns one and carries 0.12.
    const int byRate = static_cast<int>(_rateCarry);
    _rateCarry -= static_cast<float>(byRate);
    for (int i = 0; i < byRate; ++i) SpawnOne();
    // Bursts firing at times in [from, to) of this cycle.
    for (const ParticleBurst& b : _emission.bursts) {
        // The lower bound makes the times rise, without which an endless burst (cycleCount 0) with
        // interval 0 would never leave the loop.
        const float interval = std::max(b.repeatInterval, 0.0001f);
        for (int cycle = 0; b.cycleCount == 0 || cycle < b.cycleCount; ++cycle) {
            const float at = b.time + static_cast<float>(cycle) * interval;
            // Times rise with the cycle, so the first one past the end finishes the burst. One
            // exactly at `to` is left to the next call, which starts there, so it fires once.
            if (at >= to || at >= _main.duration) break;
            if (at >= from) Emit(b.count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f || _paused) return;
    dt *= std::max(_main.simulationSpeed, 0.0f);
    // Age and move; the dead leave in order.
    const Vec3 pull = Gravity * (_main.gravityModifier * dt);
    std::size_t kept = 0;
    for (Particle& p : _particles) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        p.velocity += pull;
        p.position += p.velocity * dt;
        // Compacts in place: kept never passes the particle being read, so nothing unread is
        // overwritten.
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    if (!_emitting) {
        // A one-shot system that has finished emitting stops playing here, once its last particle
        // is gone.
        if (_playing && _particles.empty() && !_main.loop && _time >= _main.duration) _playing = false;
        return;
    }
    float step = dt;
    if (_delayLeft > 0.0f) {
        // What the delay does not use still goes to emission: a delay of 0.05 and a step of 0.08
        // leave 0.03.
        const float used = std::min(_delayLeft, step);
        _delayLeft -= used;
        step -= used;
        if (step <= 0.0f) return;
    }
    // A duration of 0 would make the loop below subtract nothing and never end.
    const float duration = std::max(_main.duration, 0.0001f);
    float from = _time;
    float to = _time + step;
    // Splits a step that crosses the cycle's end. With duration 1, time 0.9 and step 0.3, a
    // looping system emits over 0.9 to 1, then 0 to 0.2. A one-shot system drops the rest.
    while (to >= duration) {
        EmitOver(from, duration, duration - from);
        if (!_main.loop) {
            _time = duration;
            _emitting = false;
            if (_particles.empty()) _playing = false;
            return;
        }
        to -= duration;
        from = 0.0f;
    }
    // Particles spawned here are first aged and moved in the next step, because ageing has already
    // run.
    EmitOver(from, to, to - from);
    _time = to;
}

void ParticleSystem::SimulateAll() {
    for (const Ref<ParticleSystem>& ref : RenderRegistry::ParticleSystems().Live()) {
        ParticleSystem* ps = ref.Get();
        if (ps == nullptr || !ps->IsActiveAndEnabled()) continue;
        // The clock is chosen per system, so one with useUnscaledTime ignores time scaling while
        // others follow it.
        ps->Simulate(ps->_main.useUnscaledTime ? Time::UnscaledDelta() : Time::Delta());
    }
}

}  // namespace tako
