// ParticleMover: particles drawn to their target over the rest of their lives, turned toward it, stopped
// without one. The test ages the particles after each frame as the render phase would.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FreshCameraModule.h"
#include "camera/CameraTypes.h"
#include "camera/ParticleMover.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/math/Quat.h"
#include "platform/render/ParticleSystem.h"

namespace tako::test {
namespace {

// Each test puts a mover beside a particle system that emits nothing, places particles by hand,
// runs engine frames for the mover to act, and reads positions, rotations or the playing state
// back. A target comes from Initialise or from a parent mover; a frame without one stops the
// system. Only the delay test ages its particles through Simulate; other tests that need an older
// particle lower remainingLifetime directly.
constexpr float kFrame = 1.0f / 60.0f;

class ParticleMoverTest : public ::testing::Test {
protected:
    void SetUp() override { StartFreshCameraModule(); }
    void TearDown() override { Engine::Instance().Reset(); }

    // A playing system that emits nothing of its own, with its mover.
    ParticleMover& MakeMover(const char* name, SceneObject* parent = nullptr) {
        SceneObject& object = SceneObject::Create(name, parent);
        // The tilt goes on before the mover is added, so an upright object afterwards can only be
        // the work of the mover's creation.
        object.GetTransform().SetLocalRotation(Quat::Euler(30.0f, 10.0f, 45.0f));
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        // Without emission the system holds just what SetParticles gave it, so indices stay
        // meaningful and the count can fall to zero.
        system.Emission().enabled = false;
        system.Main().maxParticles = 8;
        return object.AddComponent<ParticleMover>();
    }

    static ParticleSystem& System(ParticleMover& mover) { return *mover.GetComponent<ParticleSystem>(); }

