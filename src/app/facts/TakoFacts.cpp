/*
 * Registers facts on where a character stands and how many nodes have been walked. The place facts
 * go from a word to a character, from its pivot to a node found by a physics overlap, and from
 * that node to its cube, whose location type tells the world. If nothing lies under the pivot, the
 * point is shifted by the partner's offset and searched once more. Bad arguments throw before the
 * scene is read; a missing character gives a failed result.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/GameFacts.h"
#include "level/GameLevelManager.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/MechanicManager.h"
#include "player/PlayerPivotPoint.h"
#include "player/Tako.h"
#include "world/Cube.h"
#include "world/Node.h"

namespace tako {

namespace {

MechanicManager* SceneMechanicManager() {
    SceneObject* holder = FindObjectAnyState("MechanicManager");
    return holder != nullptr ? holder->GetComponent<MechanicManager>() : nullptr;
}

// The character named by "INSIDE", "OUTSIDE" or (where allowed) "SELECTED", or null.
Tako* CharacterOf(const std::string& which) {
    const MechanicManager* mechanic = SceneMechanicManager();
    if (mechanic == nullptr) {
        return nullptr;
    }
    if (which == "SELECTED") {
        return mechanic->SelectedTako();
    }
    // Any other word falls through to the outside character, so callers check the words first:
    // NodeUnder() refuses "SELECTED", OwnWorld() accepts it.
    return which == "INSIDE" ? mechanic->InsideTako() : mechanic->OutsideTako();
}

// Falls back to the character's own position when it has no pivot.
Vec3 PivotPositionOf(const Tako& tako) {
    const Transform* pivot = tako.PivotTransform();
    return pivot != nullptr ? pivot->Position() : tako.GetTransform().Position();
}

// The first live node within the pivot sensor's radius of a point, optionally only of one world.
Node* LiveNodeAt(Vec3 point, const PlayerSelection* world) {
    for (Collider* collider :
         Physics::OverlapSphere(point, PlayerPivotPoint::SearchRadius, LayerMask::GetMask("Node"))) {
        Node* node = collider->GetComponent<Node>();
        const Cube* cube = node != nullptr ? node->ParentCube() : nullptr;
        // With a world asked for, a node without a cube is passed over, as its world cannot be
        // told; with a null `world` any node matches. The first match in overlap order wins, which
        // need not be the nearest.
        if (node != nullptr && (world == nullptr || (cube != nullptr && cube->CubeLocationType() == *world))) {
            return node;
        }
    }
    return nullptr;
}

// The node a character stands on: the node under its pivot (of any world, so that a character put on the
// other world's node shows); else, for the partner of the selected character, which stands at the partner
// offset rather than on its node, the node of its own world at the point the map offset gives.
Node* StandingNode(const Tako& tako) {
    const Vec3 pivot = PivotPositionOf(tako);
    if (Node* under = LiveNodeAt(pivot, nullptr)) {
        return under;
    }
    const Tako* partner = tako.Other();
    // Without a partner there is no offset to undo, so the second search is skipped.
    if (partner == nullptr) {
        return nullptr;
    }
    const bool inside = tako.Location() == PlayerSelection::INSIDE_PLUM;
    // The offset is used as it stands for the inside character and negated for the outside one,
    // since the way from one world to the other reverses.
    const Vec3 mapOffset = inside ? GameLevelManager::MapOffset : -GameLevelManager::MapOffset;
    // The gap is how far the partner offset exceeds the map offset. With 10 and 8 along x for the
    // inside character, the gap is 2 and a pivot at 12 is searched at 10, which is the partner's 2
    // plus the map offset of 8.
    const Vec3 gap = partner->OtherOffset() - mapOffset;
    const PlayerSelection world = tako.Location();
    // Limited to the character's own world, so a node of the other world near the shifted point
    // cannot answer.
    return LiveNodeAt(pivot - gap, &world);
}

std::string NameOf(const Node* node) { return node != nullptr ? node->Owner().Name() : std::string("no node"); }

std::string WorldOf(const Node& node) {
    const Cube* cube = node.ParentCube();
    if (cube == nullptr) return "no world";
    return cube->CubeLocationType() == PlayerSelection::INSIDE_PLUM ? "the inside world" : "the outside world";
}

FactResult NodeUnder(const std::vector<std::string>& args, const FactContext&) {
    if (args.size() != 2 || (args[0] != "INSIDE" && args[0] != "OUTSIDE")) {
        throw std::invalid_argument("a world (INSIDE or OUTSIDE) and a node path");
    }
    const Tako* tako = CharacterOf(args[0]);
    if (tako == nullptr) return FactResult::Fail("no " + args[0] + " character under MechanicManager");
    const Node* node = StandingNode(*tako);
    const std::string found = tako->Name() + " stands on " + NameOf(node);
    // `none` passes only when both searches in StandingNode() came back without a node.
    if (args[1] == "none") {
        return node == nullptr ? FactResult::Pass(found) : FactResult::Fail(found);
    }
    const SceneObject* expected = FindObjectAnyState(args[1]);
    if (expected == nullptr) return FactResult::Fail("no object at " + args[1] + "; " + found);
    // Compares the objects themselves, not their names, so nodes that share a name are told apart.
    return node != nullptr && &node->Owner() == expected ? FactResult::Pass(found) : FactResult::Fail(found);
}

FactResult OwnWorld(const std::vector<std::string>& args, const FactContext&) {
    if (args.size() != 2 || (args[0] != "INSIDE" && args[0] != "OUTSIDE" && args[0] != "SELECTED") ||
        (args[1] != "true" && args[1] != "false")) {
        throw std::invalid_argument("a character (INSIDE, OUTSIDE or SELECTED) and true or false");
    }
    const bool expected = args[1] == "true";
    const Tako* tako = CharacterOf(args[0]);
    if (tako == nullptr) return FactResult::Fail("no " + args[0] + " character under MechanicManager");
    const Node* node = StandingNode(*tako);
    const Cube* cube = node != nullptr ? node->ParentCube() : nullptr;
    // Without a node or its cube this is false, so expecting `false` also holds for a character on
    // no node.
    const bool own = cube != nullptr && cube->CubeLocationType() == tako->Location();
    std::string found = tako->Name() + " stands on " + NameOf(node);
    if (node != nullptr) {
        found += own ? " of its own world" : " of " + WorldOf(*node);
    }
    return own == expected ? FactResult::Pass(found) : FactResult::Fail(found);
}

FactResult Steps(const std::vector<std::string>& args, const FactContext&) {
    if (args.size() != 1) throw std::invalid_argument("one argument");
    std::size_t used = 0;
    int expected = 0;
    try {
        expected = std::stoi(args[0], &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // `used == 0` refuses empty text, whose size is 0 as well; "4a" is refused because only 1 of
    // its 2 characters was read.
    if (used == 0 || used != args[0].size()) throw std::invalid_argument("'" + args[0] + "' is not a number");
    // NodesWalked() is asked of the class, so the count is not tied to one character.
    const std::string found = std::to_string(Tako::NodesWalked()) + " steps walked";
    return Tako::NodesWalked() == expected ? FactResult::Pass(found) : FactResult::Fail(found);
}

}  // namespace

void RegisterTakoFacts() {
    RunnerFacts::Register("node-under", "expect node-under INSIDE|OUTSIDE PATH|none", NodeUnder);
    RunnerFacts::Register("own-world", "expect own-world INSIDE|OUTSIDE|SELECTED true|false", OwnWorld);
    RunnerFacts::Register("steps", "expect steps N", Steps);
}

}  // namespace tako
