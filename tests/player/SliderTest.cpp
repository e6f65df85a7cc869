/*
 * Tests how the slider lays out its box and snap directions, and how the view turns, slows, snaps
 * and stays within its limits. Most tests set the input's DeltaAngle and call the slider's swipe
 * methods directly, which leaves the input's gates out, then run frames to let the speed act. A
 * swipe sets an angular speed, a release lets it fade, and below a threshold of 0.5 the view eases
 * to a snap direction. A walk in progress changes this to a return to the starting view. Tables of
 * cases rebuild the frame for each row, so no row inherits the view of another.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "player/PlayerActionState.h"

namespace tako::test {
namespace {

// A view 40 units wide on the 1280x720 screen.
constexpr float kSize40Wide = 11.25f;

// Helpers for reading the snap state and for dragging the view step by step. Tests build their own
// frame, since most of them need a particular size, angle or wrap setting.
class SliderTest : public PlayerFixture {
protected:
    // The largest dot product of the current marker direction with a snap direction.
    float BestSnapDot() const {
        // The search starts at -1, the lowest dot product of two unit vectors. A result near 1
        // means that the view rests on a snap direction.
        float best = -1.0f;
        for (const Vec3& d : _slider->SnapDirections()) {
            best = std::max(best, Dot(_slider->CurrentSliderDirection(), d));
        }
        return best;
    }
    int SnapPointCount() const {
        int n = 0;
        for (int i = 0; i < _inputObject->ChildCount(); ++i) {
            // Looks at direct children only and tells snap points by their shared name, since the
            // corners, centre markers and slider hang on the same object.
            n += _inputObject->Child(i).Name() == "SnapPoints" ? 1 : 0;
        }
        return n;
    }
    // Angular difference in degrees, across the 0/360 seam.
    static float AngleDiff(float a, float b) {
        const float d = std::fabs(a - b);
        // 359 and 1 differ by 358 directly but by 2 across the seam. Both angles are expected
        // between 0 and 360.
        return std::min(d, 360.0f - d);
    }
    // One drag step per frame. The angle must be set before OnSwiping, which turns it into a
    // speed, and the frame that follows moves the view by it.
    void SwipeSteps(int frames, float deltaAngle, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) {
            _input->SetDeltaAngle(deltaAngle);
            _slider->OnSwiping(*_input);
            Frames(1, dt);
        }
    }
};

// The expected directions are the snap points plus the two edges of the view, so they exceed the
// points by two.
struct SnapCountCase {
    float size;
    float cubeLength;
    int points;
    int directions;
};

TEST_F(SliderTest, SnapPointsFollowTheViewWidthAndCubeSize) {
    // 40 / 7.071 = 5.66: five points, made even, plus the two edges.
    const SnapCountCase cases[] = {{kSize40Wide, 5.0f, 6, 8}, {kSize40Wide, 10.0f, 2, 4}, {35.0f, 5.0f, 18, 20}};
    // The spacing is the cube length times the square root of two. With cubes of 10, 40 / 14.142 =
    // 2.83 gives two points, already even. At size 35 the view is 124.4 wide, 124.4 / 7.071 = 17.6
    // gives 17, and that is raised to 18.
    for (const SnapCountCase& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " cube " + std::to_string(c.cubeLength));
        // A new frame is built for each row because the layout depends on the camera size and cube
        // length given to it.
        Engine::Instance().Reset();
        BuildFrame({.orthographicSize = c.size, .startAngle = 30.0f, .cubeLength = c.cubeLength});
        Frames(1);
        EXPECT_EQ(static_cast<int>(_slider->SnapDirections().size()), c.directions);
        EXPECT_EQ(SnapPointCount(), c.points);
    }
}

TEST_F(SliderTest, SizeFindingLaysTheBoxAndSnapPointsOut) {
    BuildFrame({.orthographicSize = kSize40Wide, .startAngle = 30.0f});
    Frames(1);
    const float w = 40.0f;
    // Half the distance between two snap points: 7.071 / 2, or 5 divided by the square root of
    // two.
    EXPECT_NEAR(_slider->Interval(), 3.5355f, 1e-4f);
    // Half the diagonal of a square 40 wide, about 28.28, so the vertical edges of the box lie on
    // the snap circle.
    EXPECT_NEAR(_slider->Radius(), w / std::sqrt(2.0f), 1e-3f);
    // Each face stands half a width, 20 units, from the centre of the box, going round from the
    // near side.
    const Vec3 expectedFaces[4] = {{0, 0, -w / 2}, {w / 2, 0, 0}, {0, 0, w / 2}, {-w / 2, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const Transform& face = _faces[static_cast<std::size_t>(i)]->GetTransform();
        EXPECT_LT(Distance(face.LocalPosition(), expectedFaces[i]), 1e-3f) << i;
        EXPECT_LT(Distance(face.LocalScale(), Vec3{w / 10, 1, w / 10}), 1e-4f) << i;
    }
    // The box centre lies 100 ahead of the input object, which puts both corners at a depth of 100
    // - 20 = 80.
    const Transform* left = _inputObject->GetTransform().Find("LeftCorner");
    const Transform* right = _inputObject->GetTransform().Find("RightCorner");
    EXPECT_LT(Distance(left->LocalPosition(), Vec3{-w / 2, 0, 100 - w / 2}), 1e-3f);
    EXPECT_LT(Distance(right->LocalPosition(), Vec3{w / 2, 0, 100 - w / 2}), 1e-3f);

    // Points at x = -(2k+1) * interval, then +(2k+1) * interval, on the near half of the snap circle.
    const float xs[6] = {-3.5355f, -10.6066f, -17.6777f, 3.5355f, 10.6066f, 17.6777f};
    // Counts snap points only, so it matches the expected values although other children stand
    // between them. The children must come in the listed order, left half first and from the
    // middle outward.
    int k = 0;
    for (int i = 0; i < _inputObject->ChildCount(); ++i) {
        const SceneObject& point = _inputObject->Child(i);
        if (point.Name() != "SnapPoints") {
            continue;
        }
        const Vec3 p = point.GetTransform().LocalPosition();
        EXPECT_NEAR(p.x, xs[k], 1e-3f) << k;
        // The squared radius is 800. For x = 3.5355 the root of 800 - 12.5 is 28.06, which gives a
        // depth of 71.94.
        EXPECT_NEAR(p.z, 100.0f - std::sqrt(800.0f - p.x * p.x), 1e-3f) << k;
        ++k;
    }
    const std::vector<Vec3>& directions = _slider->SnapDirections();
    const Vec3 sliderPosition = _slider->GetTransform().Position();
    // The two edge directions come after the six snap points, left before right, and are measured
    // from the slider as unit vectors.
    EXPECT_LT(Distance(directions[6], (left->Position() - sliderPosition).Normalized()), 1e-5f);
    EXPECT_LT(Distance(directions[7], (right->Position() - sliderPosition).Normalized()), 1e-5f);
    EXPECT_EQ(_slider->SliderCornerTransform()->Owner().Name(), "RightCorner");
}

// One swipe step with the wrap settings and view angle that choose its gain, and the speed
// expected from it.
struct GainCase {
    bool leftToRight;
    bool rightToLeft;
    float angle;
    float deltaAngle;
    float speed;
};

TEST_F(SliderTest, SwipeGainsAndTheUpperBoundOnly) {
    // With both wraps open the gain is 2.05. With one or both closed the rows use 2.0 inside the
    // middle range and 2.4 outside it, for example 0.1 times 2.4 = 0.24 at 10 degrees.
    const GainCase cases[] = {
        {true, true, 45.0f, 1.0f, 1.0f},      // 2.05, cut to the maximum
        {true, true, 45.0f, -1.0f, -2.05f},   // a drag to the right is not limited
        {true, true, 45.0f, 0.2f, 0.41f},
        {true, false, 45.0f, 0.1f, 0.2f},     // inside (30, 60)
        {true, false, 10.0f, 0.1f, 0.24f},
        {true, false, 30.0f, -0.5f, -1.2f},   // the bounds themselves take 2.4
        {false, true, 315.0f, 0.1f, 0.2f},    // inside (300, 330)
        {false, true, 280.0f, -0.1f, -0.24f},
        {false, false, 315.0f, 0.1f, 0.2f},
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle) + " delta " + std::to_string(c.deltaAngle));
        Engine::Instance().Reset();
        BuildFrame({.startAngle = c.angle, .wrapLeftToRight = c.leftToRight, .wrapRightToLeft = c.rightToLeft});
        // No frame runs before the step, so the gain is chosen at exactly the angle in the row,
        // which matters for the row placed on a bound.
        _input->SetDeltaAngle(c.deltaAngle);
        _slider->OnSwiping(*_input);
        EXPECT_NEAR(_slider->AngularSpeed(), c.speed, 1e-5f);
    }
}

TEST_F(SliderTest, AClosedSliderGateIgnoresSwipes) {
    BuildFrame({.startAngle = 45.0f});
    // This is the slider's own gate. The input's gate stays open and plays no part, since the
    // slider is called directly.
    _slider->SetCanSwipe(false);
    _input->SetDeltaAngle(0.3f);
    _slider->OnSwipeEnter(*_input);
    _slider->OnSwiping(*_input);
    _slider->OnSwipeRelease(*_input);
    EXPECT_FALSE(_slider->IsSwiping());
    // The ignored release must not start a snap either, so the three calls together leave no
    // trace.
    EXPECT_FALSE(_slider->IsSnap());
    EXPECT_EQ(_slider->AngularSpeed(), 0.0f);
}

TEST_F(SliderTest, InertiaDecaysPerFrameThenTheViewSnaps) {
    // At 60 frames per second, the rate the speeds are authored in.
    constexpr double dt = Slider::ReferenceFrameTime;
    BuildFrame({.orthographicSize = kSize40Wide, .startAngle = 45.0f});
    // Lets the first easing finish, so that the turn measured below comes from the swipe alone.
    Frames(200, dt);
    _slider->OnSwipeEnter(*_input);
    _input->SetDeltaAngle(0.41f);
    _slider->OnSwiping(*_input);
    _slider->OnSwipeRelease(*_input);
    // 0.41 times the gain of 2.05 is 0.8405, under the upper bound of 1 and above the threshold
    // where snapping begins.
    ASSERT_NEAR(_slider->AngularSpeed(), 0.8405f, 1e-5f);

    float angle = _slider->ViewAngle();
    float speed = _slider->AngularSpeed();
    int freeFrames = 0;
    // The cap of 100 frames keeps a speed that never falls from hanging the test; the count
    // checked after the loop would then fail.
    while (speed >= 0.5f && freeFrames < 100) {
        Frames(1, dt);
        // The view moves by the speed held before the frame, and the speed then drops by one frame
        // time. Swapping the two would shift each angle by 1/60.
        EXPECT_NEAR(_slider->ViewAngle(), angle + speed, 1e-3f);
        EXPECT_NEAR(_slider->AngularSpeed(), speed - static_cast<float>(dt), 1e-5f);
        angle = _slider->ViewAngle();
        speed = _slider->AngularSpeed();
        ++freeFrames;
    }
    // From 0.8405 the speed loses 1/60 a frame: after 20 frames it is 0.507, after 21 it is 0.4905
    // and below the threshold.
    EXPECT_EQ(freeFrames, 21);
    // Below the threshold the view eases to the nearest snap direction; the release then stops it.
    Frames(300);
    // The view lies within a tenth of a degree of a snap direction.
    EXPECT_GE(BestSnapDot(), std::cos(0.1f * kDeg2Rad));
    EXPECT_FALSE(_slider->IsSnap());
    EXPECT_FALSE(_slider->IsObserverSnap());
    EXPECT_EQ(_slider->AngularSpeed(), 0.0f);
}

// The view angle at a drag's release and once the view has settled.
struct DragResult {
    // Kept apart from the settled angle, so that the turn of the drag and the turn after it can be
    // checked separately.
    float atRelease;
    float settled;
};

// A drag described per second, so that each frame rate can cut it into its own number of steps.
struct FrameRateCase {
    const char* name;
    float degreesPerSecond;  // the drag's own angle (DeltaAngle) per second
    float seconds;
    float turnAtRelease;
};

TEST_F(SliderTest, TheSameDragTurnsTheViewAlikeAtAnyFrameRate) {
    const FrameRateCase cases[] = {
        // 2.05 × 30 = 61.5 degrees a second, for half a second.
        {"a drag to the right", -30.0f, 0.5f, -30.75f},
        // 2.05 × 60 would be 123 degrees a second: the bound holds it at 60.
        {"a drag to the left, at the bound", 60.0f, 0.5f, 30.0f},
    };
    for (const FrameRateCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DragResult> results;
        // Half a second is 15, 30 or 72 steps. The drag to the right then has -1, -0.5 or about
        // -0.21 degrees in each.
        for (const double fps : {30.0, 60.0, 144.0}) {
            SCOPED_TRACE(std::to_string(fps) + " frames per second");
            const double dt = 1.0 / fps;
            Engine::Instance().Reset();
            BuildFrame({.orthographicSize = kSize40Wide, .startAngle = 45.0f});
            Frames(1, dt);
            const float start = _slider->ViewAngle();
            _slider->OnSwipeEnter(*_input);
            // The count is rounded, not cut, so that a product falling just short of a whole
            // number does not lose a step.
            SwipeSteps(static_cast<int>(std::lround(c.seconds * fps)), c.degreesPerSecond * static_cast<float>(dt), dt);
            const float atRelease = _slider->ViewAngle();
            _slider->OnSwipeRelease(*_input);
            // Four seconds at each rate, enough for the inertia to fade and the snap to finish,
            // which the check for stillness confirms.
            Frames(static_cast<int>(4.0 * fps), dt);
            results.push_back({atRelease, _slider->ViewAngle()});
            EXPECT_NEAR(atRelease - start, c.turnAtRelease, 0.01f);
            EXPECT_TRUE(_slider->IsStill());
        }
        for (const DragResult& result : results) {
            // The run at 60 frames per second is the yardstick: the settled angles at the other
            // rates must agree with it.
            EXPECT_NEAR(result.settled, results[1].settled, 0.01f);
        }
        // The inertia carried the view on, past the release, to a snap direction.
        EXPECT_GT(std::fabs(results[1].settled - results[1].atRelease), 1.0f);
    }
}

TEST_F(SliderTest, AReleaseKeepsTheDragsSpeedUnlessThePointerRestedFirst) {
    constexpr double dt = Slider::ReferenceFrameTime;
    // The drag is the same in each case; only the number of motionless steps before the release
    // differs.
    struct Case {
        const char* name;
        int restFrames;  // steps of zero between the drag and the release
        float speed;
    };
    // 0.5 degrees a frame times 2.05, slowed by 1/60 each frame from the last step that moved; a rest of up to
    // 0.1 s is a pause between a slow pointer's events.
    const Case cases[] = {{"released while dragging", 0, -1.025f + 1.0f / 60.0f},
                          {"after a pause of 0.083 s", 4, -1.025f + 5.0f / 60.0f},
                          {"after a rest of 0.15 s", 9, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Instance().Reset();
        BuildFrame({.orthographicSize = kSize40Wide, .startAngle = 45.0f});
        Frames(1, dt);
        _slider->OnSwipeEnter(*_input);
        // A drag to the right, which the upper bound does not cut, so the full speed of -1.025 is
        // reached.
        SwipeSteps(12, -0.5f, dt);
        const float atRest = _slider->ViewAngle();
        // The steps still arrive while the pointer rests, but with a zero angle. They must hold
        // the view without wiping the stored speed straight away.
        SwipeSteps(c.restFrames, 0.0f, dt);
        EXPECT_NEAR(_slider->ViewAngle(), atRest, 1e-4f) << "a still pointer holds the view";
        _slider->OnSwipeRelease(*_input);
        // The frame of the last moving step counts too: four resting frames make five slowdowns,
        // -1.025 + 0.083 = -0.942. Nine frames outlast the 0.1 s allowed and leave nothing.
        EXPECT_NEAR(_slider->AngularSpeed(), c.speed, 1e-4f);
    }
}

TEST_F(SliderTest, ATapStopsTheInertiaAtOnce) {
    BuildFrame({.orthographicSize = kSize40Wide, .startAngle = 45.0f});
    Frames(1);
    _slider->OnSwipeEnter(*_input);
    // 0.45 times 2.05 gives 0.9225, enough to stay above the threshold of 0.5 for the two frames
    // before the tap.
    _input->SetDeltaAngle(0.45f);
    _slider->OnSwiping(*_input);
    _slider->OnSwipeRelease(*_input);
    Frames(2);
    ASSERT_GT(_slider->AngularSpeed(), 0.5f);
    // The tap goes through the input and still stops the slider within the call, before another
    // frame runs.
    _input->onTapEnter(Vec3(Centre(), 0.0f));
    EXPECT_EQ(_slider->AngularSpeed(), 0.0f);
    Frames(1);
    // Snapping now, which leaves the speed alone; a free step would have lowered it.
    EXPECT_EQ(_slider->AngularSpeed(), 0.0f);
}

TEST_F(SliderTest, SnapObserversHearSnappingTwicePerEasingFrameAndOneRelease) {
    BuildFrame({.orthographicSize = kSize40Wide, .startAngle = 45.0f});
    SnapRecorder& recorder = SceneObject::Create("Snaps").AddComponent<SnapRecorder>();
    _slider->AddObserver(recorder);
    Frames(1);
    // The observers already hear the easing of the fresh frame, although no swipe has taken place.
    ASSERT_EQ(recorder.snapping, 1);  // easing without a release: once per frame
    _slider->OnSwipeEnter(*_input);
    // No step came between enter and release, so there is no speed to lose and the easing begins
    // on the next frame.
    _slider->OnSwipeRelease(*_input);
    std::vector<int> perFrame;
    // Stops at the first release; the cap of 100 frames covers the case where none comes.
    for (int i = 0; i < 100 && recorder.releases == 0; ++i) {
        const int before = recorder.snapping;
        Frames(1);
        perFrame.push_back(recorder.snapping - before);
    }
    ASSERT_EQ(recorder.releases, 1);
    ASSERT_GT(perFrame.size(), 5u);
    // Leaves out the last frame, in which the snap ends. That one has a single snapping call along
    // with the release and is checked on its own.
    for (std::size_t i = 0; i + 1 < perFrame.size(); ++i) {
        EXPECT_EQ(perFrame[i], 2) << i;
    }
    EXPECT_EQ(perFrame.back(), 1);
    const int before = recorder.snapping;
    Frames(20);
    // Resting on the target still eases, so the observers still hear it every frame.
    EXPECT_EQ(recorder.snapping - before, 20);
    EXPECT_EQ(recorder.releases, 1);
    // None of these steps sends an enter to the snap observers.
    EXPECT_EQ(recorder.enters, 0);
}

TEST_F(SliderTest, ASwipeDuringAWalkReturnsTheViewOnRelease) {
    BuildFrame({.orthographicSize = kSize40Wide, .startAngle = 45.0f});
    Frames(200);
    // Taken once the view has settled, as this is the angle it must come back to.
    const float rest = _slider->ViewAngle();
    // The walk must be under way before the swipe begins, because OnSwipeEnter is where the return
    // is armed.
    _mechanic->SetCurrentActionState(PlayerActionState::WALK);
    _slider->OnSwipeEnter(*_input);
    EXPECT_TRUE(_slider->IsRubberBandSnapBack());
    SwipeSteps(10, 0.5f);
    // 0.5 times 2.05 is held at the bound of 1, or 60 degrees a second. Ten frames of 0.02 s turn
    // the view by about 12 degrees.
    ASSERT_GT(AngleDiff(_slider->ViewAngle(), rest), 9.0f);
    _slider->OnSwipeRelease(*_input);
    // The release replaces the drag's own speed, which had reached the bound, with exactly 0.5.
    EXPECT_EQ(_slider->AngularSpeed(), 0.5f);
    Frames(300);
    EXPECT_LT(AngleDiff(_slider->ViewAngle(), rest), 0.01f);
    EXPECT_FALSE(_slider->IsRubberBandSnapBack());
}

TEST_F(SliderTest, AWalkEndingFirstResetsTheRubberBand) {
    BuildFrame({.orthographicSize = kSize40Wide, .startAngle = 45.0f});
    Frames(200);
    const float rest = _slider->ViewAngle();
    _mechanic->SetCurrentActionState(PlayerActionState::WALK);
    _slider->OnSwipeEnter(*_input);
    SwipeSteps(10, 0.5f);
    _slider->OnSwipeRelease(*_input);
    // The walk ends after the release but before a frame runs, so the return is armed and not yet
    // carried out when it is reset.
    _mechanic->SetCurrentActionState(PlayerActionState::IDLE);
    _slider->ResetRubberBand();
    Frames(300);
    // The view snaps where it was swiped to, not back.
    EXPECT_GT(AngleDiff(_slider->ViewAngle(), rest), 1.0f);
    // Without the rubber band the ordinary snap takes over, so the view still ends on a snap
    // direction, only not the old one.
    EXPECT_GE(BestSnapDot(), std::cos(0.1f * kDeg2Rad));
}

TEST_F(SliderTest, ARubberBandArmedAtIdentityReturnsToOneDegree) {
    BuildFrame({.startAngle = 0.0f});
    Frames(1);
    _mechanic->SetCurrentActionState(PlayerActionState::WALK);
    _slider->OnSwipeEnter(*_input);
    // At a view angle of 0 the stored return rotation is one degree about the vertical axis and
    // not the identity.
    EXPECT_LT(Angle(_slider->SnapBackRotation(), Quat::Euler(0.0f, 1.0f, 0.0f)), 1e-3f);
    _slider->OnSwipeRelease(*_input);
    // Runs until the return has finished, with 300 frames as the limit, so that the angle is read
    // at its end.
    for (int i = 0; i < 300 && _slider->IsRubberBandSnapBack(); ++i) {
        Frames(1);
    }
    ASSERT_FALSE(_slider->IsRubberBandSnapBack());
    EXPECT_NEAR(_slider->ViewAngle(), 1.0f, 1e-3f);
}

TEST_F(SliderTest, AViewRestingOnAFaceEdgeStaysUntilSwiped) {
    // With every marker on an edge of the front wedge no current direction is known yet; the view must not
    // turn toward a snap measured from nothing.
    for (float start : {0.0f, 90.0f}) {
        SCOPED_TRACE(start);
        Engine::Instance().Reset();
        BuildFrame({.startAngle = start});
        // Two seconds, long enough for an unwanted easing to show as a turn.
        Frames(100);
        EXPECT_LT(AngleDiff(_slider->ViewAngle(), start), 0.01f);
    }
}

// A start angle and speed, the number of frames to run, the angle then expected and whether the
// limit must have taken the speed away.
struct WrapCase {
    const char* name;
    bool leftToRight;
    bool rightToLeft;
    float start;
    float speed;
    int frames;
    float angle;
    bool stopped;
};

TEST_F(SliderTest, WrapLimitsClampTheViewAndStopItAtTheLimits) {
    // With both wraps open, 1 - 1 - 0.983 - 0.967 = -1.95, which is 358.05. From 272 the same
    // three steps would reach 269.05 and are held at 270.
    const WrapCase cases[] = {
        {"left-to-right closed: below 100 jumps to 359", false, true, 10.0f, -0.6f, 1, 359.0f, true},
        {"left-to-right closed: held at 270", false, true, 272.0f, -1.0f, 3, 270.0f, true},
        {"left-to-right closed: held at 359", false, true, 357.0f, 1.0f, 3, 359.0f, true},
        {"right-to-left closed: held at 0", true, false, 2.0f, -1.0f, 3, 0.0f, true},
        {"right-to-left closed: held at 90", true, false, 88.0f, 1.0f, 3, 90.0f, true},
        {"both open: turns through 0", true, true, 1.0f, -1.0f, 3, 358.05f, false},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Instance().Reset();
        BuildFrame({.startAngle = c.start, .wrapLeftToRight = c.leftToRight, .wrapRightToLeft = c.rightToLeft});
        Frames(1);
        // The frame before may already have clamped or eased the view, so the start angle is set
        // again to make the sums exact.
        _slider->GetTransform().SetLocalRotation(Quat::Euler(0.0f, c.start, 0.0f));
        // Inertia after a release: speeds of 0.5 and more turn the view freely.
        _slider->SetAngularSpeed(c.speed);
        for (int i = 0; i < c.frames; ++i) {
            Frames(1, Slider::ReferenceFrameTime);
            const float angle = _slider->ViewAngle();
            // Checked after each frame and not only at the end, so that a brief overshoot would be
            // caught as well.
            if (!c.leftToRight) {
                EXPECT_TRUE(angle >= 270.0f && angle <= 359.0f) << angle;
            } else if (!c.rightToLeft) {
                // The small slack below zero allows for rounding when the view is held at 0.
                EXPECT_TRUE(angle >= -0.01f && angle <= 90.0f) << angle;
            }
        }
        EXPECT_LT(AngleDiff(_slider->ViewAngle(), c.angle), 1e-3f);
        // The limit must set the speed to exactly zero, while the open row keeps what its slowdown
        // has left.
        EXPECT_EQ(_slider->AngularSpeed() == 0.0f, c.stopped) << _slider->AngularSpeed();
    }
}

TEST_F(SliderTest, TheFacesTurnedTowardTheCameraDecideWhatShowsWhere) {
    BuildFrame({.startAngle = 45.0f});
    Frames(1);
    EXPECT_EQ(_slider->Left(), _faces[0]);
    EXPECT_EQ(_slider->Right(), _faces[1]);
    // Only the two faces turned toward the camera keep their colliders on, so the far faces cannot
    // be hit.
    const bool enabled[4] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(_faces[static_cast<std::size_t>(i)]->GetComponent<Collider>()->IsEnabled(), enabled[i]) << i;
    }
    // The slider position is the cosine of the view angle, about 0.707 at 45 degrees, and it falls
    // as the view turns up from there.
    const float position = std::cos(_slider->ViewAngle() * kDeg2Rad);
    EXPECT_NEAR(_slider->GetSliderPosition(), position, 1e-4f);
    // The position counts as reached within 0.01 on either side, so 0.009 passes and 0.011 does
    // not.
    EXPECT_TRUE(_slider->IsAtSliderPosition(position + 0.009f));
    EXPECT_FALSE(_slider->IsAtSliderPosition(position + 0.011f));
    // The smaller and bigger tests compare the slider with the given value: it is smaller than a
    // target lying 0.001 above it.
    EXPECT_TRUE(_slider->IsSliderAtSmallerPosition(position + 0.001f));
    EXPECT_FALSE(_slider->IsSliderAtSmallerPosition(position - 0.001f));
    EXPECT_TRUE(_slider->IsSliderAtBiggerPosition(position - 0.001f));

    SceneObject& left = SceneObject::Create("LeftThing");
    // The two objects share a depth and differ only in which side of the seam they appear on, so
    // visibility is decided by the face in front of them.
    left.GetTransform().SetPosition(OnPressRay({320.0f, 360.0f}, 380.0f));
    SceneObject& right = SceneObject::Create("RightThing");
    right.GetTransform().SetPosition(OnPressRay({960.0f, 360.0f}, 380.0f));
    EXPECT_TRUE(Slider::IsVisible(left.GetTransform(), PlayerSelection::INSIDE_PLUM));
    EXPECT_FALSE(Slider::IsVisible(left.GetTransform(), PlayerSelection::OUTSIDE_PLUM));
    // Passing the camera explicitly must give the same kind of answer as the shorter call above.
    EXPECT_TRUE(Slider::IsVisible(right.GetTransform(), PlayerSelection::OUTSIDE_PLUM, *_camera));
    EXPECT_FALSE(Slider::IsVisible(right.GetTransform(), PlayerSelection::INSIDE_PLUM, *_camera));
}

}  // namespace
}  // namespace tako::test
