/*
 * Checks how an orthographic camera converts between screen pixels, viewport fractions and world
 * points, and that its rays and matrices agree with those conversions. The tests share one 1280 by
 * 720 view and vary only position and rotation. Simple poses are compared with points worked out
 * by hand, tilted ones by round trips or by reaching the same point in two ways.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace tako {
namespace {

// size is half the view height: 5 gives a view 10 units high and 10 * 1280 / 720, about 17.78,
// wide. aspect is kept equal to screenWidth over screenHeight so that both describe the same view.
OrthoProjection Camera(Vec3 position, Quat rotation) {
    OrthoProjection c;
    c.position = position;
    c.rotation = rotation;
    c.size = 5.0f;
    c.screenWidth = 1280;
    c.screenHeight = 720;
    c.aspect = 1280.0f / 720.0f;
    c.nearPlane = 0.5f;
    c.farPlane = 100.0f;
    return c;
}

bool Near(Vec3 a, Vec3 b, float tolerance = 1e-4f) { return Distance(a, b) < tolerance; }

TEST(OrthoProjectionTest, ScreenOriginIsBottomLeft) {
    const OrthoProjection cam = Camera({0, 0, -10}, Quat::Identity());
    const float halfWidth = 5.0f * 1280.0f / 720.0f;
    struct Case {
        Vec3 screen, world;
    };
    // The z of a screen point is the distance along forward from the camera position, not from the
    // near plane: with the camera at z = -10, 10 gives world 0 and 0 gives -10. In the last row
    // 320 is a quarter of the width, so x is -halfWidth / 2, and 540 is three quarters of the
    // height, so y is -5 + 7.5 = 2.5.
    const Case cases[] = {
        {{0, 0, 10}, {-halfWidth, -5, 0}},       // bottom left
        {{1280, 720, 10}, {halfWidth, 5, 0}},    // top right
        {{640, 360, 10}, {0, 0, 0}},             // centre
        {{1280, 0, 2}, {halfWidth, -5, -8}},     // bottom right, z along forward
        {{320, 540, 0}, {-halfWidth / 2, 2.5f, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen);
        EXPECT_TRUE(Near(cam.ScreenToWorldPoint(c.screen), c.world)) << cam.ScreenToWorldPoint(c.screen);
        // The tolerance is wider because the result is in pixels, and one world unit covers 720 /
        // 10 = 72 of them.
        EXPECT_TRUE(Near(cam.WorldToScreenPoint(c.world), c.screen, 1e-3f)) << cam.WorldToScreenPoint(c.world);
    }
    EXPECT_FLOAT_EQ(cam.ViewHeight(), 10.0f);
    EXPECT_FLOAT_EQ(cam.ViewWidth(), 2 * halfWidth);
}

TEST(OrthoProjectionTest, RotatedCameraUsesItsOwnAxes) {
    // Looking along +x: screen right is world -z, screen up is world up.
    const OrthoProjection cam = Camera({-20, 1, 0}, Quat::Euler(0, 90, 0));
    EXPECT_TRUE(Near(cam.Forward(), Vec3::Right()));
    EXPECT_TRUE(Near(cam.Right(), Vec3::Back()));
    // Depth 20 cancels the camera's x of -20, row 360 is mid height and keeps y at 1, and the
    // right edge lies half a view width along world -z.
    const Vec3 rightEdge = cam.ScreenToWorldPoint({1280, 360, 20});
    EXPECT_TRUE(Near(rightEdge, Vec3(0, 1, -5.0f * 1280.0f / 720.0f))) << rightEdge;
    EXPECT_TRUE(Near(cam.ScreenToWorldPoint({640, 720, 20}), Vec3(0, 6, 0)));

    const Vec3 points[] = {{0, 0, 0}, {3, -2, 4}, {-5, 7, 1}};
    for (const Vec3& p : points) {
        EXPECT_TRUE(Near(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p)), p)) << p;
        EXPECT_TRUE(Near(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(p)), p)) << p;
    }
}

TEST(OrthoProjectionTest, RaysStartOnTheNearPlaneAlongForward) {
    const OrthoProjection cam = Camera({0, 10, 0}, Quat::Euler(90, 0, 0));  // looking down
    const Ray ray = cam.ScreenPointToRay(Vec2(640, 360));
    // The camera is at y = 10 looking down, so the near plane at 0.5 puts the origin at 9.5.
    EXPECT_TRUE(Near(ray.origin, Vec3(0, 9.5f, 0)));
    EXPECT_TRUE(Near(ray.direction, Vec3::Down()));
    const Ray corner = cam.ScreenPointToRay(Vec3(0, 0, 42));  // the z of the point is ignored
    EXPECT_TRUE(Near(corner.origin, cam.ScreenToWorldPoint({0, 0, 0.5f})));
    float enter = 0;
    ASSERT_TRUE(Plane(Vec3::Up(), Vec3::Zero()).Raycast(corner, enter));
    // All rays of this camera are parallel, so the corner ray also falls 9.5 units to reach y = 0.
    EXPECT_NEAR(enter, 9.5f, 1e-4f);
}

TEST(OrthoProjectionTest, ViewportIsScreenOverSize) {
    const OrthoProjection cam = Camera({1, 2, -10}, Quat::Euler(10, 20, 0));
    const Vec3 viewports[] = {{0, 0, 5}, {1, 1, 5}, {0.25f, 0.75f, 3}};
    for (const Vec3& v : viewports) {
        // Only x and y are scaled by the screen size; z is a world distance in both forms.
        EXPECT_TRUE(Near(cam.ViewportToWorldPoint(v), cam.ScreenToWorldPoint({v.x * 1280, v.y * 720, v.z}))) << v;
    }
}

TEST(OrthoProjectionTest, MatricesAgreeWithTheConversions) {
    const OrthoProjection cam = Camera({2, 3, -10}, Quat::Euler(15, -30, 0));
    // The view matrix stands on the right so that it is applied to the point first.
    const Mat4 viewProjection = cam.ProjectionMatrix() * cam.ViewMatrix();
    const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 1, 2}};
    for (const Vec3& p : points) {
        const Vec3 clip = viewProjection.MultiplyPoint(p);
        const Vec3 viewport = cam.WorldToViewportPoint(p);
        // Clip space runs from -1 to 1 and the viewport from 0 to 1. Depth is left out, as the
        // viewport z is a distance and not a clip value.
        EXPECT_NEAR((clip.x + 1) / 2, viewport.x, 1e-4f) << p;
        EXPECT_NEAR((clip.y + 1) / 2, viewport.y, 1e-4f) << p;
    }
    // An object at +x of the camera lands in the right half of the image.
    const OrthoProjection straight = Camera({0, 0, -10}, Quat::Identity());
    EXPECT_GT((straight.ProjectionMatrix() * straight.ViewMatrix()).MultiplyPoint({3, 0, 0}).x, 0.0f);
    // Depth grows with distance along forward.
    const Mat4 vp = straight.ProjectionMatrix() * straight.ViewMatrix();
    // From the camera at z = -10 these points are 5 and 15 units away.
    EXPECT_LT(vp.MultiplyPoint({0, 0, -5}).z, vp.MultiplyPoint({0, 0, 5}).z);
}

}  // namespace
}  // namespace tako