    // Remaining and starting lifetime are equal, so the particle has age zero. A test that wants
    // it past the delay must lower remainingLifetime itself.
    static Particle Fresh(Vec3 position, Vec3 velocity = Vec3::Zero(), float lifetime = 2.0f) {
        Particle p;
        p.position = position;
        p.velocity = velocity;
        p.startLifetime = lifetime;
        p.remainingLifetime = lifetime;
        return p;
    }
};

TEST_F(ParticleMoverTest, AMoverWithoutTargetStopsItsSystemOnItsFirstPlayingFrame) {
    ParticleMover& mover = MakeMover("Link");
    EXPECT_TRUE(ApproxEqual(mover.GetTransform().Up(), Vec3::Up())) << "turned upright when created";
    EXPECT_FALSE(mover.HasTarget());
    ASSERT_TRUE(System(mover).IsPlaying()) << "plays on awake";
    Engine::Instance().Frame(kFrame);
    EXPECT_FALSE(System(mover).IsPlaying());
}

TEST_F(ParticleMoverTest, ParticlesWaitOutTheDelayThenCloseInAndArriveAsTheyDie) {
    ParticleMover& mover = MakeMover("Link");
    // Movement starts once the remaining life is below startLifetime minus the delay: under 1.5 s
    // for the 2 s particle, under 1.0 s for the 1.5 s one.
    mover.ActivationDelay = 0.5f;
    const Vec3 target{0.0f, 4.0f, 10.0f};
    mover.Initialise(target);
    ParticleSystem& system = System(mover);
    // The longer life comes first on purpose. When the shorter particle dies, the survivor is
    // still index 0 and is compared with its own last distance.
    const std::vector<Particle> start = {Fresh({-6.0f, 0.0f, 0.0f}), Fresh({3.0f, -2.0f, 1.0f}, Vec3::Zero(), 1.5f)};
    system.SetParticles(start);

    std::vector<float> last = {Distance(start[0].position, target), Distance(start[1].position, target)};
    std::vector<float> shownLast(2, -1.0f);
    int frames = 0;
    // The cap ends the loop even if the particles never die; the frame count check below then
    // fails.
    while (system.ParticleCount() > 0 && frames < 200) {
        // A copy, because the branch below needs the lifetimes as they were when the frame began.
        const std::vector<Particle> before(system.LiveParticles().begin(), system.LiveParticles().end());
        Engine::Instance().Frame(kFrame);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const float now = Distance(system.LiveParticles()[i].position, target);
            if (before[i].remainingLifetime < before[i].startLifetime - mover.ActivationDelay) {
                EXPECT_LT(now, last[i]) << "particle " << i << " with " << before[i].remainingLifetime << " s left";
            } else {
                // Exact equality: during the delay the mover must not shift a particle even by a
                // rounding error.
                EXPECT_EQ(now, last[i]) << "particle " << i << " moved before its delay was out";
            }
            last[i] = now;
            shownLast[i] = now;
        }
        // Ageing comes after the distances are read. The other way round, a particle would be gone
        // before its final position could be recorded.
        system.Simulate(kFrame);
        ++frames;
    }
    // 2 s at 60 frames a second is 120 frames; one frame of slack covers the rounding from
    // repeatedly subtracting 1/60.
    EXPECT_NEAR(frames, 120, 1) << "the longer life ends after 2 s";
    // What each showed on its last frame was on the target.
    EXPECT_LT(shownLast[0], 1e-3f);
    EXPECT_LT(shownLast[1], 1e-3f);
    // Running out of particles is no reason to stop, since the target is still set.
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleMoverTest, PointsEachParticleFromItsTravelTowardTheTarget) {
    ParticleMover& mover = MakeMover("Link");
    mover.IsPointInDirectionOfTravel = true;
    mover.Initialise({10.0f, 0.0f, 0.0f});
    ParticleSystem& system = System(mover);
    Particle moving = Fresh(Vec3::Zero(), {0.0f, 0.0f, 3.0f});
    // One of its two seconds is spent, so it is old enough to be drawn on the first frame with the
    // default delay.
    moving.remainingLifetime = 1.0f;
    Particle resting = Fresh(Vec3::Zero());
    resting.remainingLifetime = 1.0f;
    // A rotation other than zero tells one left alone from one reset, and a NaN would fail the
    // equality check too.
    resting.rotation3D = {10.0f, 20.0f, 30.0f};
    system.SetParticles(std::vector<Particle>{moving, resting});
    Engine::Instance().Frame(kFrame);

    const Particle turned = system.LiveParticles()[0];
    EXPECT_NEAR(turned.rotation3D.x, 0.0f, 1e-3f);
    EXPECT_NEAR(turned.rotation3D.y, 90.0f, 1e-3f) << "from forward to the right: a quarter turn about up";
    EXPECT_NEAR(turned.rotation3D.z, 0.0f, 1e-3f);
    // Without a velocity there is no direction of travel: its rotation stays, a real number.
    const Particle still = system.LiveParticles()[1];
    EXPECT_EQ(still.rotation3D, (Vec3{10.0f, 20.0f, 30.0f}));
    EXPECT_GT(Distance(still.position, Vec3::Zero()), 0.0f) << "it is still drawn along";
}

TEST_F(ParticleMoverTest, TerminateClearsTheTargetAndStopsTheSystem) {
    ParticleMover& mover = MakeMover("Link");
    mover.Initialise({1.0f, 2.0f, 3.0f});
    Engine::Instance().Frame(kFrame);
    ASSERT_TRUE(System(mover).IsPlaying());
    EXPECT_EQ(mover.WorldPosition(), (Vec3{1.0f, 2.0f, 3.0f}));
    mover.Terminate();
    EXPECT_FALSE(mover.HasTarget());
    // Checked with no frame in between: Terminate stops the system itself and does not leave it to
    // the next update.
    EXPECT_FALSE(System(mover).IsPlaying());
    mover.Initialise({4.0f, 5.0f, 6.0f});
    Engine::Instance().Frame(kFrame);
    EXPECT_TRUE(System(mover).IsPlaying()) << "a mover can be used again";
}

TEST_F(ParticleMoverTest, AChildMoverFollowsItsParentsTarget) {
    ParticleMover& parent = MakeMover("Link");
    ParticleMover& child = MakeMover("Sparks", &parent.Owner());
    // The child never gets an Initialise call, so the target it reports below can only come from
    // the parent.
    child.InheritWorldPositionFromParentParticle = true;
    parent.Initialise({0.0f, 5.0f, 0.0f});
    ParticleSystem& sparks = System(child);
    Particle p = Fresh({0.0f, -5.0f, 0.0f});
    p.remainingLifetime = 1.0f;
    sparks.SetParticles(std::vector<Particle>{p});
    Engine::Instance().Frame(kFrame);
    EXPECT_EQ(child.WorldPosition(), (Vec3{0.0f, 5.0f, 0.0f}));
    EXPECT_GT(sparks.LiveParticles()[0].position.y, -5.0f);

    parent.Terminate();
    // Started again by hand, so that the stop seen after the frame comes from the child finding
    // its parent without a target.
    sparks.Play();
    Engine::Instance().Frame(kFrame);
    EXPECT_FALSE(child.HasTarget());
    EXPECT_FALSE(sparks.IsPlaying()) << "the parent's end ends the child's effect";
}

}  // namespace
}  // namespace tako::test
