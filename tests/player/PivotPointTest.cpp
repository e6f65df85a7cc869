/*
 * Checks how a pivot point tracks the node it stands on, in a small world with two neighbouring
 * top nodes that is built again for each test. The tests move the pivot's transform or change the
 * nodes, then read the current and previous node straight away. They run no frame in between, so
 * the getters have to reflect a new position at once. What the pivot remembers carries over from
 * one move to the next within a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "tests/player/TakoFixture.h"

namespace tako::test {
namespace {

class PivotPointTest : public TakoFixture {
protected:
    void SetUp() override {
        TakoFixture::SetUp();
        _world = &BuildOutside(Grid({{"##"}}));
        _pivot = &SceneObject::Create("Pivot").AddComponent<PlayerPivotPoint>();
    }

    void MoveTo(Vec3 position) { _pivot->GetTransform().SetPosition(position); }
    // A null name maps to a null node, so a table row can expect "no node" through the same call.
    Node* NodeAt(const char* name) const { return name != nullptr ? &_world->At(name) : nullptr; }

    BuiltWorld* _world = nullptr;
    PlayerPivotPoint* _pivot = nullptr;
};

TEST_F(PivotPointTest, LeavingAllNodesKeepsTheLastOneAsPrevious) {
    const Vec3 off{100.0f, 100.0f, 100.0f};
    struct Step {
        const char* what;
        const char* standOn;  // null: off every node
        const char* current;
        const char* previous;
    };
    // Rows run in order on one pivot and build on each other. Here previous changes only on
    // stepping off every node, so the direct step from (0,0,0) to (1,0,0) leaves it null.
    const Step steps[] = {
        {"nowhere yet", nullptr, nullptr, nullptr},
        {"on the first node", "Top(0,0,0)", "Top(0,0,0)", nullptr},
        {"onto a neighbour: the previous node is not touched", "Top(1,0,0)", "Top(1,0,0)", nullptr},
        {"off every node", nullptr, nullptr, "Top(1,0,0)"},
        {"still off", nullptr, nullptr, "Top(1,0,0)"},
        {"back on a node", "Top(0,0,0)", "Top(0,0,0)", "Top(1,0,0)"},
    };
    for (const Step& step : steps) {
        MoveTo(step.standOn != nullptr ? NodeAt(step.standOn)->GetTransform().Position() : off);
        EXPECT_EQ(_pivot->CurrentCollidedNode(), NodeAt(step.current)) << step.what;
        EXPECT_EQ(_pivot->PreviousCollidedNode(), NodeAt(step.previous)) << step.what;
    }
}

TEST_F(PivotPointTest, OnlyNodesWithinTheSearchRadiusOnTheNodeLayerCount) {
    const Vec3 top = NodeAt("Top(0,0,0)")->GetTransform().Position();
    MoveTo(top + Vec3{0.0f, 1.05f, 0.0f});  // node sphere radius 1 + search radius 0.1
    EXPECT_EQ(_pivot->CurrentCollidedNode(), NodeAt("Top(0,0,0)"));
    // 1.2 is beyond the combined reach of 1.1, while the 1.05 above was still inside it.
    MoveTo(top + Vec3{0.0f, 1.2f, 0.0f});
    EXPECT_EQ(_pivot->CurrentCollidedNode(), nullptr);

    NodeAt("Top(1,0,0)")->Owner().SetLayer(LayerMask::NameToLayer("InactiveNode"));
    MoveTo(NodeAt("Top(1,0,0)")->GetTransform().Position());
    EXPECT_EQ(_pivot->CurrentCollidedNode(), nullptr) << "a covered node is not stood on";
}

TEST_F(PivotPointTest, OfTwoNodesUnderThePivotTheFirstReportedWins) {
    const Vec3 at = NodeAt("Top(0,0,0)")->GetTransform().Position();
    SceneObject& twin = SceneObject::Create("Twin");
    twin.SetLayer(LayerMask::NameToLayer("Node"));
    // Only 0.05 from where the pivot will stand, so both spheres overlap it and both nodes are
    // candidates.
    twin.GetTransform().SetPosition(at + Vec3{0.05f, 0.0f, 0.0f});
    twin.AddComponent<Node>();
    twin.AddComponent<SphereCollider>().SetRadius(1.0f);
    MoveTo(at);
    // Overlaps come in collider id order: the world's node was made first.
    EXPECT_EQ(_pivot->CurrentCollidedNode(), NodeAt("Top(0,0,0)"));
}

}  // namespace
}  // namespace tako::test
