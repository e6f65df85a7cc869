/*
 * Checks how pieces that bend around a corner choose a tilt angle, signal their animator, and pass
 * a tilt from their mesh child to themselves. The fixture builds a small scene on the shared
 * engine: a piece object, a mesh child and an animator with a controller parsed from inline JSON.
 * Tests then call the piece directly and step the engine by hand, so timing depends on the number
 * and length of frames, not on real time. The angle rules are plain functions tested from a table,
 * and later tests expect the same angles from whole pieces.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/math/Quat.h"
#include "puzzle/CornerBendingAnchovy.h"
#include "puzzle/CornerBendingLizerd.h"
#include "puzzle/CornerBendingTeleporter.h"
#include "puzzle/CornerBendingWall.h"
#include "puzzle/IConductorFriendEffectee.h"
#include "puzzle/PuzzleTypes.h"

namespace tako::test {

// A block standing in a corner of a given kind, as a slider-switch block reports it.
class CornerBlock : public Component, public IConductorFriendEffectee {
    TAKO_COMPONENT(CornerBlock, Component)

public:
    // Fixed at CORNER, so the block counts as standing in a corner whatever the test does; only
    // the kind of corner can be changed.
    NodeSurface SurfaceType() const override { return NodeSurface::CORNER; }
    Transform* OriginalParentTransform() const override { return nullptr; }
    void SetOriginalParentTransform(Transform*) override {}
    void OnLift(ConductorFriend&, NodeSurface) override {}
    void OnDrop(ConductorFriend&, NodeSurface) override {}
    NodeCornerType ReadTurnCorner() override { return corner; }
    NodeCornerType corner = NodeCornerType::BENDOUT;
};

namespace {

using Piece = CornerBendingPiece;
using Move = CornerBendingPiece::Move;
using Rule = CornerBendingPiece::TiltRule;

const Vec3 kUp{0.0f, 1.0f, 0.0f};
const Vec3 kDown{0.0f, -1.0f, 0.0f};
// The three directions below the ground's up are used as a conductor's up: on a wall it points out
// of that wall, here along negative z, while kUp stands for a conductor on the ground.
const Vec3 kViewer{0.0f, 0.0f, -1.0f};
const Vec3 kLeft{-1.0f, 0.0f, 0.0f};
const Vec3 kX{1.0f, 0.0f, 0.0f};
const Vec3 kZ{0.0f, 0.0f, 1.0f};

// A quaternion and its negation are the same rotation, hence the absolute value. The bound allows
// about half a degree between the two rotations, well below the roughly 4.5 degrees of one tilt
// step, so neighbouring steps are still told apart.
bool Near(Quat a, Quat b) { return std::abs(Dot(a, b)) > 1.0f - 1e-5f; }

// The engine is one shared instance, so it is reset both before and after each test; objects a
// test leaves behind, such as the conductors, must not reach the next one.
class CornerBendingTest : public ::testing::Test {
protected:
    CornerBendingTest() {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        RegisterPuzzleTypes();
    }
    ~CornerBendingTest() override {
        Engine::Instance().Reset();
        Log::SetConsoleEnabled(true);
    }

    // Runs n frames of dt seconds each. The tilt tests pass 0.01, so that ten frames make up a
    // tilt of 0.1 seconds.
    static void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) Engine::Instance().Frame(dt);
    }

    // A piece object with its mesh child and an animator whose states follow the three triggers of `prefix`
    // ("BendIn", "BendOut", "Unbend"); `intState` gives the animator an int "State" instead.
    template <class T>
    T& MakePiece(const std::string& meshName, const std::string& prefix, bool intState = false) {
        SceneObject& object = SceneObject::Create("Piece");
        // Kept inactive while it is put together, and switched on only once the mesh, the
        // animator, its controller and the piece are all in place. A piece that looks for its mesh
        // or animator on becoming active would otherwise find a half-built object.
        object.SetActive(false);
        SceneObject& mesh = SceneObject::Create(meshName, &object);
        Animator& animator = mesh.AddComponent<Animator>();
        if (intState) {
            animator.SetController(AnimatorController::Parse(
                R"({"parameters": [{"name": "State", "kind": "int"}], "states": [{"name": "Idle"}]})", "test"));
        } else {
            // Only the trigger names carry the prefix: "Lizerd" gives the trigger "LizerdBendIn"
            // but the state "BendIn", so tests compare the same state names for every kind. All
            // transitions start from Idle and none lead back, so one animator can show a single
            // signal; a second check needs a new piece.
            const std::string json = R"({"parameters": [{"name": ")" + prefix + R"(BendIn", "kind": "trigger"},
                {"name": ")" + prefix +
                                     R"(BendOut", "kind": "trigger"}, {"name": ")" + prefix +
                                     R"(Unbend", "kind": "trigger"}],
                "states": [{"name": "Idle"}, {"name": "BendIn"}, {"name": "BendOut"}, {"name": "Unbend"}],
                "transitions": [{"from": "Idle", "to": "BendIn", "conditions": [{"parameter": ")" +
                                     prefix + R"(BendIn"}]},
                                {"from": "Idle", "to": "BendOut", "conditions": [{"parameter": ")" +
                                     prefix + R"(BendOut"}]},
                                {"from": "Idle", "to": "Unbend", "conditions": [{"parameter": ")" +
                                     prefix + R"(Unbend"}]}]})";
            animator.SetController(AnimatorController::Parse(json, "test"));
        }
        _animator = &animator;
        T& piece = object.AddComponent<T>();
        object.SetActive(true);
        return piece;
    }

    // The animator of the piece made last, owned by its mesh object. Each MakePiece call
    // overwrites it, and it must not be used once that piece is destroyed.
    Animator* _animator = nullptr;
};

TEST_F(CornerBendingTest, TheTiltFollowsTheConductorAndThePiece) {
    struct Case {
        const char* name;
        Rule rule;
        Move move;
        Vec3 conductorUp;
        Vec3 right;
        Vec3 forward;
        std::optional<float> angle;
    };
    // Under ByConductor, the viewer and left walls give opposite signs, and leaving the corner
    // flips both. Under ByConductorAndPiece, the piece's right decides on the way in and its
    // forward on the way out: facing the viewer, forward up gives -45, forward down 45, and a
    // level forward no tilt. The last two rows bracket the tolerance on the conductor's direction:
    // 1e-6 off still counts, 1e-3 does not.
    const Case cases[] = {
        {"by conductor, into, facing the viewer", Rule::ByConductor, Move::IntoCorner, kViewer, kX, kZ, 45.0f},
        {"by conductor, into, facing left", Rule::ByConductor, Move::IntoCorner, kLeft, kX, kZ, -45.0f},
        {"by conductor, out, facing the viewer", Rule::ByConductor, Move::OutOfCorner, kViewer, kX, kZ, -45.0f},
        {"by conductor, out, facing left", Rule::ByConductor, Move::OutOfCorner, kLeft, kX, kZ, 45.0f},
        {"by conductor, on the ground", Rule::ByConductor, Move::IntoCorner, kUp, kX, kZ, std::nullopt},
        {"no corner passed", Rule::ByConductor, Move::None, kViewer, kX, kZ, std::nullopt},
        {"by piece, into, right up, facing the viewer", Rule::ByConductorAndPiece, Move::IntoCorner, kViewer, kUp, kZ,
         45.0f},
        {"by piece, into, right along x, facing the viewer", Rule::ByConductorAndPiece, Move::IntoCorner, kViewer, kX,
         kZ, -45.0f},
        {"by piece, into, right up, facing left", Rule::ByConductorAndPiece, Move::IntoCorner, kLeft, kUp, kZ, -45.0f},
        {"by piece, into, right along x, facing left", Rule::ByConductorAndPiece, Move::IntoCorner, kLeft, kX, kZ,
         45.0f},
        {"by piece, out, forward up, facing the viewer", Rule::ByConductorAndPiece, Move::OutOfCorner, kViewer, kX, kUp,
         -45.0f},
        {"by piece, out, forward down, facing the viewer", Rule::ByConductorAndPiece, Move::OutOfCorner, kViewer, kX,
         kDown, 45.0f},
        {"by piece, out, forward up, facing left", Rule::ByConductorAndPiece, Move::OutOfCorner, kLeft, kX, kUp, 45.0f},
        {"by piece, out, forward down, facing left", Rule::ByConductorAndPiece, Move::OutOfCorner, kLeft, kX, kDown,
         -45.0f},
        {"by piece, out, forward level", Rule::ByConductorAndPiece, Move::OutOfCorner, kViewer, kX, kZ, std::nullopt},
        {"by piece, on the ground", Rule::ByConductorAndPiece, Move::IntoCorner, kUp, kUp, kZ, std::nullopt},
        {"nearly facing the viewer counts", Rule::ByConductor, Move::IntoCorner, Vec3{0.0f, 1e-6f, -1.0f}, kX, kZ,
         45.0f},
        {"a little off does not", Rule::ByConductor, Move::IntoCorner, Vec3{0.0f, 1e-3f, -1.0f}, kX, kZ, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares optionals exactly, so a missing angle differs from an angle of zero.
        EXPECT_EQ(Piece::TiltAngle(c.rule, c.move, c.conductorUp, c.right, c.forward), c.angle);
    }
    // The move depends only on which end is the corner: arriving there is IntoCorner, leaving it
    // is OutOfCorner, and wall to wall is None.
    EXPECT_EQ(Piece::MoveOf(NodeSurface::GROUND, NodeSurface::CORNER), Move::IntoCorner);
    EXPECT_EQ(Piece::MoveOf(NodeSurface::CORNER, NodeSurface::WALLX), Move::OutOfCorner);
    EXPECT_EQ(Piece::MoveOf(NodeSurface::WALLX, NodeSurface::WALLZ), Move::None);
}

TEST_F(CornerBendingTest, EachPieceSignalsItsAnimation) {
    struct Case {
        const char* kind;
        NodeSurface from;
        NodeSurface to;
        NodeCornerType corner;
        const char* state;  // reached after a frame; "Idle" when nothing was signalled
    };
    // The corner kind matters only on the way in, where NONE signals nothing. On the way out the
    // piece unbends whatever the kind, as the wall with BENDIN and the lizerd with NONE show.
    const Case cases[] = {
        {"Wall", NodeSurface::WALLZ, NodeSurface::CORNER, NodeCornerType::BENDIN, "BendIn"},
        {"Wall", NodeSurface::WALLZ, NodeSurface::CORNER, NodeCornerType::BENDOUT, "BendOut"},
        {"Wall", NodeSurface::WALLZ, NodeSurface::CORNER, NodeCornerType::NONE, "Idle"},
        {"Wall", NodeSurface::CORNER, NodeSurface::WALLX, NodeCornerType::BENDIN, "Unbend"},
        {"Wall", NodeSurface::WALLX, NodeSurface::WALLZ, NodeCornerType::BENDIN, "Idle"},
        {"Lizerd", NodeSurface::WALLX, NodeSurface::CORNER, NodeCornerType::BENDIN, "BendIn"},
        {"Lizerd", NodeSurface::CORNER, NodeSurface::GROUND, NodeCornerType::NONE, "Unbend"},
        {"Teleporter", NodeSurface::WALLX, NodeSurface::CORNER, NodeCornerType::BENDOUT, "BendOut"},
        {"Teleporter", NodeSurface::CORNER, NodeSurface::WALLZ, NodeCornerType::BENDOUT, "Unbend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " to " + c.state);
        CornerBendingPiece* piece = nullptr;
        if (std::string(c.kind) == "Wall") piece = &MakePiece<CornerBendingWall>("Mesh", "WallObstacle");
        if (std::string(c.kind) == "Lizerd") piece = &MakePiece<CornerBendingLizerd>("RootMesh", "Lizerd");
        if (std::string(c.kind) == "Teleporter") {
            auto& teleporter = MakePiece<CornerBendingTeleporter>("RootMesh", "Teleporter");
            EXPECT_EQ(teleporter.Anim(), nullptr) << "the teleporter's animator is set in the scene";
            teleporter.SetAnim(_animator);
            piece = &teleporter;
        }
        ASSERT_NE(piece->Anim(), nullptr);
        ASSERT_NE(piece->Mesh(), nullptr);
        piece->PlayBendingAnimation(c.from, c.to, c.corner);
        // The signal only sets a trigger; the animator needs a frame to take the transition before
        // its state can be checked.
        Frames(1);
        EXPECT_TRUE(_animator->IsInState(c.state));
        // Each case gets a fresh piece, because an animator that has left Idle could not answer
        // another trigger.
        Destroy(piece->Owner());
    }
}

TEST_F(CornerBendingTest, TheAnchovyKeepsItsBendInAnIntegerAndStartsFromItsCorner) {
    CornerBendingAnchovy& anchovy = MakePiece<CornerBendingAnchovy>("Mesh", "", true);
    // Added after the piece is already active but before the first frame, so the anchovy has to
    // read its corner during that frame and not on activation.
    anchovy.Owner().AddComponent<CornerBlock>().corner = NodeCornerType::BENDOUT;
    Frames(1);
    EXPECT_EQ(_animator->GetInt("State"), 2) << "starts bent out, as its corner";
    struct Step {
        NodeSurface from;
        NodeSurface to;
        NodeCornerType corner;
        int state;
    };
    // The steps share one anchovy and run in order, starting from the 2 checked above. The integer
    // is 0 for unbent, 1 for BENDIN and 2 for BENDOUT, and it is read straight after the call,
    // with no frame in between.
    const Step steps[] = {
        {NodeSurface::CORNER, NodeSurface::WALLZ, NodeCornerType::BENDOUT, 0},
        {NodeSurface::WALLZ, NodeSurface::CORNER, NodeCornerType::BENDIN, 1},
        {NodeSurface::CORNER, NodeSurface::WALLX, NodeCornerType::NONE, 0},
        {NodeSurface::WALLX, NodeSurface::CORNER, NodeCornerType::NONE, 0},
    };
    for (const Step& s : steps) {
        anchovy.PlayBendingAnimation(s.from, s.to, s.corner);
        EXPECT_EQ(_animator->GetInt("State"), s.state);
    }
}

TEST_F(CornerBendingTest, ATiltTurnsTheMeshInTenStepsThenHandsItToThePiece) {
    struct Case {
        const char* kind;
        Quat tilt;
        double handOverAfter;  // seconds from the call
    };
    // The conductor faces the viewer and a new piece has its right along x. For that pose the
    // table of angles gives -45 by conductor and piece, as for the wall here, and 45 by conductor
    // alone, as for the lizerd. The teleporter turns about x instead of z. The wall hands over
    // when the turn ends; the other two wait another 0.1 seconds.
    const Case cases[] = {
        {"Wall", Quat::Euler(0.0f, 0.0f, -45.0f), 0.1},
        {"Lizerd", Quat::Euler(0.0f, 0.0f, 45.0f), 0.2},
        {"Teleporter", Quat::Euler(45.0f, 0.0f, 0.0f), 0.2},
    };
    SceneObject& conductor = SceneObject::Create("Conductor");
    conductor.GetTransform().SetUp(kViewer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CornerBendingPiece* piece = nullptr;
        if (std::string(c.kind) == "Wall") piece = &MakePiece<CornerBendingWall>("Mesh", "WallObstacle");
        if (std::string(c.kind) == "Lizerd") piece = &MakePiece<CornerBendingLizerd>("RootMesh", "Lizerd");
        if (std::string(c.kind) == "Teleporter") piece = &MakePiece<CornerBendingTeleporter>("RootMesh", "Teleporter");
        Transform& mesh = *piece->Mesh();

        piece->RotateMeshOverDuration(conductor.GetTransform(), NodeSurface::WALLZ, NodeSurface::CORNER, 0.1f);
        EXPECT_TRUE(Near(mesh.LocalRotation(), Quat::Lerp(Quat::Identity(), c.tilt, 0.1f))) << "the first step at once";
        // Five steps on top of the immediate one make six of ten, hence the 0.6 below.
        Frames(5, 0.01);
        EXPECT_TRUE(Near(mesh.LocalRotation(), Quat::Lerp(Quat::Identity(), c.tilt, 0.6f)));
        // While the turn runs only the mesh moves; the piece itself keeps its rotation.
        EXPECT_TRUE(Near(piece->GetTransform().Rotation(), Quat::Identity()));
        // The five frames already run come on top, so the wall has had 16 frames and the others
        // 26, comfortably past 0.1 and 0.2 seconds.
        Frames(static_cast<int>(c.handOverAfter / 0.01) + 1, 0.01);
        EXPECT_FALSE(piece->IsTilting());
        EXPECT_TRUE(Near(piece->GetTransform().Rotation(), c.tilt)) << "the piece carries the tilt";
        // The mesh returns to identity as the piece takes the tilt, so the rotation seen on screen
        // is unchanged by the hand-over.
        EXPECT_TRUE(Near(mesh.LocalRotation(), Quat::Identity()));
        Destroy(piece->Owner());
    }
}

TEST_F(CornerBendingTest, NoTiltOffTheWallsAndASecondTiltReplacesTheRunningOne) {
    SceneObject& ground = SceneObject::Create("GroundConductor");
    CornerBendingLizerd& lizerd = MakePiece<CornerBendingLizerd>("RootMesh", "Lizerd");
    lizerd.RotateMeshOverDuration(ground.GetTransform(), NodeSurface::GROUND, NodeSurface::CORNER, 0.1f);
    EXPECT_FALSE(lizerd.IsTilting()) << "a conductor on the ground tilts nothing";

    SceneObject& wall = SceneObject::Create("WallConductor");
    wall.GetTransform().SetUp(kViewer);
    lizerd.RotateMeshOverDuration(wall.GetTransform(), NodeSurface::WALLZ, NodeSurface::CORNER, 0.1f);
    // 0.12 seconds lies after the 0.1 second turn and before the hand-over at 0.2, so the tilt is
    // complete on the mesh but not yet on the piece.
    Frames(12, 0.01);  // in the pause before the hand-over
    ASSERT_TRUE(lizerd.IsTilting());
    lizerd.RotateMeshOverDuration(wall.GetTransform(), NodeSurface::WALLZ, NodeSurface::CORNER, 0.1f);
    EXPECT_TRUE(Near(lizerd.GetTransform().Rotation(), Quat::Euler(0.0f, 0.0f, 45.0f)))
        << "the first tilt is handed over at once";
    Frames(25, 0.01);
    EXPECT_FALSE(lizerd.IsTilting());
    // Both turns are about z, so they add up: 45 would mean the first was lost, 135 that one was
    // applied twice.
    EXPECT_TRUE(Near(lizerd.GetTransform().Rotation(), Quat::Euler(0.0f, 0.0f, 90.0f))) << "both tilts, once each";
    EXPECT_TRUE(Near(lizerd.Mesh()->LocalRotation(), Quat::Identity()));
}

}  // namespace
}  // namespace tako::test
