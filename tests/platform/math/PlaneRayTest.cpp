/*
 * Checks rays and planes against numbers worked out by hand. A plane holds a unit normal and a
 * distance such that Dot(normal, p) + distance is the signed distance of p. Raycast builds on that
 * and reports how far along the unit ray direction the plane lies.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace tako {
namespace {

TEST(RayTest, DirectionIsNormalised) {
    const Ray r({1, 2, 3}, {0, 0, 5});
    EXPECT_EQ(r.direction, Vec3(0, 0, 1));
    EXPECT_EQ(r.GetPoint(2), Vec3(1, 2, 5));
    // A zero direction has no length to divide by and must stay zero.
    EXPECT_EQ(Ray({0, 0, 0}, {0, 0, 0}).direction, Vec3::Zero());
}

TEST(PlaneTest, ConstructionDistanceSideAndClosestPoint) {
    // The distance is -Dot(up, (3,2,1)) = -2, so a point at y = 5 is 5 - 2 = 3 away.
    const Plane p(Vec3(0, 10, 0), Vec3(3, 2, 1));  // y = 2, normal normalised
    EXPECT_EQ(p.normal, Vec3::Up());
    EXPECT_FLOAT_EQ(p.distance, -2.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({0, 5, 0}), 3.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({7, -1, 9}), -3.0f);
    EXPECT_TRUE(p.GetSide({0, 5, 0}));
    EXPECT_FALSE(p.GetSide({0, 1, 0}));
    EXPECT_TRUE(p.SameSide({0, 3, 0}, {5, 9, 5}));
    EXPECT_FALSE(p.SameSide({0, 3, 0}, {5, -9, 5}));
    EXPECT_EQ(p.ClosestPoint({4, 7, -1}), Vec3(4, 2, -1));
    EXPECT_FLOAT_EQ(p.Flipped().GetDistanceToPoint({0, 5, 0}), -3.0f);

    // The normal is the cross product of second minus first and third minus first, so swapping the
    // last two points would turn it over.
    const Plane fromPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_EQ(fromPoints.normal, Vec3::Up());
    EXPECT_EQ(fromPoints.distance, 0.0f);
    const Plane reversed({0, 1, 0}, {1, 1, 0}, {0, 1, 1});
    EXPECT_EQ(reversed.normal, Vec3::Down());
    EXPECT_FLOAT_EQ(reversed.GetDistanceToPoint({0, 0, 0}), 1.0f);

    // The normal is scaled to unit length but the distance of 4 is taken as given.
    const Plane byDistance(Vec3(0, 0, 2), 4.0f);  // z = -4
    EXPECT_EQ(byDistance.normal, Vec3::Forward());
    EXPECT_FLOAT_EQ(byDistance.GetDistanceToPoint({0, 0, -4}), 0.0f);
}

TEST(PlaneTest, RaycastRejectsParallelAndBehind) {
    const Plane plane(Vec3::Up(), Vec3(0, 2, 0));
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    // In the slanted row (3,-4,0) becomes (0.6,-0.8,0), so dropping 3 units takes 3 / 0.8 = 3.75.
    // A plane behind the ray is a miss, yet enter still holds the negative distance.
    const Case cases[] = {
        {Ray({0, 5, 0}, {0, -1, 0}), true, 3.0f},                   // straight down onto the plane
        {Ray({0, -1, 0}, {0, 1, 0}), true, 3.0f},                   // from the back side
        {Ray({0, 5, 0}, {3, -4, 0}), true, 3.75f},                  // slanted: distance along the ray
        {Ray({0, 5, 0}, {0, 1, 0}), false, -3.0f},                  // the plane is behind
        {Ray({0, 5, 0}, {1, 0, 0}), false, 0.0f},                   // parallel above
        {Ray({0, 2, 0}, {0, 0, 1}), false, 0.0f},                   // parallel in the plane
        {Ray({1, 2, 1}, {0, -1, 0}), true, 0.0f},                   // starts on the plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ray);
        // Starting from 99 shows that Raycast also writes enter on a miss.
        float enter = 99.0f;
        EXPECT_EQ(plane.Raycast(c.ray, enter), c.hit);
        EXPECT_FLOAT_EQ(enter, c.enter);
        if (c.hit) {
            EXPECT_NEAR(plane.GetDistanceToPoint(c.ray.GetPoint(enter)), 0.0f, 1e-5f);
        }
    }
    float enter = 0.0f;
    EXPECT_TRUE(plane.Raycast(Ray({0, 4, 0}, {0, -1, 0}), &enter));
    EXPECT_FLOAT_EQ(enter, 2.0f);
    EXPECT_FALSE(plane.Raycast(Ray({0, 4, 0}, {0, 1, 0}), nullptr));
}

}  // namespace
}  // namespace tako
