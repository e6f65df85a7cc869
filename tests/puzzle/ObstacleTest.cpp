/*
 * Tests obstacles that exist as a pair of copies, one in the inside world and one in the outside
 * world, with the block present in one of them at a time. A move request goes through both
 * managers: the present copy plays its clip and reports the end, while its counterpart changes
 * over at once. The managers count the running moves, and the slider accepts swipes again when
 * both are finished. Clips are ended by hand, so each stage can be checked without running frames.
 */
#include <gtest/gtest.h>

#include "ObstacleLevelManager.h"
#include "level/GameLevelManager.h"
#include "level/NodeObstacleEventObject.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "player/MechanicManager.h"
#include "player/Slider.h"
#include "player/SliderPlane.h"
#include "puzzle/Obstacle.h"
#include "puzzle/ObstacleManager.h"
#include "puzzle/ObstacleMesh.h"

namespace tako::test {

namespace {

// Holds a level manager, a slider and one obstacle manager per world. The pointers refer to scene
// objects and are valid only until the engine is reset.
class ObstacleTest : public ::testing::Test {
protected:
    ObstacleTest() {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        // The camera looks along +z; one face of each world stands in front of it, the outside one at x < 0.
        Camera& camera = SceneObject::Create("Main").AddComponent<Camera>();
        level = &SceneObject::Create("GameLevelManager").AddComponent<ObstacleLevelManager>();
        level->SetMainCamera(&camera);
        slider = &SceneObject::Create("Slider").AddComponent<Slider>();
        level->SetSlider(slider);
        for (PlayerSelection world : {PlayerSelection::OUTSIDE_PLUM, PlayerSelection::INSIDE_PLUM}) {
            SceneObject& face = SceneObject::Create("Face");
            face.SetLayer(LayerMask::NameToLayer("SliderPlane"));
            // Each face is 1000 wide and centred at -500 or 500, so the outside world covers x
            // from -1000 to 0 and the inside one from 0 to 1000.
            face.GetTransform().SetPosition({world == PlayerSelection::OUTSIDE_PLUM ? -500.0f : 500.0f, 0.0f, -100.0f});
            face.AddComponent<BoxCollider>().SetSize({1000.0f, 1000.0f, 1.0f});
            face.AddComponent<SliderPlane>().SetLocation(world);
        }
        for (PlayerSelection world : {PlayerSelection::INSIDE_PLUM, PlayerSelection::OUTSIDE_PLUM}) {
            ObstacleManager& m = SceneObject::Create("ObstacleManager").AddComponent<ObstacleManager>();
            // The link goes both ways: each manager knows the level here, and the level receives
            // both managers after the loop.
            m.SetLevelManager(level);
            (world == PlayerSelection::INSIDE_PLUM ? inside : outside) = &m;
        }
        level->SetInsideObstacleManager(inside);
        level->SetOutsideObstacleManager(outside);
    }
    ~ObstacleTest() override {
        Engine::Instance().Reset();
        Log::SetConsoleEnabled(true);
    }

    // One copy under its world's manager, with a mesh and a target marker; `x` picks the side of the view.
    Obstacle& Copy(PlayerSelection location, PlayerSelection position, float x, int units = 1) {
        ObstacleManager& manager = location == PlayerSelection::INSIDE_PLUM ? *inside : *outside;
        SceneObject& o = SceneObject::Create("Obstacle", &manager.Owner());
        // Inactive until the mesh, the marker and all settings are in place, so the obstacle is
        // activated with its final values.
        o.SetActive(false);
        o.GetTransform().SetPosition({x, 0.0f, 0.0f});
        o.AddComponent<BoxCollider>();
        SceneObject::Create("Mesh", &o).AddComponent<ObstacleMesh>();
        SceneObject::Create("Target", &o);
        Obstacle& obstacle = o.AddComponent<Obstacle>();
        obstacle.SetLocation(location);
        obstacle.SetPosition(position);
        obstacle.SetMoveUnits(units);
        o.SetActive(true);
        return obstacle;
    }
    // A pair present in `present`'s world; the inside copy stands at x > 0, the outside one at x < 0.
    std::pair<Obstacle*, Obstacle*> Pair(PlayerSelection present, int units = 1) {
        Obstacle& in = Copy(PlayerSelection::INSIDE_PLUM, present, 50.0f, units);
        Obstacle& out = Copy(PlayerSelection::OUTSIDE_PLUM, present, -50.0f, units);
        // Both copies must name each other, because either one can be the half that starts the
        // move.
        in.SetOther(&out);
        out.SetOther(&in);
        return {&in, &out};
    }
    // The tests that move obstacles call this after creating their copies, so that the managers
    // know them.
    void Regather() {
        inside->Gather();
        outside->Gather();
    }
    // Stands in for the end of the move animation by calling the mesh's completion callback
    // directly.
    static void EndClip(Obstacle& o) { o.Mesh()->GetComponent<ObstacleMesh>()->OnCompleteMove(); }

