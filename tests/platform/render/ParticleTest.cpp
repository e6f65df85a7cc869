/*
 * Checks the particle simulation: seeding, emission, lifetimes, stopping, direct access to
 * particles, simulation space and the step in the render phase. MakeSystem builds a system that
 * stays idle until a test starts it. Tests then advance it either with Simulate, for exact steps
 * on one system, or with Frame, which goes through the engine. Snapshot copies the live particles
 * out for comparison.
 */
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/ParticleSystem.h"

namespace tako::test {
namespace {

class ParticleTest : public RenderTest {
protected:
    // Lifetime, speed and colour are ranges and the shape is a sphere, so particles depend on
    // random draws and equal snapshots show equal draws. The shortest lifetime is 1 s, which lets
    // short tests count particles without deaths.
    ParticleSystem& MakeSystem(const char* name = "Sparks", int seed = 7) {
        // Built inactive so play-on-awake is decided by the settings below.
        SceneObject& o = SceneObject::Create(name);
        o.SetActive(false);
        ParticleSystem& ps = o.AddComponent<ParticleSystem>();
        ps.SetRandomSeed(seed);
        ps.Main().playOnAwake = false;
        ps.Main().startLifetime = {1.0f, 2.0f};
        ps.Main().startSpeed = {1.0f, 3.0f};
        ps.Main().startColor.min = Color::Red();
        ps.Main().startColor.max = Color::Blue();
        ps.Shape().shapeType = ParticleShapeType::Sphere;
        ps.Emission().rateOverTime = 20.0f;
        o.SetActive(true);
        return ps;
    }

    static std::vector<Particle> Snapshot(const ParticleSystem& ps) {
        // GetParticles fills no more than the buffer holds, so the buffer is sized to the live
        // count first.
        std::vector<Particle> out(static_cast<std::size_t>(ps.ParticleCount()));
        ps.GetParticles(out);
        return out;
    }

    static void ExpectSame(const std::vector<Particle>& a, const std::vector<Particle>& b) {
        // Guards the indexing of b below. A fatal assertion leaves only this helper, so the
        // calling test goes on.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].position, b[i].position) << i;
            EXPECT_EQ(a[i].velocity, b[i].velocity) << i;
            EXPECT_EQ(a[i].remainingLifetime, b[i].remainingLifetime) << i;
            EXPECT_EQ(a[i].startColor, b[i].startColor) << i;
        }
    }
};

TEST_F(ParticleTest, SameSeedGivesTheSameParticlesAndOtherSeedsDiffer) {
    ParticleSystem& a = MakeSystem("A", 7);
    ParticleSystem& b = MakeSystem("B", 7);
    ParticleSystem& c = MakeSystem("C", 8);
    for (ParticleSystem* ps : {&a, &b, &c}) ps->Play();
    // One second in all: at 20 per second about 20 particles are born, well above the 10 asked
    // for.
    for (int i = 0; i < 30; ++i) Frame(1.0 / 30.0);
    ASSERT_GT(a.ParticleCount(), 10);
    ExpectSame(Snapshot(a), Snapshot(b));
    const auto pc = Snapshot(c);
    ASSERT_FALSE(pc.empty());
    EXPECT_NE(Snapshot(a)[0].velocity, pc[0].velocity);
}

TEST_F(ParticleTest, SeedZeroSeedsFromTheId) {
    // Ids repeat between identical headless runs, so a system without a seed repeats too.
    ParticleSystem& automatic = MakeSystem("Auto", 0);
    // The id exists only once the first system is made, so the order of these two lines matters.
    ParticleSystem& explicitSeed = MakeSystem("Explicit", automatic.Id());
    automatic.Play();
    explicitSeed.Play();
    Frame(0.5);
    ASSERT_GT(automatic.ParticleCount(), 0);
    ExpectSame(Snapshot(automatic), Snapshot(explicitSeed));
}

TEST_F(ParticleTest, EmissionRateAndBurstsCount) {
    ParticleSystem& ps = MakeSystem();
    // Longer than the one second simulated, so nothing dies and the live count equals the total
    // emitted.
    ps.Main().startLifetime = 10.0f;
    ps.Emission().rateOverTime = 8.0f;
    // Time, particle count, cycles, interval: 5 particles once at the start. The next burst gives
    // 3 particles twice, 0.25 s apart.
    ps.Emission().bursts.push_back({0.0f, 5, 1, 0.01f});
    ps.Emission().bursts.push_back({0.5f, 3, 2, 0.25f});  // at 0.5 and 0.75
    ps.Play();
    // Steps of 1/8 s: the rate gives one per step; bursts fire in the step whose [from, to) holds them.
    const int expected[] = {1 + 5, 7, 8, 9, 10 + 3, 14, 15 + 3, 19};
    for (int count : expected) {
        ps.Simulate(0.125f);
        EXPECT_EQ(ps.ParticleCount(), count) << "at " << ps.Time();
    }
    ps.Main().maxParticles = 20;
    // 19 particles are alive, so the cap of 20 lets just one of the 50 in.
    ps.Emit(50);
    EXPECT_EQ(ps.ParticleCount(), 20);
}

TEST_F(ParticleTest, NonLoopingSystemEndsAndDies) {
    ParticleSystem& ps = MakeSystem();
    ps.Main().loop = false;
    ps.Main().duration = 0.5f;
    ps.Main().startLifetime = 0.3f;
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    // Five steps of 0.1 s use up the duration of 0.5 s. The youngest particles still have up to
    // 0.3 s left, which the four steps further down outlast.
    for (int i = 0; i < 5; ++i) ps.Simulate(0.1f);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_TRUE(ps.IsPlaying()) << "playing until the last particle dies";
    for (int i = 0; i < 4; ++i) ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_FALSE(ps.IsPlaying());
    ps.Play();  // starts again from time 0
    ps.Simulate(0.1f);
    EXPECT_GT(ps.ParticleCount(), 0);
}

TEST_F(ParticleTest, StopAndClear) {
    ParticleSystem& ps = MakeSystem();
    ps.Main().startLifetime = 5.0f;
    ps.Play();
    ps.Simulate(0.5f);
    const int n = ps.ParticleCount();
    ASSERT_GT(n, 0);
    ps.Stop();
    // Unlike a system that reaches its own end, an explicitly stopped one no longer counts as
    // playing while its particles live on.
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.ParticleCount(), n) << "stopped: live particles go on, no new ones";
    ps.Clear();
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();
    ps.Simulate(0.5f);
    ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleTest, WrittenParticlesAreWhatTheNextStepMoves) {
    ParticleSystem& ps = MakeSystem();
    // With emission off, Play and Simulate move the written particles and add none.
    ps.Emission().enabled = false;
    std::vector<Particle> in(3);
    for (int i = 0; i < 3; ++i) {
        in[i].position = {static_cast<float>(i), 0, 0};
        in[i].velocity = {0, 2, 0};
        in[i].startLifetime = 1.0f;
        in[i].remainingLifetime = 1.0f;
    }
    in[1].remainingLifetime = 0.0f;  // dies at the next step
    ps.SetParticles(in, 3);
    EXPECT_EQ(ps.ParticleCount(), 3);
    std::vector<Particle> out(2);  // a short buffer takes the first ones
    EXPECT_EQ(ps.GetParticles(out), 2);
    EXPECT_EQ(out[1].position, (Vec3{1, 0, 0}));

    ps.Play();
    ps.Simulate(0.5f);
    const auto after = Snapshot(ps);
    // The expired middle particle is gone and the others keep their order, so index 1 is now the
    // one written third. Half a second at speed 2 raises y by 1.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].position, (Vec3{0, 1, 0}));
    EXPECT_EQ(after[1].position, (Vec3{2, 1, 0}));
    EXPECT_FLOAT_EQ(after[1].remainingLifetime, 0.5f);

    // The particle mover's pattern: read, move toward a point, write back.
    std::vector<Particle> buffer(static_cast<std::size_t>(ps.Main().maxParticles));
    const int count = ps.GetParticles(buffer);
    for (int i = 0; i < count; ++i) buffer[i].position = Lerp(buffer[i].position, Vec3{10, 10, 10}, 1.0f);
    ps.SetParticles(buffer, count);
    EXPECT_EQ(Snapshot(ps)[0].position, (Vec3{10, 10, 10}));
    // A negative count acts as zero and removes every particle.
    ps.SetParticles(buffer, -4);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhereParticlesLive) {
    ParticleSystem& local = MakeSystem("Local");
    ParticleSystem& world = MakeSystem("World");
    for (ParticleSystem* ps : {&local, &world}) {
        ps->GetTransform().SetPosition({100, 0, 0});
        ps->Shape().enabled = false;  // from the origin along +z
        ps->Main().startSpeed = 1.0f;
    }
    world.Main().simulationSpace = ParticleSimulationSpace::World;
    // Emit works without Play. The local particle stays at its system's origin, the world one
    // takes in the offset of 100.
    local.Emit(1);
    world.Emit(1);
    EXPECT_EQ(Snapshot(local)[0].position, (Vec3{0, 0, 0}));
    EXPECT_EQ(Snapshot(world)[0].position, (Vec3{100, 0, 0}));
    // A quarter turn about y carries +z onto +x, the expected velocity of the second world
    // particle.
    world.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    world.Emit(1);
    EXPECT_TRUE(ApproxEqual(Snapshot(world)[1].velocity, Vec3{1, 0, 0}));
}

