#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/input/Touch.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "player/KeyboardInput.h"
#include "player/TouchInput.h"
#include "tests/camera/CameraZoomFixture.h"
#include "world/Cube.h"

namespace tako::test {
namespace {

using CameraZoomTest = CameraZoomFixture;

TEST_F(CameraZoomTest, TheCameraLeansTowardTheSelectedCharacterMoreAsTheViewZoomsIn) {
    struct Case {
        float size;
        float lean;
    };
    const Case cases[] = {
        {35.0f, 0.0f}, {30.0f, 1.0f - RatioOf(30.0f)}, {20.0f, 1.0f - RatioOf(20.0f)}, {12.5f, 1.0f},
        // Sizes outside the limits lean no further: never away from the character, never past it.
        {40.0f, 0.0f}, {10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        StartAt(c.size);
        EXPECT_EQ(Zoom().CameraMoveState(), CameraZoom::State::Tracking) << c.size;
        EXPECT_NEAR(Lean(OutsideTako()), c.lean, 1e-3f) << c.size;
        EXPECT_NEAR(DepthMoved(), 0.0f, 1e-3f) << c.size << ": the camera stays in its view plane";
    }
}

TEST_F(CameraZoomTest, TrackingFollowsTheSelectedCharacterAtOnce) {
    StartAt(20.0f);
    const float lean = 1.0f - RatioOf(20.0f);
    OutsideTako().GetTransform().SetPosition(OnScreen(-30.0f, 4.0f));
    Frames(1);
    EXPECT_NEAR(Lean(OutsideTako()), lean, 1e-3f) << "the walk is followed in the same frame";

    Mechanic().SetCurrentSelected(&InsideTako().Owner());
    Frames(1);
    EXPECT_EQ(Zoom().TrackedObject.Get(), &InsideTako().Owner());
    EXPECT_NEAR(Lean(InsideTako()), lean, 1e-3f) << "the other world's character, at any depth";

    Zoom().IsTrackCurrentSelected = false;
    Zoom().TrackedObject = &OutsideTako().Owner();
    Frames(1);
    EXPECT_NEAR(Lean(OutsideTako()), lean, 1e-3f) << "an object set by hand";
}

// The opening snap counts the frames of the scene: a level loaded after others also opens on its target.
TEST_F(CameraZoomTest, ALevelLoadedLaterStillOpensOnItsTarget) {
    SceneObject& camera = MainCamera().Owner();
    Destroy(*_zoom);
    Frames(40);  // earlier scenes of the run
    MainCamera().SetOrthographicSize(20.0f);
    _zoom = &camera.AddComponent<CameraZoom>();
    _zoom->ZoomOnStart = false;
    _zoom->ZoomToSize = 20.0f;
    const float lean = 1.0f - RatioOf(20.0f);
    Frames(1);
    EXPECT_NEAR(Lean(OutsideTako()), lean, 1e-3f) << "on target in the first frame, not one glide step";
    EXPECT_EQ(Zoom().CameraMoveState(), CameraZoom::State::Tracking);
}

TEST_F(CameraZoomTest, TheGlideSpeedsUpAsTheViewZoomsInAndStaysFiniteAtEverySize) {
    struct Case {
        float size;
        float step;  // per frame
    };
    const Case cases[] = {
        {30.0f, (1.0f / RatioOf(30.0f) + 0.01f) * 0.2f},
        {20.0f, (1.0f / RatioOf(20.0f) + 0.01f) * 0.2f},
        {12.5f, (1.0f / CameraZoom::MinChaseZoomRatio + 0.01f) * 0.2f},  // the closest size
        {10.0f, (1.0f / CameraZoom::MinChaseZoomRatio + 0.01f) * 0.2f},  // below it (a scripted zoom)
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        StartAt(c.size);
        OutsideTako().GetTransform().SetPosition(OnScreen(80.0f, -40.0f));
        Zoom().ChangeStateToMoving();
        const Vec3 before = Eye().Position();
        const float towardBefore = Across(OutsideTako().GetTransform().Position()).Magnitude();
        Frames(1);
        const Vec3 step = Eye().Position() - before;
        EXPECT_NEAR(step.Magnitude(), c.step, 1e-3f) << c.size;
        EXPECT_LT(Across(OutsideTako().GetTransform().Position()).Magnitude(), towardBefore)
            << c.size << ": toward the character";
        EXPECT_TRUE(Zoom().IsCameraMoving()) << c.size;
    }

    // With a step shorter than the arrival distance the glide ends in tracking.
    TearDown();
    SetUp();
    StartAt(30.0f);
    OutsideTako().GetTransform().SetPosition(OnScreen(-30.0f, 20.0f));
    Zoom().ChangeStateToMoving();
    int frames = 0;
    while (Zoom().IsCameraMoving() && frames < 400) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(Zoom().IsCameraMoving());
    EXPECT_GT(frames, 20) << "it glides rather than jumps";
    EXPECT_NEAR(Lean(OutsideTako()), 1.0f - RatioOf(30.0f), 0.02f);
}

TEST_F(CameraZoomTest, WhileTrackingTheZoomEasesTowardItsSize) {
    StartAt(30.0f);
    Zoom().ZoomToSize = 20.0f;
    Frames(1);  // the request; the next frame closes frame time / ZoomDuration of the distance
    const float before = Size();
    Frames(1);
    EXPECT_NEAR(before - Size(), (before - 20.0f) * 0.02f / Zoom().ZoomDuration, 1e-3f);
    Frames(60);
    EXPECT_NEAR(Size(), 20.0f, 1e-3f);
    EXPECT_NEAR(Lean(OutsideTako()), 1.0f - RatioOf(20.0f), 1e-3f);
}

TEST_F(CameraZoomTest, PinchesZoomWithinTheLimits) {
    StartAt(30.0f);
    // Opening the fingers narrows the view: a pinch over a quarter of the screen's diagonal (the touch source's
    // 0.02 per pixel) moves the size by ZoomDamper of the range.
    const float quarterDiagonal = 0.02f * std::sqrt(1280.0f * 1280.0f + 720.0f * 720.0f) / 4.0f;
    for (int i = 0; i < 10; ++i) Pinch(-quarterDiagonal / 10.0f);
    EXPECT_NEAR(Size(), 30.0f - 0.7f * 22.5f, 1e-2f);
    EXPECT_GT(Lean(OutsideTako()), 0.9f) << "leaning further as the view narrows";

    for (int i = 0; i < 10; ++i) Pinch(-quarterDiagonal / 4.0f);
    EXPECT_EQ(Size(), 12.5f) << "the closest size";

    // While tracking, the eased zoom takes over once the fingers rest.
    Frames(60);
    EXPECT_NEAR(Size(), 30.0f, 1e-2f);

    for (int i = 0; i < 10; ++i) Pinch(quarterDiagonal / 4.0f);
    EXPECT_EQ(Size(), 35.0f) << "the widest size";
    const Vec3 held = Eye().Position();
    OutsideTako().GetTransform().SetPosition(OnScreen(10.0f, -30.0f));
    Frames(30);
    EXPECT_EQ(Size(), 35.0f) << "fully zoomed out away from the rest position, it holds";
    EXPECT_TRUE(ApproxEqual(Eye().Position(), held));

    Zoom().SetCanPinch(false);
    Pinch(-quarterDiagonal);
    EXPECT_EQ(Size(), 35.0f) << "a closed pinch gate of the camera";
    Zoom().SetCanPinch(true);
    Pinch(-quarterDiagonal / 10.0f);
    EXPECT_LT(Size(), 35.0f);
    Frames(60);
    EXPECT_NEAR(Size(), 30.0f, 1e-2f) << "tracking again";
    EXPECT_NEAR(Lean(OutsideTako()), 1.0f - RatioOf(30.0f), 1e-2f);
}

// A level of one long block, 25 right of and 5 above the camera's axis: at the start zoom the camera has it in
// the middle of the screen, leaning toward the character as ever. On a screen too narrow for it the whole zoom
// range grows by one factor: the start size, and both pinch limits.
TEST_F(CameraZoomTest, TheLevelStartsCentredAndOnANarrowScreenTheWholeRangeScales) {
    struct Case {
        int width, height;
        bool scales;
        int resizedWidth = 0, resizedHeight = 0;  // then the window is resized to this
    };
    const Case cases[] = {
        {1280, 720, false},
        {600, 800, true},
        {360, 780, true},
        // A resized screen is fitted anew, either way.
        {1280, 720, true, 360, 780},
        {360, 780, false, 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " resized to " +
                     std::to_string(c.resizedWidth) + "x" + std::to_string(c.resizedHeight));
        TearDown();
        SetUp();
        Screen::SetSize(c.width, c.height);
        SceneObject& block = SceneObject::Create("Block");
        block.AddComponent<Cube>();
        block.GetTransform().SetPosition(OnScreen(25.0f, 5.0f));
        SceneObject& body = SceneObject::Create("Body", &block);
        body.AddComponent<MeshFilter>().SetPrimitive("Cube");
        body.AddComponent<MeshRenderer>();
        body.GetTransform().SetLocalScale({60.0f, 10.0f, 10.0f});
        StartAt(30.0f);
        Frames(60);
        if (c.resizedWidth > 0) {
            Screen::SetSize(c.resizedWidth, c.resizedHeight);
            Frames(60);
        }

        const float factor = Size() / 30.0f;
        if (c.scales) {
            EXPECT_GT(factor, 1.05f);
        } else {
            EXPECT_NEAR(factor, 1.0f, 1e-3f);
        }
        float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        const Bounds b = body.GetComponent<MeshRenderer>()->WorldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 s = MainCamera().WorldToScreenPoint(b.Corner(corner));
            x0 = std::min(x0, s.x);
            x1 = std::max(x1, s.x);
            y0 = std::min(y0, s.y);
            y1 = std::max(y1, s.y);
        }
        const float width = static_cast<float>(Screen::Width());
        const float height = static_cast<float>(Screen::Height());
        EXPECT_GE(x0, 0.0f);
        EXPECT_LE(x1, width);
        EXPECT_NEAR((x0 + x1) * 0.5f, width * 0.5f, 1.0f);
        EXPECT_NEAR((y0 + y1) * 0.5f, height * 0.5f, 1.0f);
        const Vec3 centred = Across(OnScreen(25.0f, 5.0f));
        EXPECT_NEAR(centred.Magnitude(), 0.0f, 0.05f) << "the block's middle on the view axis";
        EXPECT_NEAR(Zoom().ZoomRatio(), RatioOf(30.0f), 1e-3f) << "the ratio, and so the lean, as on a wide screen";

        // Far past either end, a pinch stops at the scaled limit.
        for (int i = 0; i < 20; ++i) Pinch(-1.0f);
        EXPECT_NEAR(Size(), 12.5f * factor, 1e-3f);
        for (int i = 0; i < 40; ++i) Pinch(1.0f);
        EXPECT_NEAR(Size(), 35.0f * factor, 1e-3f);
    }
}

TEST_F(CameraZoomTest, WithTrackingOffOrNoTargetTheCameraIsNotMovedByTracking) {
    StartAt(30.0f);
    // Tracking off: a timed move and a pinch hold.
    Zoom().IsTrackObject = false;
    const Vec3 target = OnScreen(-40.0f, 0.0f);
    Api().MoveTo(target, 0.2f, CameraAPI::LerpType::Linear);
    Input().OnPinching(-1.0f);
    Frames(20);
    EXPECT_NEAR(Across(target).Magnitude(), 0.0f, 1e-3f);
    const float pinched = Size();
    EXPECT_LT(pinched, 30.0f);
    Frames(20);
    EXPECT_EQ(Size(), pinched);

    // No target: the camera holds where it is, replacing a running move, and the zoom is left alone.
    Zoom().IsTrackObject = true;
    Zoom().IsTrackCurrentSelected = false;
    Zoom().TrackedObject = nullptr;
    const Vec3 away = OnScreen(40.0f, 40.0f);
    Api().MoveTo(away, 0.5f, CameraAPI::LerpType::Linear);
    Frames(1);  // its first step runs before tracking replaces it
    const Vec3 here = Eye().Position();
    Frames(30);
    EXPECT_TRUE(ApproxEqual(Eye().Position(), here));
    EXPECT_GT(Across(away).Magnitude(), 50.0f);
    EXPECT_EQ(Size(), pinched);
}

// The two input sources end to end: the mouse wheel and a two-finger pinch, each pushed past both limits.
TEST_F(CameraZoomTest, TheWheelAndATwoFingerPinchStayWithinTheLimits) {
    SceneObject& inputObject = Input().Owner();
    KeyboardInput& mouse = inputObject.AddComponent<KeyboardInput>();
    TouchInput& touch = inputObject.AddComponent<TouchInput>();
    mouse.SetEnabled(false);  // driven by hand below
    touch.SetEnabled(false);
    Level().SetPlayerInput(&mouse);  // the camera registers at the level's source when it starts
    StartAt(30.0f);
    touch.AddPinchObserver(Zoom());  // as on a phone, where the touch source is the level's

    auto wheel = [&](float notches, int frames) {
        std::vector<float> sizes;
        for (int i = 0; i < frames; ++i) {
            KeyboardInput::MouseSample sample;
            sample.ScrollWheel = 0.1f * notches;
            sample.Position = {640.0f, 360.0f};
            mouse.Step(sample);
            Frames(1);
            sizes.push_back(Size());
        }
        return sizes;
    };
    for (float size : wheel(1.0f, 40)) {
        EXPECT_GE(size, 30.0f);
        EXPECT_LE(size, 35.0f);
    }
    EXPECT_EQ(Size(), 35.0f) << "the wheel away from the user widens the view";
    std::vector<float> down = wheel(-1.0f, 120);
    for (float size : down) {
        EXPECT_GE(size, 12.5f);
        EXPECT_LE(size, 35.0f);
    }
    EXPECT_EQ(Size(), 12.5f);
    EXPECT_LT(down[1], down[0]) << "each wheel frame narrows it";

    auto fingers = [&](float gap, TouchPhase phase) {
        const Vec2 centre{640.0f, 360.0f};
        const Vec2 half{gap / 2.0f, 0.0f};
        touch.Step({Touch{0, centre - half, {}, phase}, Touch{1, centre + half, {}, phase}});
        Frames(1);
    };
    Frames(60);
    fingers(600.0f, TouchPhase::Began);
    for (float gap = 600.0f; gap >= 20.0f; gap -= 20.0f) {
        fingers(gap, TouchPhase::Moved);
        EXPECT_GE(Size(), 12.5f);
        EXPECT_LE(Size(), 35.0f);
    }
    EXPECT_EQ(Size(), 35.0f) << "closing the fingers widens the view";
    for (float gap = 20.0f; gap <= 1200.0f; gap += 20.0f) {
        fingers(gap, TouchPhase::Moved);
        EXPECT_GE(Size(), 12.5f);
        EXPECT_LE(Size(), 35.0f);
    }
    EXPECT_EQ(Size(), 12.5f) << "opening them narrows it";
    fingers(1200.0f, TouchPhase::Ended);
}

}  // namespace
}  // namespace tako::test