    ObstacleLevelManager* level = nullptr;
    Slider* slider = nullptr;
    ObstacleManager* inside = nullptr;
    ObstacleManager* outside = nullptr;
};

// The absent inside copy puts its marker 2 units down, where the block will arrive. The outside
// copy's marker is 2 units up, ready for the way back, since a block moves down going inside and
// up going outside.
TEST_F(ObstacleTest, TheCopiesShowMeshOrMarkerAndTheMarkerWaitsWhereTheBlockWillComeWithItsUnits) {
    const auto [in, out] = Pair(PlayerSelection::OUTSIDE_PLUM, 2);
    EXPECT_TRUE(out->Mesh()->ActiveSelf());
    EXPECT_FALSE(out->Target()->ActiveSelf());
    EXPECT_TRUE(out->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_FALSE(in->Mesh()->ActiveSelf());
    EXPECT_TRUE(in->Target()->ActiveSelf());
    EXPECT_FALSE(in->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_FLOAT_EQ(in->Target()->GetTransform().LocalPosition().y, -2.0f);
    EXPECT_FLOAT_EQ(out->Target()->GetTransform().LocalPosition().y, 2.0f);
}

// Covers both directions with 2 units each: the copies end at y = -20 when the block leaves the
// outside world and at y = 20 when it leaves the inside one.
TEST_F(ObstacleTest, OnlyThePrimaryHalfAnimatesAndReportsTheCounterpartResetsAtOnce) {
    struct Case {
        PlayerSelection present;
        float step;  // along y, per copy, once the move is done
    };
    for (const Case& c : {Case{PlayerSelection::OUTSIDE_PLUM, -20.0f}, Case{PlayerSelection::INSIDE_PLUM, 20.0f}}) {
        const auto [in, out] = Pair(c.present, 2);
        Regather();
        // The primary is the copy in the world where the block is present when the move begins.
        Obstacle* primary = c.present == PlayerSelection::INSIDE_PLUM ? in : out;
        Obstacle* counterpart = primary->Other();
        ObstacleManager* manager = c.present == PlayerSelection::INSIDE_PLUM ? inside : outside;
        // Sets by hand what a move request would have set, so that the end of a single clip takes
        // the count from 1 to 0 and ends the move.
        manager->SetObstacleMovedCount(1);
        manager->SetIsMoving(true);
        primary->Move(false);
        // The flag marks the counterpart, which skips the clip and takes its final place within
        // this call.
        counterpart->Move(true);
        // The counterpart has arrived, the primary still plays its clip.
        EXPECT_TRUE(counterpart->IsPresent());
        EXPECT_FLOAT_EQ(counterpart->GetTransform().Position().y, c.step);
        EXPECT_FLOAT_EQ(primary->GetTransform().Position().y, 0.0f);
        EXPECT_TRUE(manager->IsMoving());
        // Only now does the primary give up the block, swap its mesh for the marker and report to
        // its manager.
        EndClip(*primary);
        EXPECT_FALSE(primary->IsPresent());
        EXPECT_FALSE(primary->Mesh()->ActiveSelf());
        EXPECT_TRUE(primary->Target()->ActiveSelf());
        EXPECT_FLOAT_EQ(primary->GetTransform().Position().y, c.step);
        EXPECT_FALSE(manager->IsMoving());
        EXPECT_EQ(manager->ObstacleMovedCount(), 0);
    }
}

// The first pair keeps the default type, which answers to TYPE1, and the second is set to TYPE2,
// so a TYPE1 request must leave the second one alone.
TEST_F(ObstacleTest, OneRequestMovesEachPairOnceAndOnlyForItsType) {
    const auto [in, out] = Pair(PlayerSelection::OUTSIDE_PLUM);
    const auto [in2, out2] = Pair(PlayerSelection::INSIDE_PLUM);
    // Both copies get the type, because each of them is asked about its own.
    out2->SetType(NodeObstacleTypes::TYPE2);
    in2->SetType(NodeObstacleTypes::TYPE2);
    Regather();
    const Camera& camera = *level->MainCamera();
    // Both copies of the first pair are seen, yet only the present one may start the move.
    EXPECT_TRUE(out->CheckMoveValidity(camera, NodeObstacleTypes::TYPE1));
    EXPECT_FALSE(in->CheckMoveValidity(camera, NodeObstacleTypes::TYPE1));
    EXPECT_FALSE(in2->CheckMoveValidity(camera, NodeObstacleTypes::TYPE1));
    EXPECT_TRUE(in2->CheckMoveValidity(camera, NodeObstacleTypes::TYPE2));

    ASSERT_TRUE(NodeObstacleEventObject::MoveNodeObstacles(*level, NodeObstacleTypes::TYPE1));
    EXPECT_EQ(inside->ObstacleMovedCount(), 0);
    // The move is counted once, in the world of the copy that plays the clip; the counterpart adds
    // nothing to the inside count.
    EXPECT_EQ(outside->ObstacleMovedCount(), 1);
    EXPECT_TRUE(in->IsPresent());
    EXPECT_FALSE(slider->CanSwipe());
    // A second request while the first moves is refused as a whole.
    EXPECT_FALSE(NodeObstacleEventObject::MoveNodeObstacles(*level, NodeObstacleTypes::ALL));
    EndClip(*out);
    EXPECT_TRUE(slider->CanSwipe());
    // One unit is 10 along y, and both copies have moved down together although only one clip was
    // played.
    EXPECT_FLOAT_EQ(in->GetTransform().Position().y, -10.0f);
    EXPECT_FLOAT_EQ(out->GetTransform().Position().y, -10.0f);
}

// One block leaves the outside world and two leave the inside one, so the counts start at 1 and 2.
// Swiping stays locked until both have reached 0.
TEST_F(ObstacleTest, ControlComesBackOnlyWhenTheMovesOfBothWorldsHaveEnded) {
    const auto [in, out] = Pair(PlayerSelection::OUTSIDE_PLUM);
    const auto [in2, out2] = Pair(PlayerSelection::INSIDE_PLUM);
    const auto [in3, out3] = Pair(PlayerSelection::INSIDE_PLUM);
    Regather();
    ASSERT_TRUE(NodeObstacleEventObject::MoveNodeObstacles(*level, NodeObstacleTypes::ALL));
    EXPECT_EQ(inside->ObstacleMovedCount(), 2);
    EXPECT_EQ(outside->ObstacleMovedCount(), 1);
    EndClip(*in2);
    // One of the two inside moves has ended, so the count is still 1 and the manager goes on
    // moving.
    EXPECT_TRUE(inside->IsMoving());
    EndClip(*out);
    EXPECT_FALSE(outside->IsMoving());
    EXPECT_FALSE(slider->CanSwipe()) << "the inside world still moves";
    EndClip(*in3);
    EXPECT_FALSE(inside->IsMoving());
    EXPECT_TRUE(slider->CanSwipe());
}

// Asks with type ALL, so the refusals can only come from the missing counterpart and from the copy
// being out of view.
TEST_F(ObstacleTest, ACopyWithoutCounterpartOrUnseenNeverMoves) {
    Obstacle& lone = Copy(PlayerSelection::OUTSIDE_PLUM, PlayerSelection::OUTSIDE_PLUM, -50.0f);
    const auto [in, out] = Pair(PlayerSelection::INSIDE_PLUM);
    // The inside copy stands where only the outside world is seen.
    in->GetTransform().SetPosition({-50.0f, 0.0f, 0.0f});
    Regather();
    const Camera& camera = *level->MainCamera();
    // This copy is present and in view of its own world, which leaves the missing counterpart as
    // the reason.
    EXPECT_FALSE(lone.CheckMoveValidity(camera, NodeObstacleTypes::ALL));
    EXPECT_FALSE(in->CheckMoveValidity(camera, NodeObstacleTypes::ALL));
    EXPECT_FALSE(NodeObstacleEventObject::MoveNodeObstacles(*level, NodeObstacleTypes::ALL));
    // A request that finds nothing to move must not lock the slider, since no clip would ever end
    // to release it.
    EXPECT_TRUE(slider->CanSwipe());
}

}  // namespace
}  // namespace tako::test
