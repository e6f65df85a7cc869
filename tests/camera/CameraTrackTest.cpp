#include <gtest/gtest.h>

#include <memory>

#include "camera/CameraPanTrack.h"
#include "camera/CameraZoomTrack.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/TimelineAsset.h"
#include "platform/anim/TimelineDirector.h"
#include "tests/camera/CameraSceneFixture.h"

namespace tako::test {
namespace {

// A zoom track with an instant clip over [0, 0.5) and a timed one over [1, 2); a pan track with one timed
// clip over [0.25, 1).
constexpr const char* kTimeline = R"({
  "name": "CameraMoves",
  "tracks": [
    {"kind": "CameraZoomTrack", "name": "Zoom", "clips": [
      {"start": 0.0, "duration": 0.5, "asset": {"kind": "CameraZoomAsset",
        "template": {"IsInstant": true, "FinalOrthographicSize": 20, "ZoomDuration": 3}}},
      {"start": 1.0, "duration": 1.0, "asset": {"kind": "CameraZoomAsset",
        "template": {"FinalOrthographicSize": 30, "ZoomDuration": 1.5, "CameraLerpBehaviour": "Smooth"}}}]},
    {"kind": "CameraPanTrack", "name": "Pan", "clips": [
      {"start": 0.25, "duration": 0.75, "asset": {"kind": "CameraPanAsset",
        "template": {"PanDestination": [10, 20, 30], "PanDuration": 2, "CameraLerpBehaviour": "SlowFirst"}}}]}
  ]
})";

class CameraTrackTest : public CameraSceneFixture {
protected:
    void SetUp() override {
        CameraSceneFixture::SetUp();
        RegisterAnimTypes();
        _director = &SceneObject::Create("Cutscene").AddComponent<TimelineDirector>();
        _director->SetAsset(TimelineAsset::Parse(kTimeline, "CameraMoves.json"));
    }

    TimelineDirector& Director() const { return *_director; }
    template <class T>
    T& Clip(int track, int clip) const {
        return static_cast<T&>(*Director().Playback().Behaviour(track, clip));
    }

    TimelineDirector* _director = nullptr;
};

TEST_F(CameraTrackTest, EachClipFiresOnceWithItsOwnOrTheInstantTiming) {
    Frames(1);  // t = 0: the instant zoom fires after this frame's camera step
    EXPECT_TRUE(Clip<CameraZoomBehaviour>(0, 0).IsExecuted);
    EXPECT_EQ(Api().endOrthoSize, 20.0f);
    EXPECT_EQ(Api().zoomDuration, static_cast<float>(kFrame)) << "an instant clip takes the frame time";
    EXPECT_EQ(Api().zoomLerpType, CameraAPI::LerpType::Linear);
    Frames(1);
    EXPECT_EQ(MainCamera().OrthographicSize(), 20.0f) << "and completes within one frame";

    // Inside its clip the zoom fires no more: a zoom asked for meanwhile is not replaced.
    Api().CameraZoom(25.0f, 1.0f, CameraAPI::LerpType::Linear);
    Frames(1);  // t = 0.25: the pan fires with its own duration and easing
    EXPECT_EQ(Api().endOrthoSize, 25.0f);
    EXPECT_TRUE(Clip<CameraPanBehaviour>(1, 0).IsExecuted);
    EXPECT_EQ(Api().moveDuration, 2.0f);
    EXPECT_EQ(Api().moveLerpType, CameraAPI::LerpType::SlowFirst);
    const Vec3 toDestination = Vec3{10, 20, 30} - Api().endPos;
    EXPECT_NEAR(Distance(Eye().Forward() * Dot(toDestination, Eye().Forward()), toDestination), 0.0f, 1e-3f)
        << "the destination lies on the view axis of the end position";

    Frames(6);  // t = 1
    EXPECT_TRUE(Clip<CameraZoomBehaviour>(0, 1).IsExecuted);
    EXPECT_EQ(Api().endOrthoSize, 30.0f);
    EXPECT_EQ(Api().zoomDuration, 1.5f);
    EXPECT_EQ(Api().zoomLerpType, CameraAPI::LerpType::Smooth);

    // Going back into a clip that ran does not run it again while its behaviour lives; a new graph does.
    Api().CameraZoom(33.0f, 0.5f, CameraAPI::LerpType::Linear);
    Director().SetTime(0.0);
    Frames(1);
    EXPECT_EQ(Api().endOrthoSize, 33.0f);
    Director().Stop();
    Director().Play();
    Frames(1);
    EXPECT_EQ(Api().endOrthoSize, 20.0f);
}

TEST_F(CameraTrackTest, WithoutACameraAPIOnTheMainCameraNothingFires) {
    Destroy(Api());
    Frames(3);
    EXPECT_FALSE(Clip<CameraZoomBehaviour>(0, 0).IsExecuted);
    EXPECT_FALSE(Clip<CameraPanBehaviour>(1, 0).IsExecuted);
    EXPECT_EQ(MainCamera().OrthographicSize(), kRestSize);
    EXPECT_EQ(Eye().Position(), kRestPosition);
}

}  // namespace
}  // namespace tako::test
