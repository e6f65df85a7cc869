/*
 * Tests when wall pieces and their corner parts show or hide. The world tests build two touching
 * cells, run one frame so that the pieces cast their normal rays, and read the outcome from the
 * plane's own active flag and the piece's tag. The tests on hand-made pieces run no frame and call
 * EnableWall and DisableWall directly, which lets them choose the order in which overlapping parts
 * are created, and so their identities.
 */
#include <gtest/gtest.h>

#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "tests/world/WorldFixture.h"

namespace tako::test {
namespace {

using WallPieces = WorldFixture;

// Looks for an exact name among the cube's direct children, which include its nodes as well as its
// pieces. Cubes count in build order, so for "##" cube 0 is x = 0 and cube 1 is x = 1. An unknown
// name throws and so ends the test, as there is nothing to return a reference to.
SceneObject& PieceOf(const BuiltWorld& world, int cube, const std::string& name) {
    for (SceneObject* child : world.CubeAt(cube).Owner().Children()) {
        if (child->Name() == name) {
            return *child;
        }
    }
    throw std::runtime_error("no piece " + name);
}

// The flag read is the plane's, not the piece's. The piece must carry a WallLink that has a plane.
bool Shown(SceneObject& piece) { return piece.GetComponent<WallLink>()->Plane()->ActiveSelf(); }

// Two touching cells: the pieces on the shared face meet each other's colliders and switch off; the rest stay.
TEST_F(WallPieces, PiecesWhereCubesTouchDisappear) {
    BuiltWorld& world = BuildOutside(Grid({{"##"}}));
    Frames(1);
    // Cube centres are 10 apart, so cube 0's NorthWall and cube 1's SideWallX both lie in the
    // plane x = 5, facing opposite ways.
    SceneObject& sharedNorth = PieceOf(world, 0, "NorthWall");
    SceneObject& sharedSide = PieceOf(world, 1, "SideWallX");
    EXPECT_FALSE(Shown(sharedNorth));
    EXPECT_EQ(sharedNorth.Tag(), "Untagged");
    EXPECT_FALSE(Shown(sharedSide));
    EXPECT_EQ(sharedSide.Tag(), "Untagged");

    struct Case {
        int cube;
        const char* piece;
        const char* tag;
    };
    for (const Case& c : {Case{0, "SideWallX", "SideWall"}, Case{0, "SideWallZ", "SideWall"},
                          Case{0, "SouthWall", "Wall"}, Case{1, "NorthWall", "Wall"}, Case{1, "SideWallZ", "SideWall"}}) {
        SceneObject& piece = PieceOf(world, c.cube, c.piece);
        EXPECT_TRUE(Shown(piece)) << c.cube << " " << c.piece;
        EXPECT_EQ(piece.Tag(), c.tag) << c.cube << " " << c.piece;
    }
}

// A reset piece comes back; re-casting its ray switches it off again while the neighbour is still there.
TEST_F(WallPieces, ResetThenRecastFollowsTheNeighbour) {
    BuiltWorld& world = BuildOutside(Grid({{"##"}}));
    Frames(1);
    WallLink& shared = *PieceOf(world, 1, "SideWallX").GetComponent<WallLink>();
    shared.ResetWall();
    EXPECT_TRUE(shared.Plane()->ActiveSelf());
    EXPECT_EQ(shared.Owner().Tag(), "SideWall");
    shared.NormalRay().Cast();
    EXPECT_FALSE(shared.Plane()->ActiveSelf());

    // Cell (0,0,5) is 50 units away along z, while the ray ends 1 unit past the face. The cast
    // alone brings back both plane and tag, without ResetWall.
    world.CubeAt(0).TeleportToPoint(OutsideCell(0, 0, 5));  // the neighbour moves away
    shared.NormalRay().Cast();
    EXPECT_TRUE(shared.Plane()->ActiveSelf());
    EXPECT_EQ(shared.Owner().Tag(), "SideWall");
}

// Two enabled pieces whose plane parts coincide: the part with the smaller identity ends inactive.
TEST_F(WallPieces, OfTwoCoincidingPlanePartsTheSmallerIdentityIsSwitchedOff) {
    const int wallLayer = LayerMask::NameToLayer("Wall");
    auto piece = [wallLayer](const char* name, Vec3 position) -> WallLink& {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        SceneObject::Create("NormalStart", &object);
        SceneObject::Create("NormalEnd", &object);
        SceneObject& plane = SceneObject::Create("P_Plane001", &object);
        for (int i = 0; i < 2; ++i) {
            SceneObject& part = SceneObject::Create("Part" + std::to_string(i), &plane);
            part.SetLayer(wallLayer);
            // Boxes 5 long and 5 apart merely share an edge within a piece: Part0 spans z -2.5 to
            // 2.5, Part1 2.5 to 7.5. A second piece at z = 5 thus lays its Part0 exactly over the
            // first one's Part1.
            part.GetTransform().SetLocalPosition({0.0f, 0.0f, i * 5.0f});
            part.AddComponent<BoxCollider>().SetSize({5.0f, 0.2f, 5.0f});
        }
        WallLink& wall = object.AddComponent<WallLink>();
        wall.SetPlane(&plane);
        return wall;
    };
    WallLink& first = piece("SideWallX", {0.0f, 0.0f, 0.0f});
    WallLink& second = piece("SideWallX", {0.0f, 0.0f, 5.0f});  // its Part0 coincides with first's Part1
    SceneObject& firstPart1 = first.Plane()->Child(1);
    SceneObject& secondPart0 = second.Plane()->Child(0);
    // The expectations below rest on identities growing in creation order, so the test stops here
    // if they do not.
    ASSERT_LT(firstPart1.Id(), secondPart0.Id());

    first.EnableWall();
    second.EnableWall();
    EXPECT_TRUE(first.Plane()->Child(0).ActiveSelf());
    EXPECT_FALSE(firstPart1.ActiveSelf());
    EXPECT_TRUE(secondPart0.ActiveSelf());
    EXPECT_TRUE(second.Plane()->Child(1).ActiveSelf());

    second.DisableWall();
    EXPECT_FALSE(secondPart0.ActiveSelf());
    EXPECT_FALSE(second.Plane()->Child(1).ActiveSelf());
    EXPECT_EQ(second.Owner().Tag(), "Untagged");
}


// Makes pieces whose plane has no parts, away from any cube. MakePiece here hides the fixture's
// function of the same name, which builds a full piece on a cube.
class WallCorners : public WorldFixture {
protected:
    WallLink& MakePiece() {
        SceneObject& object = SceneObject::Create("SideWallX");
        SceneObject::Create("NormalStart", &object);
        SceneObject::Create("NormalEnd", &object);
        WallLink& wall = object.AddComponent<WallLink>();
        wall.SetPlane(&SceneObject::Create("P_Plane001", &object));
        return wall;
    }
    static SceneObject& WallBox(const char* name, SceneObject* parent, Vec3 position) {
        SceneObject& box = SceneObject::Create(name, parent);
        box.SetLayer(LayerMask::NameToLayer("Wall"));
        box.GetTransform().SetPosition(position);
        box.AddComponent<BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
        return box;
    }
};

// The corner shows unless its box meets another wall part first (overlaps come in identity order).
TEST_F(WallCorners, CornerPart) {
    struct Case {
        const char* what;
        bool startActive;
        int otherBefore;  // -1: a wall part made before the corner, 1: after it, 0: none
        bool active;
    };
    const Case cases[] = {
        {"hidden, nothing around", false, 0, true},
        {"shown, only itself", true, 0, true},
        {"shown, an older part overlaps", true, -1, false},
        {"shown, a newer part overlaps", true, 1, true},
    };
    for (const Case& c : cases) {
        if (c.otherBefore < 0) {
            WallBox("Older", nullptr, {0.5f, 0.0f, 0.0f});
        }
        WallLink& wall = MakePiece();
        SceneObject& corner = SceneObject::Create("Corner", &wall.Owner());
        WallBox("CornerBox", &corner, {0.0f, 0.0f, 0.0f});
        if (c.otherBefore > 0) {
            WallBox("Newer", nullptr, {0.5f, 0.0f, 0.0f});
        }
        corner.SetActive(c.startActive);
        wall.SetCorner(&corner);
        wall.EnableWall();
        EXPECT_EQ(corner.ActiveSelf(), c.active) << c.what;
        // A case must not meet the boxes of the one before it, and gtest sets up once per test.
        // Ending on SetUp leaves a live fixture for gtest's own TearDown. References taken in this
        // pass are dead from here.
        TearDown();
        SetUp();
    }
}

// The north corner follows the neighbouring wall's plane: its own state, or fewer than two hidden parts.
TEST_F(WallCorners, NorthCorner) {
    WallLink& wall = MakePiece();
    SceneObject& north = SceneObject::Create("NorthCorner", &wall.Owner());
    SceneObject& other = SceneObject::Create("OtherPlane");
    wall.SetNorthCorner(&north);
    wall.SetOtherCornerWall(&other);

    other.SetActive(false);
    wall.EnableWall();
    EXPECT_FALSE(north.ActiveSelf());
    other.SetActive(true);
    wall.EnableWall();
    EXPECT_TRUE(north.ActiveSelf());

    std::vector<SceneObject*> parts;
    for (int i = 0; i < 3; ++i) {
        parts.push_back(&SceneObject::Create("Part", &other));
    }
    // The other plane itself stays active from here on, so the number of hidden parts decides:
    // with one of three hidden the corner stays, with two it goes, although parts 0 and 2 are not
    // adjacent.
    parts[0]->SetActive(false);
    wall.EnableWall();
    EXPECT_TRUE(north.ActiveSelf());
    parts[2]->SetActive(false);
    wall.EnableWall();
    EXPECT_FALSE(north.ActiveSelf());

    wall.DisableWall();
    EXPECT_FALSE(north.ActiveSelf());
    EXPECT_FALSE(wall.Plane()->ActiveSelf());
}

}  // namespace
}  // namespace tako::test
