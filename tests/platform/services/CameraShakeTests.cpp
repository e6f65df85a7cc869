/*
 * Checks how a camera shake fades through its states and how noise drives its offset. The tests
 * step a shake with fixed times through Update, then read its state, its fade between 0 and 1 and
 * the returned vector. Four constructor arguments make a shake that ends by itself; two make one
 * that holds until StartFadeOut. The last test samples the static Noise function directly, without
 * an instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/services/CameraShakeInstance.h"

namespace tako {
namespace {

using State = CameraShakeState;

TEST(CameraShakeTest, OneShotFadesInThenOutByItself) {
    // Binary fractions keep the fade steps exact: 4 updates in, 8 out.
    CameraShakeInstance shake(2.0f, 4.0f, 0.5f, 1.0f);
    EXPECT_EQ(shake.CurrentState(), State::FadingIn);
    // The state is read after the update, so a boundary shows at once: the 4th update brings the
    // fade to 1 and already reports FadingOut, and the 12th brings it to 0 and reports Inactive.
    const State expected[] = {State::FadingIn,  State::FadingIn,  State::FadingIn,  State::FadingOut,
                              State::FadingOut, State::FadingOut, State::FadingOut, State::FadingOut,
                              State::FadingOut, State::FadingOut, State::FadingOut, State::Inactive};
    const float fades[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f, 0.0f};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Vec3 v = shake.Update(0.125f);
        EXPECT_EQ(shake.CurrentState(), expected[i]) << "update " << i;
        EXPECT_FLOAT_EQ(shake.NormalizedFade(), fades[i]) << "update " << i;
        // The fade scales the limit on each axis: at 0.25 with magnitude 2 no component may pass
        // 0.5, and on the last update the limit is 0.
        const float bound = shake.Magnitude * fades[i];
        EXPECT_LE(std::fabs(v.x), bound + 1e-6f);
        EXPECT_LE(std::fabs(v.y), bound + 1e-6f);
        EXPECT_LE(std::fabs(v.z), bound + 1e-6f);
    }
    EXPECT_EQ(shake.Update(0.125f), Vec3::Zero());
    EXPECT_EQ(shake.CurrentState(), State::Inactive);
    EXPECT_TRUE(shake.DeleteOnInactive);
}

TEST(CameraShakeTest, OneShotEdgeFadeTimes) {
    CameraShakeInstance instantIn(1.0f, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(instantIn.CurrentState(), State::FadingOut);  // starts at full strength
    // Half of the 0.5 s fade-out has passed, so the fade is 0.5.
    instantIn.Update(0.25f);
    EXPECT_FLOAT_EQ(instantIn.NormalizedFade(), 0.5f);
    CameraShakeInstance blip(1.0f, 1.0f, 0.0f, 0.0f);
    // With both fade times zero the first update already ends the shake and yields no offset.
    EXPECT_EQ(blip.Update(0.016f), Vec3::Zero());
    EXPECT_EQ(blip.CurrentState(), State::Inactive);
}

TEST(CameraShakeTest, SustainedHoldsUntilFadedOut) {
    CameraShakeInstance shake(1.0f, 0.25f);
    shake.StartFadeIn(0.5f);
    EXPECT_EQ(shake.CurrentState(), State::FadingIn);
    shake.Update(0.25f);
    EXPECT_EQ(shake.CurrentState(), State::FadingIn);
    shake.Update(0.25f);
    EXPECT_EQ(shake.CurrentState(), State::Sustained);
    // Ten seconds of updates show that the sustained state has no time limit of its own.
    for (int i = 0; i < 200; ++i) shake.Update(0.05f);
    EXPECT_EQ(shake.CurrentState(), State::Sustained);
    EXPECT_FLOAT_EQ(shake.NormalizedFade(), 1.0f);

    shake.StartFadeOut(0.5f);
    EXPECT_EQ(shake.CurrentState(), State::FadingOut);
    shake.Update(0.25f);
    EXPECT_EQ(shake.CurrentState(), State::FadingOut);
    shake.StartFadeIn(0.5f);  // fades back in from where it was
    // The fade-out had reached 0.5, and 0.125 s of a 0.5 s fade-in adds 0.25, giving 0.75. A
    // restart from zero would give 0.25.
    shake.Update(0.125f);
    EXPECT_FLOAT_EQ(shake.NormalizedFade(), 0.75f);
    // A zero fade-out takes effect inside the call, without waiting for an Update.
    shake.StartFadeOut(0.0f);
    EXPECT_EQ(shake.CurrentState(), State::Inactive);

    CameraShakeInstance plain(1.0f, 1.0f);  // no fade-in given: full at its first update
    EXPECT_EQ(plain.CurrentState(), State::FadingIn);
    plain.Update(0.01f);
    EXPECT_EQ(plain.CurrentState(), State::Sustained);
}

TEST(CameraShakeTest, TwoUpdatesInAFrameAgeTheShakeTwice) {
    CameraShakeInstance twice(3.0f, 5.0f, 1.0f, 2.0f);
    CameraShakeInstance once = twice;  // same id and seed
    for (int frame = 0; frame < 40; ++frame) {
        twice.Update(0.0625f);
        const Vec3 second = twice.Update(0.0625f);
        const Vec3 single = once.Update(0.125f);
        // Exact equality works because 0.0625 and 0.125 are binary fractions, so two half steps
        // add up to one full step without rounding.
        EXPECT_EQ(second, single) << "frame " << frame;
        EXPECT_EQ(twice.CurrentState(), once.CurrentState());
    }
    EXPECT_EQ(twice.CurrentState(), State::Inactive);  // 1 s in + 2 s out in 40 frames of 0.125 s
}

TEST(CameraShakeTest, NoiseIsSeededByIdAndRepeats) {
    CameraShakeInstance a(1.0f, 10.0f, 0.0f, 10.0f);
    CameraShakeInstance b(1.0f, 10.0f, 0.0f, 10.0f);
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_NE(a.Seed(), b.Seed());
    CameraShakeInstance replay(1.0f, 10.0f, 0.0f, 10.0f);
    // The seed is replaced before the first update, so the replay matches from its first sample.
    replay.SetSeed(a.Seed());
    // One differing sample is enough, since two seeds may agree at single points.
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const Vec3 va = a.Update(0.02f);
        const Vec3 vb = b.Update(0.02f);
        EXPECT_EQ(replay.Update(0.02f), va);
        differs = differs || !(va == vb);
    }
    EXPECT_TRUE(differs);
}

TEST(CameraShakeTest, NoiseIsSmoothBoundedAndZeroOnTheLattice) {
    const std::uint32_t seed = 12345;
    float largest = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // Gradient noise is zero at whole-number positions, whatever the seed or axis.
        EXPECT_EQ(CameraShakeInstance::Noise(seed, axis, 7.0), 0.0f);
        double previous = CameraShakeInstance::Noise(seed, axis, 0.0);
        // The samples run from 0 to 4 and so cross lattice points, where a bad blend would show as
        // a jump.
        for (int i = 1; i <= 4000; ++i) {
            const double t = i * 0.001;
            const float value = CameraShakeInstance::Noise(seed, axis, t);
            EXPECT_LE(std::fabs(value), 1.0f);
            // Slope of the quintic-blended gradient noise stays small: no jumps between samples.
            EXPECT_LT(std::fabs(value - previous), 0.01) << "axis " << axis << " t " << t;
            previous = value;
            largest = std::fmax(largest, std::fabs(value));
        }
    }
    // Noise that returned zero throughout would pass the bound and slope checks above.
    EXPECT_GT(largest, 0.3f);  // it does move
    EXPECT_NE(CameraShakeInstance::Noise(seed, 0, 0.5), CameraShakeInstance::Noise(seed, 1, 0.5));
    EXPECT_EQ(CameraShakeInstance::Noise(seed, 0, -3.25), CameraShakeInstance::Noise(seed, 0, -3.25));
}

}  // namespace
}  // namespace tako
