/*
 * Checks how a side-face node gets its surface and bend from the wall pieces around it, and what
 * follows from the surface. On built worlds the node looks up its pieces itself and hands them to
 * the assigning rule; the later tests skip the lookup and pass pieces placed by hand, so that the
 * rule can be tried case by case. The last tests cover the up vector of each surface and the
 * choice of effector.
 */
#include <gtest/gtest.h>

#include "platform/core/LayerMask.h"
#include "platform/math/Quat.h"
#include "tests/world/WorldFixture.h"

namespace tako::test {
namespace {

using SideSurfaces = WorldFixture;

// Surfaces and bends that the pieces around each side-face node give, on built worlds.
TEST_F(SideSurfaces, WallAndCornerNodesOfBuiltWorlds) {
    BuiltWorld& outside = BuildOutside(Grid({{"##", ".#"}}));   // an L: cells (0,0,0), (1,0,0), (1,0,1)
    BuiltWorld& inside = BuildInside(Grid({{"."}, {"#"}}));     // one room, one layer up
    Frames(1);
    struct Case {
        const BuiltWorld* world;
        const char* node;
        NodeSurface surface;
        NodeCornerType bend;
    };
    // Two pieces facing the same way make a flat wall, two facing different ways a corner. The
    // same kind of corner bends out on the outside of a block and in within a room.
    const Case cases[] = {
        {&outside, "WallX(0,0,0)", NodeSurface::WALLX, NodeCornerType::NONE},
        {&outside, "WallZ(0,0,0)", NodeSurface::WALLZ, NodeCornerType::NONE},
        {&outside, "WallZ(1,0,0)", NodeSurface::WALLZ, NodeCornerType::NONE},   // flat wall of two cells
        {&outside, "Corner(0,0,0)", NodeSurface::CORNER, NodeCornerType::BENDOUT},  // convex edge
        {&outside, "WallX(1,0,1)", NodeSurface::WALLX, NodeCornerType::NONE},
        {&inside, "WallX(0,1,0)", NodeSurface::WALLX, NodeCornerType::NONE},
        {&inside, "Corner(0,1,0)", NodeSurface::CORNER, NodeCornerType::BENDIN},  // inner edge of a room
    };
    for (const Case& c : cases) {
        Node& node = c.world->At(c.node);
        // The lookup only reports pieces; surface and bend change when the list is passed to the
        // rule.
        node.AssignSideWallNodeSurface(node.FindAdjacentIntersectingWallLink());
        EXPECT_EQ(node.NodeSurface(), c.surface) << c.node;
        EXPECT_EQ(node.NodeCornerType(), c.bend) << c.node;
    }
}

// The concave edge of an L with its back cell: the corner belongs to the cell with the -x face and bends in.
TEST_F(SideSurfaces, ConcaveCornerBendsIn) {
    // The empty cell (0,0,0) is the notch. The -x face of (1,0,0) and the -z face of (0,0,1) meet
    // there, so one piece of each kind is found.
    BuiltWorld& world = BuildOutside(Grid({{".#", "##"}}));
    Frames(1);
    Node& corner = world.At("LCorner(1,0,0)");
    EXPECT_EQ(Names(corner.FindAdjacentIntersectingWallLink()), (std::vector<std::string>{"SideWallX", "SideWallZ"}));
    corner.AssignSideWallNodeSurface(corner.FindAdjacentIntersectingWallLink());
    EXPECT_EQ(corner.NodeSurface(), NodeSurface::CORNER);
    EXPECT_EQ(corner.NodeCornerType(), NodeCornerType::BENDIN);
}

// A face-centre node meets both halves of its own piece: the same piece twice.
TEST_F(SideSurfaces, FaceCentreNodeFindsItsPieceTwice) {
    BuiltWorld& world = BuildOutside(Grid({{"#"}}));
    Frames(1);
    // Listing the piece twice matters: two entries with the same facing count as a flat wall,
    // while a single entry would make the node a corner.
    EXPECT_EQ(Names(world.At("WallX(0,0,0)").FindAdjacentIntersectingWallLink()),
              (std::vector<std::string>{"SideWallX", "SideWallX"}));
    // A top node does not lie on a side face and finds no piece.
    EXPECT_TRUE(world.At("Top(0,0,0)").FindAdjacentIntersectingWallLink().empty());
}

// Pieces placed by hand around a node at the origin.
class SurfaceRule : public WorldFixture {
protected:
    // The node stays at the origin, so a piece's position is also its direction from the node.
    Node& MakeNode(NodeSurface surface, NodeCornerType bend) {
        SceneObject& object = SceneObject::Create("Node");
        Node& node = object.AddComponent<Node>();
        node.SetNodeSurface(surface);
        node.SetNodeCornerType(bend);
        return node;
    }
    SceneObject* Piece(Vec3 position, Vec3 up) {
        SceneObject& object = SceneObject::Create("Piece");
        // The rotation carries world up onto the given vector, so a piece's up is the way its wall
        // faces.
        object.GetTransform().SetPositionAndRotation(position, Quat::FromTo(Vec3::Up(), up));
        return &object;
    }
};

TEST_F(SurfaceRule, TableOfPieceSets) {
    const Vec3 mx{-1, 0, 0};
    const Vec3 mz{0, 0, -1};
    struct Case {
        const char* what;
        NodeSurface start;
        std::vector<std::pair<Vec3, Vec3>> pieces;  // position, up
        NodeSurface surface;
        NodeCornerType bend;
    };
    const NodeCornerType none = NodeCornerType::NONE;
    // Most rows start from a surface other than the expected one, so a rule that did nothing would
    // fail them. With two pieces of different facing, the bend depends on where they lie: at
    // (0,0,-5) and (-5,0,0) both are on the negative side and it bends in, on the positive side it
    // bends out, and one on each side gives no bend. A third piece does not undo a parallel first
    // pair, but four make a corner. A friend node keeps its surface whatever is around it.
    const std::vector<Case> cases = {
        {"no piece", NodeSurface::WALLZ, {}, NodeSurface::WALLZ, none},
        {"one piece", NodeSurface::WALLX, {{{0, 0, 1}, mx}}, NodeSurface::CORNER, none},
        {"two parallel facing -x", NodeSurface::CORNER, {{{0, 0, 2}, mx}, {{0, 0, -2}, mx}}, NodeSurface::WALLX, none},
        {"two parallel facing -z", NodeSurface::CORNER, {{{2, 0, 0}, mz}, {{-2, 0, 0}, mz}}, NodeSurface::WALLZ, none},
        {"two parallel facing up", NodeSurface::WALLX, {{{2, 0, 0}, Vec3::Up()}, {{-2, 0, 0}, Vec3::Up()}},
         NodeSurface::WALLX, none},
        {"corner, both pieces toward -x-z", NodeSurface::WALLX, {{{0, 0, -5}, mx}, {{-5, 0, 0}, mz}},
         NodeSurface::CORNER, NodeCornerType::BENDIN},
        {"corner, both pieces toward +x+z", NodeSurface::WALLX, {{{0, 0, 5}, mx}, {{5, 0, 0}, mz}}, NodeSurface::CORNER,
         NodeCornerType::BENDOUT},
        {"corner, mixed sides", NodeSurface::WALLX, {{{0, 0, 5}, mx}, {{-5, 0, 0}, mz}}, NodeSurface::CORNER, none},
        {"three pieces, the first two parallel", NodeSurface::CORNER, {{{0, 0, 1}, mx}, {{0, 0, -1}, mx}, {{1, 0, 0}, mz}},
         NodeSurface::WALLX, none},
        {"four pieces", NodeSurface::WALLX, {{{0, 0, 1}, mx}, {{0, 0, -1}, mx}, {{1, 0, 0}, mz}, {{-1, 0, 0}, mz}},
         NodeSurface::CORNER, none},
        {"friend node", NodeSurface::FRIEND, {{{0, 0, -5}, mx}, {{-5, 0, 0}, mz}}, NodeSurface::FRIEND, none},
    };
    for (const Case& c : cases) {
        // Each row gets a new node and its own list. Pieces of earlier rows remain in the scene
        // but do not count, because the rule reads only the list it is given.
        Node& node = MakeNode(c.start, none);
        std::vector<SceneObject*> pieces;
        for (const auto& [position, up] : c.pieces) {
            pieces.push_back(Piece(position, up));
        }
        node.AssignSideWallNodeSurface(pieces);
        EXPECT_EQ(node.NodeSurface(), c.surface) << c.what;
        EXPECT_EQ(node.NodeCornerType(), c.bend) << c.what;
    }
}

TEST_F(SurfaceRule, UpVectors) {
    Node& node = MakeNode(NodeSurface::GROUND, NodeCornerType::NONE);
    // Corner and friend nodes give the plain sum of the two wall directions, of length about 1.41
    // and not 1. Overlap gives zero, so it has no direction to normalise.
    const std::pair<NodeSurface, Vec3> cases[] = {
        {NodeSurface::OVERLAP, {0, 0, 0}}, {NodeSurface::GROUND, {0, 1, 0}}, {NodeSurface::CORNER, {-1, 0, -1}},
        {NodeSurface::WALLX, {-1, 0, 0}},  {NodeSurface::WALLZ, {0, 0, -1}}, {NodeSurface::FRIEND, {-1, 0, -1}},
    };
    for (const auto& [surface, up] : cases) {
        node.SetNodeSurface(surface);
        EXPECT_EQ(node.UpVector(), up) << static_cast<int>(surface);
    }
}

// Side-face nodes take the level's "Empty" effector unless a level element placed theirs.
TEST_F(SurfaceRule, SwapNodeEffectors) {
    NodeEffectorSO& end = Effector("EndButton");
    struct Case {
        NodeSurface surface;
        bool manual;
        bool swapModified;
        bool getsEmpty;
    };
    // A hand-placed effector is kept unless the swap is told to include modified ones, as the two
    // WALLZ rows show. Overlap nodes keep theirs even without the manual mark.
    const Case cases[] = {
        {NodeSurface::WALLX, false, false, true}, {NodeSurface::CORNER, false, false, true},
        {NodeSurface::FRIEND, false, false, true}, {NodeSurface::OVERLAP, false, false, false},
        {NodeSurface::WALLZ, true, false, false}, {NodeSurface::WALLZ, true, true, true},
    };
    for (const Case& c : cases) {
        Node& node = MakeNode(c.surface, NodeCornerType::NONE);
        node.SetEffectorSO(&end);
        node.SetIsEffectorManuallyModified(c.manual);
        Levels().SwapNodeEffectors(node, c.swapModified);
        EXPECT_EQ(node.EffectorSO(), c.getsEmpty ? &EmptyEffector() : &end) << static_cast<int>(c.surface);
    }
    // With the level's list emptied there is no "Empty" effector to find. The node then ends with
    // none at all and does not keep its old one.
    Levels().NodeEffectors().clear();
    Node& node = MakeNode(NodeSurface::WALLX, NodeCornerType::NONE);
    node.SetEffectorSO(&end);
    Levels().SwapNodeEffectors(node, false);
    EXPECT_EQ(node.EffectorSO(), nullptr);
}

}  // namespace
}  // namespace tako::test
