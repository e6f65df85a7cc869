/*
 * Checks rotations built from Euler angles, from an axis and angle, from directions and by
 * interpolation, against results worked out by hand. Angles are in degrees, a product applies its
 * right factor first, and Euler readings fall in a range that starts just below zero. A quaternion
 * and its negation turn vectors alike, but SameRotation tells them apart while Angle does not, so
 * the choice of check decides whether the sign counts. Where degenerate input matters, LogCapture
 * counts the warnings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/io/Log.h"
#include "platform/math/Math.h"

namespace tako {
namespace {

// Angular distance of two Euler readings of one axis, in degrees.
float AxisError(float actual, float expected) { return std::fabs(DeltaAngle(actual, expected)); }

// Tests the effect on a single vector, which cannot reveal an extra turn about that vector; a full
// check needs more than one. A rotation keeps length, so expected must be as long as v.
bool RotatesTo(Quat q, Vec3 v, Vec3 expected, float tolerance = 1e-5f) {
    return Distance(q * v, expected) < tolerance;
}

TEST(EulerTest, YawRoundTripsExactly) {
    for (float y : {0.0f, 90.0f, 180.0f, 270.0f, 359.0f}) {
        const Vec3 back = Quat::Euler(0, y, 0).EulerAngles();
        // This is an exact comparison, so x and z must read back as zero without any rounding
        // residue.
        EXPECT_EQ(back, Vec3(0, y, 0)) << "y = " << y << " read back " << back;
    }
}

TEST(EulerTest, AppliesZThenXThenY) {
    // Yaw turns +z toward +x.
    EXPECT_TRUE(RotatesTo(Quat::Euler(0, 90, 0), Vec3::Forward(), Vec3::Right()));
    // Positive pitch tips forward down, and positive roll lifts right to up.
    EXPECT_TRUE(RotatesTo(Quat::Euler(90, 0, 0), Vec3::Forward(), Vec3::Down()));
    EXPECT_TRUE(RotatesTo(Quat::Euler(0, 0, 90), Vec3::Right(), Vec3::Up()));
    // z first, then x, then y: the composition qy * qx * qz.
    const Quat composed = Quat::Euler(0, 30, 0) * Quat::Euler(40, 0, 0) * Quat::Euler(0, 0, 50);
    // The arguments are in x, y, z order, although the turns are applied as z, x, y.
    const Quat q = Quat::Euler(40, 30, 50);
    EXPECT_TRUE(SameRotation(q, composed));
    // The order matters: z applied last would give another rotation.
    const Quat otherOrder = Quat::Euler(0, 0, 50) * Quat::Euler(40, 0, 0) * Quat::Euler(0, 30, 0);
    EXPECT_GT(Angle(q, otherOrder), 1.0f);
}

TEST(EulerTest, IntegerAnglesRoundTripWithinTolerance) {
    // Up to 87 degrees of pitch; closer to the poles the float quaternion itself cannot hold 1e-4 degrees of
    // yaw and roll apart.
    std::vector<int> pitches{-87, 87};
    for (int x = -85; x <= 85; x += 5) {
        pitches.push_back(x);
    }
    int checked = 0;
    for (int x : pitches) {
        // The steps of 13 and 17 do not divide 360, so the grid mixes round and uneven angles. It
        // makes 37 pitches * 28 yaws * 22 rolls = 22792 cases.
        for (int y = 0; y < 360; y += 13) {
            for (int z = 0; z < 360; z += 17) {
                const Vec3 back = Quat::Euler(float(x), float(y), float(z)).EulerAngles();
                // The errors are measured around the circle because a pitch of -87 reads back as
                // 273, which is the same angle.
                ASSERT_LT(AxisError(back.x, float(x)), 1e-4f) << x << ", " << y << ", " << z << " -> " << back;
                ASSERT_LT(AxisError(back.y, float(y)), 1e-4f) << x << ", " << y << ", " << z << " -> " << back;
                ASSERT_LT(AxisError(back.z, float(z)), 1e-4f) << x << ", " << y << ", " << z << " -> " << back;
                ++checked;
            }
        }
    }
    // Guards against loops that ran no case and so passed without testing.
    EXPECT_GT(checked, 0);
}

TEST(EulerTest, ReadBackRangeKeepsNearZeroValuesSlightlyNegative) {
    struct Case {
        Vec3 in;
        Vec3 expected;
    };
    // A reading a little below zero is kept, and one further below gains 360: -0.001 stays, while
    // -0.01 becomes 359.99. Larger inputs lose whole turns, so 400 reads as 40 and 725 as 5.
    const Case cases[] = {
        {{0, -0.001f, 0}, {0, -0.001f, 0}},     // just below zero stays negative
        {{0, -0.01f, 0}, {0, 359.99f, 0}},      // beyond the band it wraps
        {{0, 359.999f, 0}, {0, -0.001f, 0}},    // the top of the range folds back below zero
        {{0, 359.99f, 0}, {0, 359.99f, 0}},
        {{0, -90, 0}, {0, 270, 0}},             // never (-180, 180] style
        {{0, 180, 0}, {0, 180, 0}},
        {{0, -180, 0}, {0, 180, 0}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{10, 400, 725}, {10, 40, 5}},
        {{-0.003f, 0, 0}, {-0.003f, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 back = Quat::Euler(c.in).EulerAngles();
        SCOPED_TRACE(testing::Message() << c.in << " read back " << back);
        // The raw numbers are compared here, since AxisError would take -0.001 and 359.999 for the
        // same reading.
        EXPECT_NEAR(back.x, c.expected.x, 2e-4f);
        EXPECT_NEAR(back.y, c.expected.y, 2e-4f);
        EXPECT_NEAR(back.z, c.expected.z, 2e-4f);
    }
}

TEST(EulerTest, EveryReadingLiesInTheRange) {
    // The inputs go up to two full turns either way, so wrapping is tested well outside a single
    // circle.
    for (int x = -720; x <= 720; x += 23) {
        for (int y = -720; y <= 720; y += 29) {
            for (int z = -360; z <= 360; z += 31) {
                const Vec3 back = Quat::Euler(float(x), float(y), float(z)).EulerAngles();
                for (float a : {back.x, back.y, back.z}) {
                    // The two bounds are 360 degrees apart, so the range is one full turn shifted
                    // slightly below zero.
                    ASSERT_GE(a, -0.0057296f) << x << ", " << y << ", " << z;
                    ASSERT_LE(a, 359.9942704f) << x << ", " << y << ", " << z;
                }
                // The reading describes the same rotation.
                ASSERT_LT(Angle(Quat::Euler(back), Quat::Euler(float(x), float(y), float(z))), 0.01f);
            }
        }
    }
}

// At the pole y and z turn about the same line, so one value can carry both: (90,30,20) gives y =
// 30 - 20 = 10, and (-90,30,20) gives y = 30 + 20 = 50 with x read as 270.
TEST(EulerTest, GimbalLockPutsEverythingIntoY) {
    struct Case {
        Vec3 in;
        Vec3 expected;
    };
    // At x = +90 a z turn acts like a -y turn; at x = -90 like a +y turn.
    const Case cases[] = {
        {{90, 0, 0}, {90, 0, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{89.95f, 40, 10}, {90, 30, 0}},  // within the threshold of the pole
    };
    for (const Case& c : cases) {
        const Vec3 back = Quat::Euler(c.in).EulerAngles();
        SCOPED_TRACE(testing::Message() << c.in << " read back " << back);
        EXPECT_NEAR(back.x, c.expected.x, 1e-3f);
        // Measured around the circle, because a y of 0 may also read as a value just under 360.
        EXPECT_LT(AxisError(back.y, c.expected.y), 1e-2f);
        // Near the pole z is set to zero rather than computed, so it has to match exactly.
        EXPECT_EQ(back.z, 0.0f);
        // The bound is loose because the 89.95 row is read back as 90, which alone changes the
        // rotation by 0.05 degrees.
        EXPECT_LT(Angle(Quat::Euler(back), Quat::Euler(c.in)), 0.2f);
    }
}

TEST(QuatTest, AngleAxisInverseAndComposition) {
    // The axis has length 2 and must be normalised, or the quaternion would not be a pure quarter
    // turn.
    const Quat q = Quat::AngleAxis(90, Vec3(0, 2, 0));
    EXPECT_TRUE(RotatesTo(q, Vec3::Forward(), Vec3::Right()));
    EXPECT_TRUE(SameRotation(q, Quat::Euler(0, 90, 0)));
    // A zero axis gives no direction to turn about, so the result is the identity whatever the
    // angle.
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity()));
    EXPECT_TRUE(SameRotation(q * Inverse(q), Quat::Identity()));
    EXPECT_TRUE(RotatesTo(Inverse(q), Vec3::Right(), Vec3::Forward()));
    // a * b applies b first.
    const Quat yaw = Quat::Euler(0, 90, 0);
    const Quat pitch = Quat::Euler(90, 0, 0);
    // Pitch first takes forward to down, which the yaw leaves alone. In the next line the yaw
    // comes first and takes forward to right, which the pitch about x leaves alone.
    EXPECT_TRUE(RotatesTo(yaw * pitch, Vec3::Forward(), Vec3::Down()));
    EXPECT_TRUE(RotatesTo(pitch * yaw, Vec3::Forward(), Vec3::Right()));

    float angle = 0;
    Vec3 axis;
    Quat::AngleAxis(70, Vec3(1, 1, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-4f);
    EXPECT_TRUE(ApproxEqual(axis, Vec3(1, 1, 0).Normalized()));
}

TEST(LookRotationTest, DegenerateForwardAndParallelUp) {
    {
        // The block limits this capture to one call, so the next block starts with its own count.
        LogCapture capture;
        const Quat q = LookRotation(Vec3::Zero());
        EXPECT_TRUE(SameRotation(q, Quat::Identity()));
        EXPECT_EQ(capture.PlatformEntries().size(), 1u);
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        // The warning has to be recorded as a platform entry and not as one of the game's.
        EXPECT_TRUE(capture.GameEntries().empty());
    }
    {
        LogCapture capture;
        // A forward this short is treated like zero, with the same fallback and warning.
        EXPECT_TRUE(SameRotation(LookRotation(Vec3(1e-6f, 0, 0)), Quat::Identity()));
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    }
    struct Case {
        Vec3 forward, up;
    };
    // Forward along up (either way), or no up at all: the shortest turn from +z.
    const Case parallel[] = {
        {Vec3::Up(), Vec3::Up()},         {Vec3::Down(), Vec3::Up()},         {Vec3(0, 5, 0), Vec3::Up()},
        {Vec3(1e-7f, 1, 0), Vec3::Up()},  {Vec3(1, 0, 0), Vec3::Zero()},      {Vec3::Right(), Vec3::Left()},
        {Vec3::Back(), Vec3::Forward()},
    };
    // One capture spans all the rows: a forward along up, or a missing up, is handled quietly and
    // must not warn.
    LogCapture capture;
    for (const Case& c : parallel) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward << " up " << c.up);
        const Quat q = LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, FromTo(Vec3::Forward(), c.forward)));
        EXPECT_TRUE(RotatesTo(q, Vec3::Forward(), c.forward.Normalized()));
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    // The down case is a quarter turn about x (not a flip through some other axis).
    EXPECT_TRUE(SameRotation(LookRotation(Vec3::Down()), Quat::Euler(90, 0, 0)));
}

TEST(LookRotationTest, BuildsTheBasisFromForwardAndUp) {
    struct Case {
        Vec3 forward, up;
        Vec3 expectedRight;
    };
    // The right axis is Cross(up, forward), normalised: up (0,1,0) with forward (1,0,1) gives
    // (1,0,-1). Neither input needs unit length.
    const Case cases[] = {
        {Vec3::Forward(), Vec3::Up(), Vec3::Right()},
        {Vec3::Back(), Vec3::Up(), Vec3::Left()},
        {Vec3::Right(), Vec3::Up(), Vec3::Back()},
        {Vec3(0, 0, 7), Vec3(0, 3, 0), Vec3::Right()},
        {Vec3(1, 0, 1), Vec3::Up(), Vec3(1, 0, -1).Normalized()},
        {Vec3::Forward(), Vec3::Right(), Vec3::Down()},
        {Vec3(0, 1, 1), Vec3::Up(), Vec3::Right()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward << " up " << c.up);
        const Quat q = LookRotation(c.forward, c.up);
        const Vec3 f = c.forward.Normalized();
        EXPECT_TRUE(RotatesTo(q, Vec3::Forward(), f));
        EXPECT_TRUE(RotatesTo(q, Vec3::Right(), c.expectedRight));
        // The resulting up is rebuilt at right angles to forward, so the given up is only a hint.
        // For forward (0,1,1) it becomes (0,1,-1) normalised, not (0,1,0).
        EXPECT_TRUE(RotatesTo(q, Vec3::Up(), Cross(f, c.expectedRight)));
        EXPECT_NEAR(Dot(q, q), 1.0f, 1e-6f);
    }
    EXPECT_TRUE(SameRotation(LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Back()), Quat::Euler(0, 180, 0)));
}

TEST(FromToTest, ShortestArcAndOppositeDirections) {
    struct Case {
        Vec3 from, to;
        Quat expected;
    };
    // Opposite: half a turn about from x (1,0,0), or from x (0,1,0) when from lies along x.
    const Case opposite[] = {
        {Vec3::Forward(), Vec3::Back(), {0, 1, 0, 0}},
        {Vec3::Back(), Vec3::Forward(), {0, -1, 0, 0}},
        {Vec3::Up(), Vec3::Down(), {0, 0, -1, 0}},
        {Vec3::Right(), Vec3::Left(), {0, 0, 1, 0}},
        {Vec3::Left(), Vec3(5, 0, 0), {0, 0, -1, 0}},
        {Vec3(0, 3, 4), Vec3(0, -6, -8), {0, 0.8f, -0.6f, 0}},
    };
    for (const Case& c : opposite) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const Quat q = FromTo(c.from, c.to);
        // SameRotation depends on the sign, so this also pins which way the axis points.
        EXPECT_TRUE(SameRotation(q, c.expected)) << q;
        EXPECT_TRUE(RotatesTo(q, c.from.Normalized(), c.to.Normalized()));
    }
    // The third pair is almost opposite and the fourth differs only in length, so it must give no
    // turn.
    const Vec3 general[][2] = {{Vec3::Forward(), Vec3::Up()}, {Vec3(1, 2, 3), Vec3(-3, 1, 0.5f)},
                               {Vec3(1, 0, 0), Vec3(-1, 0.001f, 0)}, {Vec3(0, 0, 1), Vec3(0, 0, 2)}};
    for (const auto& pair : general) {
        const Quat q = FromTo(pair[0], pair[1]);
        EXPECT_TRUE(RotatesTo(q, pair[0].Normalized(), pair[1].Normalized(), 1e-4f)) << pair[0] << " -> " << pair[1];
        // An arc is the shortest when it turns by exactly the angle between the vectors.
        EXPECT_NEAR(Angle(q, Quat::Identity()), AngleBetween(pair[0], pair[1]), 0.05f);
    }
    EXPECT_TRUE(SameRotation(FromTo(Vec3::Up(), Vec3::Up()), Quat::Identity()));
}

TEST(InterpolationTest, ShortestPathFrom270To0GoesForward) {
    const Quat from = Quat::Euler(0, 270, 0);
    const Quat to = Quat::Euler(0, 0, 0);
    // Yaw 270 has w = cos(135), about -0.707, and yaw 0 has w = 1, so the dot product is negative.
    // Blending without a sign change would take the long way round.
    ASSERT_LT(Dot(from, to), 0.0f);  // the case that needs the negation
    for (float t : {0.25f, 0.5f, 0.75f}) {
        const float expected = 270.0f + 90.0f * t;
        SCOPED_TRACE(testing::Message() << "t = " << t);
        EXPECT_LT(AxisError(Slerp(from, to, t).EulerAngles().y, expected), 1e-3f);
        // nlerp follows the same arc, though not at constant speed.
        const float nl = Quat::Lerp(from, to, t).EulerAngles().y;
        // Both bounds together place the result strictly between 270 and 360, on the short side.
        EXPECT_GT(DeltaAngle(270.0f, nl), 0.0f);
        EXPECT_LT(DeltaAngle(270.0f, nl), 90.0f);
    }
    // At the midpoint both ends weigh the same, so nlerp meets slerp at 270 + 45 = 315.
    EXPECT_LT(AxisError(Quat::Lerp(from, to, 0.5f).EulerAngles().y, 315.0f), 1e-3f);
}

TEST(InterpolationTest, ClampsTAndBlendsNearbyRotations) {
    const Quat a = Quat::Euler(0, 10, 0);
    const Quat b = Quat::Euler(0, 80, 0);
    EXPECT_TRUE(SameRotation(Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 5.0f), b));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, -5.0f), a));
    // Without the clamp, t = 2 goes on past b: 10 + 2 * 70 = 150.
    EXPECT_LT(AxisError(SlerpUnclamped(a, b, 2.0f).EulerAngles().y, 150.0f), 1e-3f);
    EXPECT_LT(AxisError(Slerp(a, b, 0.5f).EulerAngles().y, 45.0f), 1e-3f);
    // Constant angular speed: a quarter of the way is a quarter of the angle.
    EXPECT_LT(AxisError(Slerp(a, b, 0.25f).EulerAngles().y, 27.5f), 1e-3f);
    // Very close ends take the nlerp branch and stay unit length.
    const Quat c = Quat::Euler(0, 1, 0);
    const Quat d = Quat::Euler(0, 2, 0);
    const Quat mid = Slerp(c, d, 0.5f);
    EXPECT_NEAR(Dot(mid, mid), 1.0f, 1e-6f);
    EXPECT_LT(AxisError(mid.EulerAngles().y, 1.5f), 1e-3f);
    // Ends given as q and -q: no turn at all.
    const Quat negated{-b.x, -b.y, -b.z, -b.w};
    // The two ends have a dot product of -1 and describe one orientation, so the halfway point
    // must be that orientation too.
    EXPECT_LT(Angle(Slerp(b, negated, 0.5f), b), 1e-3f);
}

TEST(AngleTest, DeadZoneAndSameRotation) {
    struct Case {
        Quat a, b;
        float expected, tolerance;
    };
    const Quat id = Quat::Identity();
    const Quat q = Quat::Euler(20, 30, 40);
    // Rows with tolerance 0 need an exact zero: tiny turns and a negated quaternion both count as
    // no difference. A yaw of 270 counts as 90, the smaller of the two ways round.
    const Case cases[] = {
        {id, Quat::Euler(0, 0.1f, 0), 0.0f, 0.0f},   // inside the dead zone: exactly 0
        {id, Quat::Euler(0, 0.15f, 0), 0.0f, 0.0f},
        {id, Quat::Euler(0, 0.5f, 0), 0.5f, 0.02f},  // outside it
        {id, Quat::Euler(0, 90, 0), 90.0f, 1e-3f},
        {id, Quat::Euler(0, 270, 0), 90.0f, 1e-3f},  // the shorter way round
        {id, Quat::Euler(0, 180, 0), 180.0f, 1e-3f},
        {q, Quat{-q.x, -q.y, -q.z, -q.w}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Angle(c.a, c.b), c.expected, c.tolerance) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(SameRotation(q, q));
    // Unlike Angle, SameRotation treats the negated quaternion as different, so callers must
    // supply the matching sign.
    EXPECT_FALSE(SameRotation(q, Quat{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_FALSE(SameRotation(id, Quat::Euler(0, 1, 0)));
    // A small tolerance remains: 0.01 degrees still counts as equal, while the full degree above
    // does not.
    EXPECT_TRUE(SameRotation(id, Quat::Euler(0, 0.01f, 0)));
}

TEST(QuatTest, RotateTowardsStepsByAtMostTheGivenAngle) {
    const Quat from = Quat::Identity();
    const Quat to = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 30), from), 30.0f, 1e-2f);
    // Only 90 degrees remain, so a step of 200 must stop at the target and not turn past it.
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 200), to));
}

}  // namespace
}  // namespace tako
