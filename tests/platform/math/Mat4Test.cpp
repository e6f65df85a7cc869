/*
 * Checks the 4x4 matrix against points worked out by hand, covering composition, rotation,
 * inversion, transposing and projection. Results that pass through float trigonometry are compared
 * with a tolerance, while stored translations and zeroed entries are compared exactly.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace tako {
namespace {

TEST(Mat4Test, TrsScalesThenRotatesThenMoves) {
    // Forward (0,0,1) scales to (0,0,2), the yaw turns it to (2,0,0), and the move gives (3,2,3).
    // MultiplyVector leaves out the move.
    const Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
    EXPECT_TRUE(ApproxEqual(m.MultiplyPoint(Vec3::Forward()), Vec3(3, 2, 3))) << m.MultiplyPoint(Vec3::Forward());
    EXPECT_TRUE(ApproxEqual(m.MultiplyPoint3x4(Vec3::Forward()), Vec3(3, 2, 3)));
    EXPECT_TRUE(ApproxEqual(m.MultiplyVector(Vec3::Forward()), Vec3(2, 0, 0)));
    // Column-major storage: the translation sits in the last column.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    // Row 0, column 3 is the same element as m.m[12], since 0 + 3 * 4 = 12.
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m.GetPosition(), Vec3(1, 2, 3));
}

TEST(Mat4Test, RotationMatchesQuaternionRotation) {
    const Quat rotations[] = {Quat::Euler(10, 20, 30), Quat::Euler(-80, 200, 5), Quat::AngleAxis(33, {1, -2, 0.5f})};
    const Vec3 points[] = {{1, 0, 0}, {0, 2, -3}, {-4, 5, 6}};
    for (const Quat& q : rotations) {
        const Mat4 r = Mat4::Rotate(q);
        for (const Vec3& p : points) {
            EXPECT_LT(Distance(r.MultiplyVector(p), q * p), 1e-5f) << q << " " << p;
        }
    }
}

TEST(Mat4Test, MultiplyComposesRightToLeft) {
    const Mat4 t = Mat4::Translate({5, 0, 0});
    const Mat4 r = Mat4::Rotate(Quat::Euler(0, 0, 90));
    // t * r rotates first: (1,0,0) -> (0,1,0) -> (5,1,0).
    EXPECT_TRUE(ApproxEqual((t * r).MultiplyPoint({1, 0, 0}), Vec3(5, 1, 0)));
    // r * t moves first: (1,0,0) -> (6,0,0) -> (0,6,0).
    EXPECT_TRUE(ApproxEqual((r * t).MultiplyPoint({1, 0, 0}), Vec3(0, 6, 0)));
    // With w = 1 the vector counts as a point, so the translation applies.
    const Vec4 v = (t * r) * Vec4(1, 0, 0, 1);
    EXPECT_TRUE(ApproxEqual(v, Vec4(5, 1, 0, 1)));
    EXPECT_EQ(Mat4::Identity() * t, t);
}

TEST(Mat4Test, InverseUndoesTheTransform) {
    // The uneven scale means a transposed rotation alone could not pass as the inverse.
    const Mat4 m = Mat4::TRS({1, -2, 3}, Quat::Euler(30, 60, 90), {2, 0.5f, 3});
    EXPECT_TRUE(ApproxEqual(Inverse(m) * m, Mat4::Identity()));
    const Vec3 p(4, 5, -6);
    EXPECT_LT(Distance(Inverse(m).MultiplyPoint(m.MultiplyPoint(p)), p), 1e-4f);
    // A singular matrix has no inverse: zero, not infinities.
    const Mat4 singular = Mat4::Scale({1, 0, 1});
    const Mat4 inv = Inverse(singular);
    for (float e : inv.m) {
        EXPECT_EQ(e, 0.0f);
    }
    EXPECT_EQ(Transpose(Transpose(m)), m);
}

TEST(Mat4Test, ProjectionsMapTheViewVolumeToClipSpace) {
    // View space looks down -z: near 1 lies at z = -1 and maps to -1, far 11 lies at z = -11 and
    // maps to 1.
    const Mat4 ortho = Mat4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(ApproxEqual(ortho.MultiplyPoint({4, 2, -1}), Vec3(1, 1, -1)));
    EXPECT_TRUE(ApproxEqual(ortho.MultiplyPoint({-4, -2, -11}), Vec3(-1, -1, 1)));
    // At 90 degrees the half height at distance 1 is tan(45) = 1, so (1,1,-1) is a near corner. At
    // z = -100 the result is 1 only after the divide by w.
    const Mat4 perspective = Mat4::Perspective(90, 1, 1, 100);
    EXPECT_TRUE(ApproxEqual(perspective.MultiplyPoint({1, 1, -1}), Vec3(1, 1, -1)));
    EXPECT_NEAR(perspective.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace tako
