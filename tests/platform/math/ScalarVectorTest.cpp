/*
 * Pins the scalar, vector and colour maths to worked inputs and results; the tests stand alone and
 * share no state. Exact comparison is used where a result must land on a value, such as a clamped
 * end or a zero vector, and a tolerance where rounding may enter. Much of the weight lies on the
 * edges: signed zero, t outside 0 to 1, equal bounds, vectors too short to normalise and malformed
 * hex text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/math/Math.h"

namespace tako {
namespace {

TEST(ScalarTest, SignOfZeroIsPlusOne) {
    EXPECT_EQ(Sign(0.0f), 1.0f);
    // The sign bit of -0.0f is set although it compares equal to 0, so reading the bit instead of
    // comparing would give -1 here.
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(3.0f), 1.0f);
    EXPECT_EQ(Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Sign(-5.0f), -1.0f);
}

struct LerpCase {
    float a, b, t, clamped, unclamped;
};

TEST(ScalarTest, LerpClampsTAndLerpUnclampedDoesNot) {
    // For 0 to 10 at 1.5, clamping turns t into 1 and gives 10, while the unclamped form carries
    // on to 0 + 10 * 1.5 = 15.
    const LerpCase cases[] = {
        {0, 10, 0.5f, 5, 5}, {0, 10, 1.5f, 10, 15}, {0, 10, -1, 0, -10}, {10, 0, 0.25f, 7.5f, 7.5f}, {10, 0, 2, 0, -10},
    };
    for (const LerpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.clamped);
        EXPECT_FLOAT_EQ(LerpUnclamped(c.a, c.b, c.t), c.unclamped);
    }
}

TEST(ScalarTest, ClampInverseLerpAndMoveTowards) {
    EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Clamp(7, 1, 4), 4);
    EXPECT_EQ(Clamp01(1.2f), 1.0f);
    EXPECT_EQ(Clamp01(-0.2f), 0.0f);

    EXPECT_FLOAT_EQ(InverseLerp(0, 10, 5), 0.5f);
    // The bounds may run downwards: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(InverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_EQ(InverseLerp(0, 10, 20), 1.0f);
    EXPECT_EQ(InverseLerp(0, 10, -20), 0.0f);
    EXPECT_EQ(InverseLerp(3, 3, 3), 0.0f);  // no division by zero

    struct MoveCase {
        float current, target, step, expected;
    };
    const MoveCase moves[] = {{0, 1, 5, 1}, {0, 1, 0.25f, 0.25f}, {1, 0, 0.25f, 0.75f}, {0, -1, 3, -1}, {2, 2, 1, 2}};
    for (const MoveCase& m : moves) {
        EXPECT_EQ(MoveTowards(m.current, m.target, m.step), m.expected) << m.current << " -> " << m.target;
    }
    // Repeated steps land exactly on the target and stay there.
    float x = 0.0f;
    // x goes 3, 6, 9; the fourth step has only 1 left, less than 3, so it must stop at 10, and the
    // fifth must not move it.
    for (int i = 0; i < 5; ++i) {
        x = MoveTowards(x, 10.0f, 3.0f);
    }
    EXPECT_EQ(x, 10.0f);
}

TEST(ScalarTest, DeltaAngleIsShortestSignedDifference) {
    // The raw difference is -340 degrees; adding a full turn gives the shorter way round, 20.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(DeltaAngle(0, 720 + 90), 90);
    EXPECT_FLOAT_EQ(Repeat(-1, 360), 359);
}

TEST(VectorTest, NormalizedIsZeroForTinyVectors) {
    struct Case {
        Vec3 v;
        Vec3 expected;
    };
    // The rows bracket the cut-off: a length of 1e-5 still gives zero, while 2e-5 already gives a
    // unit vector. The last row has length 5, hence -3/5 and 4/5.
    const Case cases[] = {
        {{1e-6f, 0, 0}, Vec3::Zero()},
        {{1e-5f, 0, 0}, Vec3::Zero()},
        {{0, 0, 0}, Vec3::Zero()},
        {{2e-5f, 0, 0}, {1, 0, 0}},
        {{0, -3, 4}, {0, -0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ApproxEqual(c.v.Normalized(), c.expected)) << c.v << " gave " << c.v.Normalized();
    }
    EXPECT_EQ(Vec2(0, 1e-6f).Normalized(), Vec2::Zero());
    EXPECT_EQ(Vec4(0, 0, 1e-6f, 0).Normalized(), Vec4::Zero());
    EXPECT_TRUE(ApproxEqual(Vec2(3, 4).Normalized(), Vec2(0.6f, 0.8f)));
}

TEST(VectorTest, CrossFollowsTheLeftHandedAxes) {
    struct Case {
        Vec3 a, b, expected;
    };
    // The last row spells out the component formula and comes to (-3, 6, -3), which checks the
    // signs apart from the unit axes.
    const Case cases[] = {
        {Vec3::Right(), Vec3::Up(), Vec3::Forward()},
        {Vec3::Up(), Vec3::Forward(), Vec3::Right()},
        {Vec3::Forward(), Vec3::Right(), Vec3::Up()},
        {Vec3::Up(), Vec3::Right(), Vec3::Back()},
        {{1, 2, 3}, {4, 5, 6}, {2 * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cross(c.a, c.b), c.expected) << c.a << " x " << c.b;
    }
    EXPECT_EQ(Vec3::Up(), Vec3(0, 1, 0));
    EXPECT_EQ(Vec3::Right(), Vec3(1, 0, 0));
    EXPECT_EQ(Vec3::Forward(), Vec3(0, 0, 1));
}

TEST(VectorTest, EqualityIsExactAndApproxEqualUsesSquaredDistance) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Vec3(-inf, 0, 0), Vec3(-inf, 0, 0));
    EXPECT_NE(Vec3(1, 2, 3), Vec3(1, 2, 3.0000005f));
    EXPECT_TRUE(ApproxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.0000005f)));
    EXPECT_TRUE(ApproxEqual(Vec3(0, 0, 0), Vec3(0.9e-5f, 0, 0)));
    EXPECT_FALSE(ApproxEqual(Vec3(0, 0, 0), Vec3(1.1e-5f, 0, 0)));
    // The distance is 0.8e-5 * sqrt(2), about 1.13e-5, which is beyond the limit bracketed by the
    // two lines above.
    EXPECT_FALSE(ApproxEqual(Vec3(0, 0, 0), Vec3(0.8e-5f, 0.8e-5f, 0)));  // per axis it would pass
    EXPECT_TRUE(ApproxEqual(Vec2(5, 5), Vec2(5, 5.000001f)));
}

TEST(VectorTest, LerpMoveTowardsAndProjections) {
    EXPECT_EQ(Lerp(Vec3(0, 0, 0), Vec3(10, 20, 30), 2.0f), Vec3(10, 20, 30));
    EXPECT_EQ(LerpUnclamped(Vec3(0, 0, 0), Vec3(10, 20, 30), 2.0f), Vec3(20, 40, 60));
    EXPECT_EQ(Lerp(Vec2(0, 0), Vec2(4, 8), -1.0f), Vec2(0, 0));
    EXPECT_EQ(Lerp(Vec4(0, 0, 0, 0), Vec4(4, 8, 2, 2), 0.5f), Vec4(2, 4, 1, 1));

    EXPECT_EQ(MoveTowards(Vec3(0, 0, 0), Vec3(1, 0, 0), 5.0f), Vec3(1, 0, 0));
    EXPECT_TRUE(ApproxEqual(MoveTowards(Vec3(0, 0, 0), Vec3(0, 3, 4), 1.0f), Vec3(0, 0.6f, 0.8f)));
    Vec3 p(0, 0, 0);
    // The target is 3 away. Four steps cover 2.8, the fifth has 0.2 left and must land exactly,
    // and the other five must leave p there.
    for (int i = 0; i < 10; ++i) {
        p = MoveTowards(p, Vec3(1, 2, 2), 0.7f);
    }
    EXPECT_EQ(p, Vec3(1, 2, 2));
    EXPECT_EQ(MoveTowards(Vec2(1, 1), Vec2(1, 1), 0.0f), Vec2(1, 1));

    EXPECT_EQ(Scale(Vec3(1, 2, 3), Vec3(2, 3, 4)), Vec3(2, 6, 12));
    // The normal has length 5, so its length must be divided out: 5 / 25 * (0, 5, 0) = (0, 1, 0)
    // is what gets removed.
    EXPECT_TRUE(ApproxEqual(ProjectOnPlane(Vec3(1, 1, 0), Vec3(0, 5, 0)), Vec3(1, 0, 0)));
    EXPECT_EQ(ProjectOnPlane(Vec3(1, 1, 0), Vec3::Zero()), Vec3(1, 1, 0));
    EXPECT_FLOAT_EQ(Distance(Vec3(1, 1, 1), Vec3(1, 4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Vec3(0, 3, 4).Magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vec3(0, 3, 4).SqrMagnitude(), 25.0f);
    EXPECT_NEAR(AngleBetween(Vec3::Right(), Vec3(1, 1, 0)), 45.0f, 1e-4f);
    EXPECT_EQ(AngleBetween(Vec3::Zero(), Vec3::Up()), 0.0f);
}

TEST(ColorTest, GrayscaleConstantsAndLerp) {
    EXPECT_FLOAT_EQ(Color(1, 0, 0).Grayscale(), 0.299f);
    EXPECT_FLOAT_EQ(Color(0, 1, 0).Grayscale(), 0.587f);
    EXPECT_FLOAT_EQ(Color(0, 0, 1).Grayscale(), 0.114f);
    // The alpha of 0.1 must have no part in the sum.
    EXPECT_FLOAT_EQ(Color(0.2f, 0.4f, 0.6f, 0.1f).Grayscale(), 0.299f * 0.2f + 0.587f * 0.4f + 0.114f * 0.6f);
    EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
    EXPECT_EQ(Color::Black(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::Clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::Red(), Color(1, 0, 0, 1));

    EXPECT_EQ(Lerp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 3.0f), Color(1, 1, 1, 1));
    EXPECT_EQ(LerpUnclamped(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 2.0f), Color(2, 2, 2, 2));
    EXPECT_EQ(Lerp(Color(0, 0, 0, 0), Color(1, 0.5f, 1, 1), 0.5f), Color(0.5f, 0.25f, 0.5f, 0.5f));
}

TEST(ColorTest, ParsesHexAndRejectsMalformedText) {
    Color c;
    ASSERT_TRUE(Color::TryParseHex("#FF8000", c));
    EXPECT_EQ(c, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    ASSERT_TRUE(Color::TryParseHex("00ff0080", c));
    EXPECT_EQ(c, Color(0.0f, 1.0f, 0.0f, 128.0f / 255.0f));
    // A failed parse must leave the output untouched, so c has to keep the last good colour
    // through the whole list.
    const Color before = c;
    for (const char* bad : {"", "#", "#FFF", "#GG0000", "#FF00001", "FF0000FF00", "#FF 000"}) {
        EXPECT_FALSE(Color::TryParseHex(bad, c)) << bad;
        EXPECT_EQ(c, before);
    }
    EXPECT_FALSE(Color::TryParseHex(nullptr, c));
}

}  // namespace
}  // namespace tako
