#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../player/PlayerFixture.h"
#include "ObstacleLevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "puzzle/ObstacleManager.h"
#include "puzzle/SliderSwitch.h"
#include "puzzle/SliderSwitchObstacle.h"

namespace tako::test {
namespace {

// A view 40 units wide on the 1280x720 screen.
constexpr float kSize40Wide = 11.25f;
// Where the switches stand: left of the screen's centre, inside the slider's box.
constexpr float kSwitchAcross = -10.0f;

// Each world's manager holds one switch with one block; both switches stand at the same place on the screen, so
// that the view shows exactly one of them.
class SliderSwitchTest : public PlayerFixture {
protected:
    void Build(float startAngle) {
        level = &SceneObject::Create("GameLevelManager").AddComponent<ObstacleLevelManager>();
        BuildFrame({.orthographicSize = kSize40Wide, .startAngle = startAngle});
        level->SetMainCamera(_camera);
        level->SetSlider(_slider);
        level->SetPlayerInput(_input);
        level->SetMechanicManager(_mechanic);
        for (PlayerSelection world : {PlayerSelection::INSIDE_PLUM, PlayerSelection::OUTSIDE_PLUM}) {
            World& w = world == PlayerSelection::INSIDE_PLUM ? inside : outside;
            SceneObject& managerObject = SceneObject::Create("ObstacleManager");
            managerObject.SetActive(false);
            w.manager = &managerObject.AddComponent<ObstacleManager>();
            w.manager->SetLevelManager(level);

            SceneObject& block = SceneObject::Create("SliderSwitchObstacle", &managerObject);
            // Lowered, as the block's prefab is authored.
            block.AddComponent<BoxCollider>().SetEnabled(false);
            SceneObject::Create("Mesh", &block);
            w.block = &block.AddComponent<SliderSwitchObstacle>();
            w.block->SetLocation(world);

            SceneObject& switchObject = SceneObject::Create("SliderSwitch", &managerObject);
            switchObject.GetTransform().SetPosition(
                _slider->GetTransform().Position() + _inputObject->GetTransform().Right() * kSwitchAcross);
            w.sliderSwitch = &switchObject.AddComponent<SliderSwitch>();
            w.sliderSwitch->SetLocation(world);
            w.sliderSwitch->obstacles.emplace_back(w.block);
            managerObject.SetActive(true);
        }
        level->SetInsideObstacleManager(inside.manager);
        level->SetOutsideObstacleManager(outside.manager);
        Frames(1);
    }

    // The view angle in [0, 360).
    float ViewAngle() const {
        const float a = std::fmod(_slider->ViewAngle(), 360.0f);
        return a < 0.0f ? a + 360.0f : a;
    }
    // The screen position (along the camera's right, from the slider's centre) of the box's edge nearest the
    // camera: half a diagonal of the 40-unit box times the sine of its turn from the diagonal view.
    static float FrontEdgeAcross(float angle) {
        const float fromFaceOn = std::fmod(angle, 90.0f);
        return 20.0f * std::sqrt(2.0f) * std::sin((45.0f - fromFaceOn) * 3.14159265f / 180.0f);
    }
    // The world whose face stands before the switches' place at this view angle: left of the front edge the left
    // face, an inside one from 0 to 90 degrees (and 180 to 270), an outside one from 90 to 180 (and 270 to 360).
    static PlayerSelection WorldSeenAt(float angle) {
        const bool leftInside = std::fmod(angle, 180.0f) < 90.0f;
        const bool seesLeft = kSwitchAcross < FrontEdgeAcross(angle);
        return leftInside == seesLeft ? PlayerSelection::INSIDE_PLUM : PlayerSelection::OUTSIDE_PLUM;
    }
    // Whether the front edge is near enough to the switches' place that the faces' colliders may still follow the
    // last frame's pose.
    static bool NearAnEdge(float angle) { return std::fabs(FrontEdgeAcross(angle) - kSwitchAcross) < 1.0f; }
    void ExpectShows(PlayerSelection seen, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(inside.sliderSwitch->isTriggered, seen == PlayerSelection::INSIDE_PLUM);
        EXPECT_EQ(inside.block->IsRaised(), seen == PlayerSelection::INSIDE_PLUM);
        EXPECT_EQ(outside.sliderSwitch->isTriggered, seen == PlayerSelection::OUTSIDE_PLUM);
        EXPECT_EQ(outside.block->IsRaised(), seen == PlayerSelection::OUTSIDE_PLUM);
    }
    // Drags by `dx` pixels a frame (a drag to the right turns the view to smaller angles) until the view has
    // passed `angle`; at every step the switches must show what the view showed when the step came.
    void DragPast(float angle, float dx) {
        const bool down = ViewAngle() > angle;
        for (int i = 0; i < 400 && (down ? ViewAngle() > angle : ViewAngle() < angle); ++i) {
            const float before = ViewAngle();
            _input->onSwiping({dx, 0.0f});
            if (!NearAnEdge(before)) {
                ExpectShows(WorldSeenAt(before), "a swipe step at " + std::to_string(before) + " degrees");
            }
            Frames(1);
        }
    }

    struct World {
        ObstacleManager* manager = nullptr;
        SliderSwitch* sliderSwitch = nullptr;
        SliderSwitchObstacle* block = nullptr;
    };
    ObstacleLevelManager* level = nullptr;
    World inside;
    World outside;
};

TEST_F(SliderSwitchTest, EverySwipeStepRaisesTheSeenWorldsBlocksAndLowersTheOthers) {
    Build(45.0f);
    ExpectShows(PlayerSelection::INSIDE_PLUM, "at the start");
    _input->onSwipeEnter();
    // Past the front edge at the switches' place (about 65.7 degrees) and back, without letting go.
    DragPast(75.0f, -4.0f);
    _input->onSwiping({0.0f, 0.0f});
    ExpectShows(PlayerSelection::OUTSIDE_PLUM, "dragged to " + std::to_string(ViewAngle()));
    Frames(1);
    DragPast(55.0f, 4.0f);
    _input->onSwiping({0.0f, 0.0f});
    ExpectShows(PlayerSelection::INSIDE_PLUM, "dragged back to " + std::to_string(ViewAngle()));
}

TEST_F(SliderSwitchTest, TheSnapReleaseSetsTheSwitchesWhereTheViewComesToRest) {
    struct Case {
        float releaseAt;  // the last swipe step's view angle, on the inside side of the edge
        PlayerSelection seenAtRest;
    };
    // The snap directions near the edge lie at about 52.2 and 67.0 degrees.
    const Case cases[] = {{55.0f, PlayerSelection::INSIDE_PLUM},
                          {60.0f, PlayerSelection::OUTSIDE_PLUM},
                          {64.0f, PlayerSelection::OUTSIDE_PLUM}};
    for (const Case& c : cases) {
        SCOPED_TRACE("released at " + std::to_string(c.releaseAt));
        Engine::Instance().Reset();
        Build(45.0f);
        _input->onSwipeEnter();
        DragPast(c.releaseAt, -4.0f);
        ASSERT_EQ(WorldSeenAt(ViewAngle()), PlayerSelection::INSIDE_PLUM);
        _input->onSwipeRelease();
        for (int i = 0; i < 200 && !_slider->IsStill(); ++i) {
            Frames(1);
        }
        ASSERT_TRUE(_slider->IsStill());
        ASSERT_EQ(WorldSeenAt(ViewAngle()), c.seenAtRest) << ViewAngle();
        ExpectShows(c.seenAtRest, "at rest at " + std::to_string(ViewAngle()));
    }
}

}  // namespace
}  // namespace tako::test