TEST_F(ParticleTest, RenderPhaseStepsPlayingSystemsOnActiveObjectsOnly) {
    ParticleSystem& ps = MakeSystem();
    ps.Main().playOnAwake = true;
    // MakeSystem already enabled the object with play-on-awake off, so it takes another switch off
    // and on for the new setting to count.
    ps.Owner().SetActive(false);
    ps.Owner().SetActive(true);  // play on awake when enabled
    EXPECT_TRUE(ps.IsPlaying());
    Frame(0.1);
    const int n = ps.ParticleCount();
    EXPECT_EQ(n, 2);  // 20 per second
    ps.Owner().SetActive(false);
    Frame(0.1);
    // An inactive system is frozen: it neither emits nor ages, and goes on from the same count
    // once active again.
    EXPECT_EQ(ps.ParticleCount(), n);
    ps.Owner().SetActive(true);
    Frame(0.1);
    EXPECT_EQ(ps.ParticleCount(), n + 2);
    Null().SetRecording(false);  // simulation does not depend on drawing
    Frame(0.1);
    EXPECT_EQ(ps.ParticleCount(), n + 4);
}

TEST_F(ParticleTest, PlayAndStopReachChildren) {
    ParticleSystem& parent = MakeSystem("Parent");
    SceneObject& childObject = SceneObject::Create("Child", &parent.Owner());
    childObject.SetActive(false);
    ParticleSystem& child = childObject.AddComponent<ParticleSystem>();
    child.Main().playOnAwake = false;
    childObject.SetActive(true);
    EXPECT_FALSE(child.IsPlaying());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    // False limits the call to this system, leaving the child running; the same holds for
    // IsAlive(false) below. No time has passed, so the parent has no particles of its own.
    parent.Stop(false);
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(parent.IsAlive()) << "a child still emits";
    EXPECT_FALSE(parent.IsAlive(false));
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
}

}  // namespace
}  // namespace tako::test
