/*
 * Drives a CameraAPI frame by frame and compares the camera's place, size and rotation with values
 * worked out beforehand. A timed move or zoom records its start and end when it is asked for, and
 * a shake joins a list; the frames that follow play them, the shakes first and then the zoom and
 * move. A frame is 1/8 s, so a second takes eight, while a shake's clock runs twice per frame and
 * ages 0.25 s. The busy flags may clear a frame after the end value is reached, so several tests
 * run extra frames before asking. Table tests rebuild the scene for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/camera/CameraSceneFixture.h"

namespace tako::test {
namespace {

using LerpType = CameraAPI::LerpType;

// The valid easings, for tests that repeat themselves with each one. A new type has to be added
// here by hand to be covered.
const LerpType kAllTypes[] = {LerpType::Linear, LerpType::SlowFirst, LerpType::FastFirst, LerpType::Smooth,
                              LerpType::Smoother};

// The names are indexed by the enum's value, so this is only for valid types. The unknown type 7
// must not be passed here.
std::string Named(LerpType type) { return CameraAPI::LerpTypeNames()[static_cast<std::size_t>(type)]; }

// True only when no component is an infinity or NaN, which a division by a zero duration can
// produce.
bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

using CameraAPITest = CameraSceneFixture;

TEST_F(CameraAPITest, EasingCurvesRunFromZeroToOneAndAnUnknownTypeWarns) {
    struct Case {
        LerpType type;
        float t;
        float expected;
    };
    // SlowFirst at 0.5 is 1 - cos(45°) = 0.2929 and FastFirst is sin(45°) = 0.7071. Smooth is t²(3
    // - 2t), at 0.25 0.0625 × 2.5 = 0.15625. Smoother is t³(6t² - 15t + 10), at 0.25 0.015625 ×
    // 6.625 = 0.1035.
    const Case cases[] = {
        {LerpType::Linear, 0.25f, 0.25f},       {LerpType::SlowFirst, 0.5f, 0.29289322f},
        {LerpType::FastFirst, 0.5f, 0.70710678f}, {LerpType::Smooth, 0.25f, 0.15625f},
        {LerpType::Smoother, 0.25f, 0.10351562f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CameraAPI::LerpFunction(c.type, c.t), c.expected, 1e-6f) << Named(c.type);
    }
    for (LerpType type : kAllTypes) {
        EXPECT_NEAR(CameraAPI::LerpFunction(type, 0.0f), 0.0f, 1e-6f) << Named(type);
        EXPECT_NEAR(CameraAPI::LerpFunction(type, 1.0f), 1.0f, 1e-6f) << Named(type);
    }
    LogCapture capture;
    // The answer lies outside the 0 to 1 that the curves give, so it cannot be mistaken for
    // progress.
    EXPECT_EQ(CameraAPI::LerpFunction(static_cast<LerpType>(7), 0.5f), -1.0f);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "zoomLerpType is Wrong"));
}

TEST_F(CameraAPITest, TimedZoomsAndMovesFollowTheirEasingAndEnd) {
    for (LerpType type : kAllTypes) {
        // Each easing gets a new scene, so the camera starts again from its rest place and a size
        // of 35.
        TearDown();
        SetUp();
        Frames(1);
        const Vec3 start = Eye().Position();
        const Vec3 end = start + Eye().Right() * 40.0f;
        Api().CameraZoom(15.0f, 1.0f, type);
        Api().MoveTo(end + Eye().Forward() * 120.0f, 1.0f, type);  // depth along the view is dropped
        // endPos is already without the 120 units of depth right after the call, before any frame
        // has run.
        EXPECT_NEAR(Distance(Api().endPos, end), 0.0f, 1e-3f) << Named(type);

        Frames(4);  // half way
        const float f = CameraAPI::LerpFunction(type, 0.5f);
        // With Smooth, half time gives f = 0.5, so the size is 25 and the camera has gone 20 of
        // its 40 units. With SlowFirst f is 0.293, giving about 29.14 and 11.7.
        EXPECT_NEAR(MainCamera().OrthographicSize(), 35.0f + (15.0f - 35.0f) * f, 1e-4f) << Named(type);
        EXPECT_NEAR(Distance(Eye().Position(), start), 40.0f * f, 1e-3f) << Named(type);
        EXPECT_TRUE(Api().IsZooming()) << Named(type);
        EXPECT_TRUE(Api().IsMoving()) << Named(type);

        Frames(4);
        EXPECT_NEAR(MainCamera().OrthographicSize(), 15.0f, 1e-4f) << Named(type);
        EXPECT_NEAR(Distance(Eye().Position(), end), 0.0f, 1e-3f) << Named(type);
        // The end values are reached in the eighth frame, but the flags are only asked for after
        // two more.
        Frames(2);
        EXPECT_FALSE(Api().IsZooming()) << Named(type);
        EXPECT_FALSE(Api().IsMoving()) << Named(type);
    }
}

TEST_F(CameraAPITest, AZeroOrNegativeDurationFinishesAtTheFirstStepWithEveryEasing) {
    for (float duration : {0.0f, -1.0f}) {
        for (LerpType type : kAllTypes) {
            TearDown();
            SetUp();
            Frames(1);
            const Vec3 end = Eye().Position() + Eye().Up() * 12.0f;
            Api().CameraZoom(20.0f, duration, type);
            Api().MoveTo(end, duration, type);
            Frames(1);
            const std::string label = Named(type) + " over " + std::to_string(duration);
            // Compared exactly: the size must be the requested one itself, not one computed from a
            // progress value that has no meaning for such a duration.
            EXPECT_EQ(MainCamera().OrthographicSize(), 20.0f) << label;
            EXPECT_TRUE(IsFinite(Eye().Position())) << label;
            EXPECT_TRUE(ApproxEqual(Eye().Position(), end)) << label;
            // The end values are in place after one frame, the flags are checked one frame later.
            Frames(1);
            EXPECT_FALSE(Api().IsZooming()) << label;
            EXPECT_FALSE(Api().IsMoving()) << label;
        }
    }
}

TEST_F(CameraAPITest, ZoomsThatAreNotPlayed) {
    Frames(1);
    // A zoom to the size the camera already has is dropped, not played for a second without
    // effect.
    Api().CameraZoom(kRestSize, 1.0f, LerpType::Linear);  // the current size
    Frames(1);
    EXPECT_FALSE(Api().IsZooming());
    // An orthographic size must be positive, so zero and negative targets are ignored and the size
    // stays as it was.
    for (float size : {0.0f, -5.0f}) {
        Api().CameraZoom(size, 1.0f, LerpType::Linear);
        Frames(3);
        EXPECT_FALSE(Api().IsZooming()) << size;
        EXPECT_EQ(MainCamera().OrthographicSize(), kRestSize) << size;
    }
}

TEST_F(CameraAPITest, MovesSlideWithinTheViewPlane) {
    Frames(1);
    const Vec3 rest = Eye().Position();
    Api().MoveTo(rest + Eye().Forward() * 250.0f, 1.0f, LerpType::Smooth);  // on the view axis
    // Eight frames are the whole second. The target has no part within the view plane, so the
    // camera stays where it is from start to end.
    Frames(8);
    EXPECT_NEAR(Distance(Eye().Position(), rest), 0.0f, 1e-4f);

    const Vec3 point = OffAxis(-25.0f, 14.0f);
    // Without a duration the camera is moved inside the call, so no frame is run before the
    // checks.
    Api().MoveTo(point);  // at once
    const Vec3 onAxis = point - Eye().Position();
    // The part of the offset along the view direction equals the whole offset only when nothing is
    // left sideways, that is, when the point sits in the middle of the view.
    EXPECT_NEAR(Distance(Eye().Forward() * Dot(onAxis, Eye().Forward()), onAxis), 0.0f, 1e-3f)
        << "the point lies on the view axis";
    EXPECT_NEAR(Dot(Eye().Position() - rest, Eye().Forward()), 0.0f, 1e-3f) << "the depth is kept";
}

TEST_F(CameraAPITest, MoveTowardsStepsOnlyWhenMoreThanAStepRemains) {
    struct Case {
        float distance;
        float speed;
        float threshold;
        float moved;
    };
    // A step needs the remaining distance to exceed both the speed and the threshold. 0.5 left at
    // speed 0.1 passes both and moves 0.1, 0.2 left is more than a step but within the threshold
    // of 0.3, and 0.8 left at speed 1 is less than a step.
    const Case cases[] = {
        {5.0f, 1.0f, 0.3f, 1.0f},  // a whole step
        {0.8f, 1.0f, 0.3f, 0.0f},  // less than a step left: never shortened to arrive
        {0.2f, 0.1f, 0.3f, 0.0f},  // within the threshold
        {0.5f, 0.1f, 0.3f, 0.1f},
    };
    Frames(1);
    for (const Case& c : cases) {
        const Vec3 before = Eye().Position();
        // Off the view plane as well: only the in-plane part counts.
        Api().MoveTowards(before + Eye().Right() * c.distance + Eye().Forward() * 90.0f, c.speed, c.threshold);
        const Vec3 step = Eye().Position() - before;
        EXPECT_NEAR(step.Magnitude(), c.moved, 1e-4f) << c.distance << " at " << c.speed;
        // The target lies 90 units ahead as well, and none of that may show up in the step.
        EXPECT_NEAR(Dot(step, Eye().Forward()), 0.0f, 1e-4f);
        // Put back so that the cases do not push the camera further and further away.
        Eye().SetPosition(before);
    }
}

TEST_F(CameraAPITest, ANewMoveOrZoomStartsFromThePresentState) {
    Frames(1);
    const Vec3 first = OffAxis(30.0f, 0.0f);
    Api().MoveTo(first, 1.0f, LerpType::Linear);
    Api().CameraZoom(15.0f, 1.0f, LerpType::Linear);
    // Half of the first second: the size stands at 25, midway from 35 to 15.
    Frames(4);
    const Vec3 midway = Eye().Position();
    const float midSize = MainCamera().OrthographicSize();
    const Vec3 second = OffAxis(0.0f, -20.0f);
    Api().MoveTo(second, 1.0f, LerpType::Linear);
    Api().CameraZoom(30.0f, 1.0f, LerpType::Linear);
    // Checked before another frame runs: the new request itself takes the present place and size
    // as its start, so nothing jumps back to where the first one began.
    EXPECT_EQ(Api().startPos, midway);
    EXPECT_EQ(Api().startOrthoSize, midSize);
    Frames(8);
    EXPECT_TRUE(ApproxEqual(Eye().Position(), Api().endPos));
    // The camera arrives beside the point only within the view plane; the depth between them
    // stays, so the comparison is made along the camera's right.
    EXPECT_NEAR(Dot(second - Eye().Position(), Eye().Right()), 0.0f, 1e-3f);
    EXPECT_NEAR(MainCamera().OrthographicSize(), 30.0f, 1e-4f);
}

// The shake step puts the camera at its rest pose plus the shakes' sum, before the zoom and move steps.
TEST_F(CameraAPITest, AShakePlacesTheCameraFromItsRestPoseBeforeTheMoveStep) {
    Frames(1);
    const Vec3 rest = Eye().Position();
    const Vec3 restEuler = Eye().LocalEulerAngles();

    Api().MoveTo(OffAxis(18.0f, 6.0f), 0.2f, LerpType::Linear);  // its time runs past its duration
    // Two frames make 0.25 s and already pass the 0.2 s. The others give the move time to finish
    // and clear its flag.
    Frames(4);
    EXPECT_FALSE(Api().IsMoving());
    EXPECT_FALSE(Api().IsShaking());
    EXPECT_NE(Eye().Position(), rest) << "without a shake the camera is left where it was put";

    // A shake that moves nothing takes the camera back to its rest pose.
    CameraAPI::Shake still = Api().StartShake(1.0f, 1.0f, 0.0f, Vec3::Zero(), Vec3::Zero());
    Frames(1);
    EXPECT_TRUE(Api().IsShaking());
    EXPECT_EQ(Eye().Position(), rest);

    // A timed move still plays out: every frame it overrides the shake's placement.
    const Vec3 target = OffAxis(-24.0f, 0.0f);
    Api().MoveTo(target, 1.0f, LerpType::Linear);
    for (int frame = 1; frame <= 8; ++frame) {
        Frames(1);
        // With linear easing and eight frames to the second, frame 2 has to be a quarter of the
        // way. A move step running before the shake step would leave the camera at rest instead.
        const Vec3 expected = Lerp(Api().startPos, Api().endPos, static_cast<float>(frame) / 8.0f);
        EXPECT_TRUE(ApproxEqual(Eye().Position(), expected)) << "frame " << frame;
    }
    Api().EndAllShake(0.0f);
    // Ending marks the shake inactive in one frame and the next walk removes it, so the list is
    // empty before the measured shake is added.
    Frames(2);

    // The sum of a shake: its update times each influence, the update running once for each sum.
    const Vec3 posInfluence{0.5f, 0.25f, 1.0f};
    const Vec3 rotInfluence{2.0f, 1.0f, 4.0f};
    CameraAPI::Shake shake = Api().StartShake(3.0f, 5.0f, 0.0f, posInfluence, rotInfluence);
    // A copy by value, taken before any frame, so it advances on its own and yields the same
    // values as the original when updated equally often.
    CameraShakeInstance twin = *shake;  // same seed and clock
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1);
        // The position must be updated before the rotation. Each call moves the clock on, so
        // swapping these two lines would compare values from different moments.
        const Vec3 pos = Scale(twin.Update(static_cast<float>(kFrame)), posInfluence);
        const Vec3 rot = Scale(twin.Update(static_cast<float>(kFrame)), rotInfluence);
        EXPECT_EQ(Api().posAddShake, pos) << "frame " << frame;
        EXPECT_EQ(Api().rotAddShake, rot) << "frame " << frame;
        EXPECT_TRUE(ApproxEqual(Eye().LocalPosition(), rest + pos)) << "frame " << frame;
        // The shake's angles are added to the rest angles first and the sum is turned into a
        // rotation. Multiplying two rotations would in general give another result.
        EXPECT_TRUE(SameRotation(Eye().LocalRotation(), Quat::Euler(restEuler + rot))) << "frame " << frame;
    }
    // Guards the loop above, which a shake that yields nothing but zeros would also pass.
    EXPECT_NE(Api().posAddShake, Vec3::Zero());
    (void)still;
}

TEST_F(CameraAPITest, ShakesLeaveTheListOnlyOnceInactive) {
    Frames(1);
    CameraAPI::Shake a = Api().StartShake(1.0f, 2.0f, 0.0f);
    CameraAPI::Shake b = Api().StartShake(1.0f, 2.0f, 0.0f);
    // Without influences in the call, a shake takes the API's defaults.
    EXPECT_EQ(a->PositionInfluence, Api().DefaultPosInfluence);
    EXPECT_EQ(a->RotationInfluence, Api().DefaultRotInfluence);
    Frames(1);

    // Two updates a frame: a fade-out of 0.5 s lasts two frames of 1/8 s.
    Api().EndShake(a, 0.5f);
    // Each frame takes 0.25 s off the fade: one leaves half of it, the second ends it, and only
    // the third frame's walk finds the shake inactive and drops it.
    Frames(1);
    EXPECT_EQ(a->CurrentState(), CameraShakeState::FadingOut);
    EXPECT_EQ(Api().Shakes().size(), 2u) << "still fading out";
    Frames(1);
    EXPECT_EQ(a->CurrentState(), CameraShakeState::Inactive);
    EXPECT_EQ(Api().Shakes().size(), 2u) << "removed by the next walk";
    Frames(1);
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(Api().Shakes().size(), 1u);
    EXPECT_EQ(Api().Shakes().front(), b);
    EXPECT_EQ(b->CurrentState(), CameraShakeState::Sustained);

    // One kept when inactive adds nothing but still holds the camera at rest.
    b->DeleteOnInactive = false;
    CameraAPI::Shake once = Api().ShakeOnce(1.0f, 2.0f, 0.0f, 0.25f);
    Api().EndAllShake(0.0f);
    Frames(2);
    ASSERT_EQ(Api().Shakes().size(), 1u);
    EXPECT_EQ(Api().Shakes().front(), b);
    EXPECT_EQ(Api().posAddShake, Vec3::Zero());
    EXPECT_TRUE(Api().IsShaking());
    b->DeleteOnInactive = true;
    // With the flag back on, the next walk removes it although nothing was ended again.
    Frames(1);
    EXPECT_TRUE(Api().Shakes().empty());
    // IsShaking lags the empty list by a frame, so code waiting for the camera to be free should
    // ask it and not the list.
    Frames(1);
    EXPECT_FALSE(Api().IsShaking());
    (void)once;
}

TEST_F(CameraAPITest, PresetsMakeTheirKindOfShakeWithTheirNumbers) {
    // `preset` is a pointer to a member function, so one loop can call each preset on the current
    // scene's API. A fadeOut of 0 goes with the presets that hold until ended.
    struct Case {
        const char* name;
        CameraAPI::Shake (CameraAPI::*preset)();
        bool oneShot;
        float magnitude;
        float roughness;
        float fadeIn;
        float fadeOut;
        Vec3 pos;
        Vec3 rot;
    };
    const Case cases[] = {
        {"Bump", &CameraAPI::PresetShakeOnceBump, true, 2.5f, 4.0f, 0.1f, 0.75f, {0.15f, 0.15f, 0.15f}, {1, 1, 1}},
        {"Explosion", &CameraAPI::PresetShakeOnceExplosion, true, 5.0f, 10.0f, 0.0f, 1.5f, {0.25f, 0.25f, 0.25f},
         {4, 1, 1}},
        {"Earthquake", &CameraAPI::PresetStartShakeEarthquake, false, 0.6f, 3.5f, 2.0f, 0.0f, {0.25f, 0.25f, 0.25f},
         {1, 1, 4}},
        {"HandheldCamera", &CameraAPI::PresetStartShakeHandheldCamera, false, 1.0f, 0.25f, 5.0f, 0.0f, {0, 0, 0},
         {1, 0.5f, 0.5f}},
        {"BadTrip", &CameraAPI::PresetStartShakeBadTrip, false, 10.0f, 0.15f, 5.0f, 0.0f, {0, 0, 0.15f}, {2, 1, 4}},
        {"Vibration", &CameraAPI::PresetStartShakeVibration, false, 0.4f, 20.0f, 2.0f, 0.0f, {0, 0.15f, 0},
         {1.25f, 0, 4}},
        {"RoughDriving", &CameraAPI::PresetStartShakeRoughDriving, false, 1.0f, 2.0f, 1.0f, 0.0f, {0, 0, 0},
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Frames(1);
        CameraAPI::Shake shake = (Api().*c.preset)();
        ASSERT_EQ(Api().Shakes().size(), 1u) << c.name;
        EXPECT_EQ(shake->Magnitude, c.magnitude) << c.name;
        EXPECT_EQ(shake->Roughness, c.roughness) << c.name;
        EXPECT_EQ(shake->PositionInfluence, c.pos) << c.name;
        EXPECT_EQ(shake->RotationInfluence, c.rot) << c.name;
        // The shake's clock runs twice per frame: its fades take half their time in frames.
        const int fadeInFrames = static_cast<int>(std::ceil(c.fadeIn / 2.0 / kFrame));
        if (c.fadeIn > 0.0f) {
            Frames(fadeInFrames - 1);
            EXPECT_EQ(shake->CurrentState(), CameraShakeState::FadingIn) << c.name;
        }
        if (c.oneShot) {
            // For Bump, 0.85 s of shake clock takes 3.4 frames, rounded up to 4. The three more
            // leave room for the walk that removes the inactive shake.
            Frames(static_cast<int>(std::ceil((c.fadeIn + c.fadeOut) / 2.0 / kFrame)) + 3);
            EXPECT_TRUE(Api().Shakes().empty()) << c.name << " ends by itself";
        } else {
            // Forty frames past the fade-in are 10 s on the shake's clock, so a preset that ended
            // by itself would show.
            Frames(fadeInFrames + 40);
            EXPECT_EQ(shake->CurrentState(), CameraShakeState::Sustained) << c.name << " holds";
            EXPECT_EQ(Api().Shakes().size(), 1u) << c.name;
        }
    }
}

TEST_F(CameraAPITest, TestSwitchesRunOnceAndClear) {
    // `flag` points to one of the API's bool members, so the loop can set and read it on whichever
    // scene is current.
    struct Case {
        const char* name;
        bool CameraAPI::*flag;
        std::function<void(const CameraAPI&)> check;
    };
    const Case cases[] = {
        {"zoomIn", &CameraAPI::zoomIn,
         [](const CameraAPI& api) {
             // The scene starts at 35, so an end size of 25 brings the view closer and 40 below
             // widens it.
             EXPECT_EQ(api.endOrthoSize, 25.0f);
             EXPECT_EQ(api.zoomLerpType, LerpType::FastFirst);
         }},
        {"zoomOut", &CameraAPI::zoomOut,
         [](const CameraAPI& api) {
             EXPECT_EQ(api.endOrthoSize, 40.0f);
             EXPECT_EQ(api.zoomLerpType, LerpType::Smoother);
         }},
        {"moveToInside", &CameraAPI::moveToInside,
         [](const CameraAPI& api) {
             EXPECT_EQ(api.moveDuration, 2.0f);
             EXPECT_EQ(api.moveLerpType, LerpType::Smoother);
         }},
        {"moveToOutside", &CameraAPI::moveToOutside,
         [](const CameraAPI& api) {
             EXPECT_EQ(api.moveDuration, 2.0f);
             EXPECT_EQ(api.moveLerpType, LerpType::SlowFirst);
         }},
        {"shakeStart", &CameraAPI::shakeStart,
         [](const CameraAPI& api) {
             // A fatal check returns only from this lambda, which is enough to keep the index
             // below from reaching into an empty list.
             ASSERT_EQ(api.Shakes().size(), 1u);
             EXPECT_EQ(api.Shakes()[0]->RotationInfluence, Vec3(1.0f, 0.5f, 0.5f));
         }},
        {"shakeOnce", &CameraAPI::shakeOnce,
         [](const CameraAPI& api) {
             ASSERT_EQ(api.Shakes().size(), 1u);
             EXPECT_EQ(api.Shakes()[0]->Magnitude, 5.0f);
             EXPECT_EQ(api.Shakes()[0]->RotationInfluence, Vec3(0.2f, 0.2f, 0.2f));
         }},
        {"shakeEnd", &CameraAPI::shakeEnd,
         [](const CameraAPI& api) {
             ASSERT_EQ(api.Shakes().size(), 1u);
             EXPECT_EQ(api.Shakes()[0]->CurrentState(), CameraShakeState::FadingOut);
         }},
        {"sliderPos", &CameraAPI::sliderPos,
         [](const CameraAPI& api) {
             // This switch gives neither a timed zoom nor a timed move a target: both end values
             // read as unset.
             EXPECT_EQ(api.endOrthoSize, -1.0f);
             EXPECT_EQ(api.endPos, CameraAPI::NoMoveTarget);
         }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Frames(1);
        // Ending needs something to end. The other cases start without a shake, so their count of
        // 1 is the one their switch added.
        if (c.flag == &CameraAPI::shakeEnd) Api().StartShake(1.0f, 1.0f, 0.0f);
        Api().*c.flag = true;
        Frames(1);
        // The checks inside the lambdas do not name their case, so the trace adds it to their
        // messages.
        SCOPED_TRACE(c.name);
        c.check(Api());
        // A switch left on would run its action again in the next frame, adding a shake or
        // restarting a zoom each time.
        EXPECT_FALSE(Api().*c.flag);
    }
}

}  // namespace
}  // namespace tako::test
