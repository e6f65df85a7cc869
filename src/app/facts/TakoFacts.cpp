/*
 * Registers two checks that scripts can call by name: "node-under" compares the node a world's
 * character stands on with an expected object, and "steps" compares the walked-node count with a
 * number. Both look up live state at the moment they run, so nothing is cached between calls.
 * Malformed arguments throw std::invalid_argument, while a mismatch or a missing object gives a
 * failed result that says what was found.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/GameFacts.h"
#include "platform/core/SceneObject.h"
#include "player/MechanicManager.h"
#include "player/Tako.h"
#include "world/Node.h"

namespace tako {

namespace {

// The character of a world ("INSIDE" or "OUTSIDE") under the scene's mechanic manager, or null.
Tako* CharacterOf(const std::string& world) {
    SceneObject* holder = FindObjectAnyState("MechanicManager");
    const MechanicManager* mechanic = holder != nullptr ? holder->GetComponent<MechanicManager>() : nullptr;
    if (mechanic == nullptr) {
        return nullptr;
    }
    // Anything but "INSIDE" selects the outside character, so callers must check the world name
    // first, as "node-under" does.
    return world == "INSIDE" ? mechanic->InsideTako() : mechanic->OutsideTako();
}

std::string NameOf(const Node* node) { return node != nullptr ? node->Owner().Name() : std::string("no node"); }

}  // namespace

void RegisterTakoFacts() {
    RunnerFacts::Register(
        "node-under", "expect node-under INSIDE|OUTSIDE PATH|none",
        [](const std::vector<std::string>& args, const FactContext&) {
            if (args.size() != 2 || (args[0] != "INSIDE" && args[0] != "OUTSIDE")) {
                throw std::invalid_argument("a world (INSIDE or OUTSIDE) and a node path");
            }
            const Tako* tako = CharacterOf(args[0]);
            if (tako == nullptr) return FactResult::Fail("no " + args[0] + " character under MechanicManager");
            const Node* node = tako->GetCurrentNode();
            const std::string found = tako->Name() + " stands on " + NameOf(node);
            if (args[1] == "none") {
                return node == nullptr ? FactResult::Pass(found) : FactResult::Fail(found);
            }
            const SceneObject* expected = FindObjectAnyState(args[1]);
            if (expected == nullptr) return FactResult::Fail("no object at " + args[1] + "; " + found);
            // Compares object identity, not names, so another object with the same name does not
            // pass.
            return node != nullptr && &node->Owner() == expected ? FactResult::Pass(found) : FactResult::Fail(found);
        });
    RunnerFacts::Register("steps", "expect steps N", [](const std::vector<std::string>& args, const FactContext&) {
        if (args.size() != 1) throw std::invalid_argument("one argument");
        std::size_t used = 0;
        int expected = 0;
        try {
            expected = std::stoi(args[0], &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // `used` is how many characters std::stoi consumed: "12x" gives 2 of 3 and is rejected,
        // and text that is no number or overflows int arrives here as 0.
        if (used == 0 || used != args[0].size()) throw std::invalid_argument("'" + args[0] + "' is not a number");
        const std::string found = std::to_string(Tako::NodesWalked()) + " steps walked";
        return Tako::NodesWalked() == expected ? FactResult::Pass(found) : FactResult::Fail(found);
    });
}

}  // namespace tako
