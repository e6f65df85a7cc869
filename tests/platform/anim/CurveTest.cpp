/*
 * Checks the value Curve gives between, at and beyond its keys for constant, linear and Hermite
 * segments. A table of curves, times and expected values covers the modes and the clamping.
 * Separate tests cover the smoothstep shape, the sorting of keys, a NaN time, and two keys that
 * share one time.
 */
#include "platform/anim/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tako {
namespace {

struct CurveCase {
    const char* name;
    Curve curve;
    float t;
    float expected;
};

// The two segments differ in length and direction, rising 0 to 10 over one second and falling 10
// to 4 over two. The tangents are all zero, so a Hermite curve is flat at each key.
Curve ThreeKeys(KeyInterpolation mode) {
    return Curve({Keyframe{0.0f, 0.0f, 0.0f, 0.0f, mode}, Keyframe{1.0f, 10.0f, 0.0f, 0.0f, mode},
                  Keyframe{3.0f, 4.0f, 0.0f, 0.0f, mode}});
}

TEST(Curve, EvaluatesEachInterpolationAndClampsToTheKeyRange) {
    // For the second linear segment, time 2 is halfway from 1 to 3, so the value is halfway from
    // 10 to 4, which is 7.
    const CurveCase cases[] = {
        {"empty curve", Curve(), 0.5f, 0.0f},
        {"single key before", Curve::Constant(7.0f), -3.0f, 7.0f},
        {"single key after", Curve::Constant(7.0f), 100.0f, 7.0f},
        {"linear midpoint", Curve::Linear(1.0f, 2.0f, 3.0f, 6.0f), 2.0f, 4.0f},
        {"linear quarter", Curve::Linear(0.0f, 0.0f, 4.0f, 8.0f), 1.0f, 2.0f},
        {"linear clamps below", Curve::Linear(1.0f, 2.0f, 3.0f, 6.0f), 0.0f, 2.0f},
        {"linear clamps above", Curve::Linear(1.0f, 2.0f, 3.0f, 6.0f), 9.0f, 6.0f},
        {"linear exactly at last key", Curve::Linear(1.0f, 2.0f, 3.0f, 6.0f), 3.0f, 6.0f},
        {"constant holds the start value", ThreeKeys(KeyInterpolation::Constant), 0.99f, 0.0f},
        {"constant switches at the key", ThreeKeys(KeyInterpolation::Constant), 1.0f, 10.0f},
        {"constant second segment", ThreeKeys(KeyInterpolation::Constant), 2.9f, 10.0f},
        {"linear second segment", ThreeKeys(KeyInterpolation::Linear), 2.0f, 7.0f},
        {"hermite flat ends midpoint", ThreeKeys(KeyInterpolation::Hermite), 0.5f, 5.0f},
        {"hermite passes through a key", ThreeKeys(KeyInterpolation::Hermite), 1.0f, 10.0f},
        // Slope 2 out of (0,0) and slope 2 into (1,2): the straight line y = 2t.
        {"hermite with tangents", Curve({Keyframe{0, 0, 0, 2}, Keyframe{1, 2, 2, 0}}), 0.25f, 0.5f},
        {"ease-in-out scaled in time and value", Curve::EaseInOut(2.0f, 10.0f, 4.0f, 20.0f), 3.0f, 15.0f},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
    }
}

TEST(Curve, EaseInOutIsSmoothstep) {
    const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    for (float t : {0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.66f, 0.75f, 0.9f, 1.0f}) {
        // At t = 0.25 this is 0.1875 - 0.03125 = 0.15625, clearly below the 0.25 of a straight
        // line.
        EXPECT_NEAR(ease.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << "t=" << t;
    }
    EXPECT_EQ(ease.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(ease.Evaluate(2.0f), 1.0f);
}

TEST(Curve, KeysStaySortedAndNanReadsTheFirstKey) {
    Curve curve({Keyframe{2.0f, 20.0f, 0, 0, KeyInterpolation::Linear}, Keyframe{0.0f, 0.0f, 0, 0, KeyInterpolation::Linear}});
    curve.AddKey(Keyframe{1.0f, 100.0f, 0, 0, KeyInterpolation::Linear});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[0].Time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].Time, 1.0f);
    EXPECT_EQ(curve.Keys()[2].Time, 2.0f);
    // Needs both the sorting and the added key: halfway from 0 to 100 is 50, while without the key
    // at time 1 the value would be 5.
    EXPECT_NEAR(curve.Evaluate(0.5f), 50.0f, 1e-4f);
    EXPECT_EQ(curve.StartTime(), 0.0f);
    EXPECT_EQ(curve.EndTime(), 2.0f);
    // NaN fails every ordered comparison, so neither clamping nor the search for a segment can
    // place it. The result is defined as the first key's value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Curve, ZeroLengthSegmentStepsToTheLaterKey) {
    // Two keys at time 1 make a jump from 0 to 5. The segment between them has no length to divide
    // by, and at exactly 1 the later key counts.
    const Curve step({Keyframe{0, 0, 0, 0, KeyInterpolation::Linear}, Keyframe{1, 0, 0, 0, KeyInterpolation::Linear},
                      Keyframe{1, 5, 0, 0, KeyInterpolation::Linear}, Keyframe{2, 5, 0, 0, KeyInterpolation::Linear}});
    EXPECT_EQ(step.Evaluate(0.999f), 0.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(step.Evaluate(1.5f), 5.0f);
}

}  // namespace
}  // namespace tako
