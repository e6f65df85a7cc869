/*
 * Registers facts that compare the player's selection, action state and level completion with
 * expected words, and one that compares a stored integer. The first three read the scene's
 * MechanicManager, two of them turning enum values into names first; the last goes from a record
 * id to its integer dictionary to a key. In each, argument errors throw before the lookup, and a
 * missing object or entry gives a failed result that says what was absent.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/GameFacts.h"
#include "platform/core/SceneObject.h"
#include "player/MechanicManager.h"
#include "player/PlayerActionState.h"
#include "player/PlayerSelection.h"
#include "save/PersistentDataManager.h"
#include "save/SavedData.h"

namespace tako {

namespace {

using Ostrel::SceneManagement::PersistentDataManager;

// Null both when the object is absent and when it lacks the component; the facts report the two
// cases alike.
MechanicManager* SceneMechanicManager() {
    SceneObject* holder = FindObjectAnyState("MechanicManager");
    return holder != nullptr ? holder->GetComponent<MechanicManager>() : nullptr;
}

// The value is an index into `names`. One outside the table, or one whose entry is empty, comes
// out as its number: with five names, 7 gives "7", so a message still shows what was found.
std::string NameIn(const std::vector<std::string>& names, int value) {
    return value >= 0 && value < static_cast<int>(names.size()) && !names[static_cast<std::size_t>(value)].empty()
               ? names[static_cast<std::size_t>(value)]
               : std::to_string(value);
}

// One argument that must be one of `allowed`.
const std::string& OneOf(const std::vector<std::string>& args, const std::vector<std::string>& allowed) {
    if (args.size() != 1) throw std::invalid_argument("one argument");
    for (const std::string& name : allowed) {
        // Returns the caller's argument rather than the matching entry: `allowed` may be a
        // temporary list that dies at the end of the calling expression, while `args` lasts for
        // the whole check.
        if (args[0] == name) return args[0];
    }
    throw std::invalid_argument("'" + args[0] + "' is not one of the values");
}

int ParseInt(const std::string& text) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The `used == 0` test is needed for empty text, whose size is also 0 and would match. "3.5"
    // stops after 1 of 3 characters, and a number too large for int throws and resets `used`, so
    // both are refused too.
    if (used == 0 || used != text.size()) throw std::invalid_argument("'" + text + "' is not a number");
    return value;
}

}  // namespace

void RegisterMechanicFacts() {
    RunnerFacts::Register(
        "selected", "expect selected INSIDE_PLUM|OUTSIDE_PLUM|NO_SELECTION|HERMIT|CONDUCTOR",
        [](const std::vector<std::string>& args, const FactContext&) {
            const std::string& expected =
                OneOf(args, {"INSIDE_PLUM", "OUTSIDE_PLUM", "NO_SELECTION", "HERMIT", "CONDUCTOR"});
            const MechanicManager* mechanic = SceneMechanicManager();
            if (mechanic == nullptr) return FactResult::Fail("no MechanicManager in the scene");
            const std::string found =
                NameIn(PlayerSelectionNames(), static_cast<int>(mechanic->PlayerSelectionFSM.CurrentState()));
            return found == expected ? FactResult::Pass("selected " + found) : FactResult::Fail("selected " + found);
        });
    RunnerFacts::Register(
        "action", "expect action IDLE|WALK|FALL|DEAD", [](const std::vector<std::string>& args, const FactContext&) {
            // PlayerActionStateNames() gives both the allowed words and the found name, so the two
            // cannot drift apart.
            const std::string& expected = OneOf(args, PlayerActionStateNames());
            const MechanicManager* mechanic = SceneMechanicManager();
            if (mechanic == nullptr) return FactResult::Fail("no MechanicManager in the scene");
            const std::string found =
                NameIn(PlayerActionStateNames(), static_cast<int>(mechanic->CurrentActionState()));
            return found == expected ? FactResult::Pass("action " + found) : FactResult::Fail("action " + found);
        });
    RunnerFacts::Register(
        "level-completed", "expect level-completed true|false",
        [](const std::vector<std::string>& args, const FactContext&) {
            const bool expected = OneOf(args, {"true", "false"}) == "true";
            const MechanicManager* mechanic = SceneMechanicManager();
            if (mechanic == nullptr) return FactResult::Fail("no MechanicManager in the scene");
            const std::string found = mechanic->LevelCompleted() ? "level completed" : "level not completed";
            return mechanic->LevelCompleted() == expected ? FactResult::Pass(found) : FactResult::Fail(found);
        });
    RunnerFacts::Register("saved-int", "expect saved-int RECORD KEY VALUE",
                          [](const std::vector<std::string>& args, const FactContext&) {
                              if (args.size() != 3) throw std::invalid_argument("a record id, a key and a value");
                              const int expected = ParseInt(args[2]);
                              // The store is searched for before Instance() is used, so a scene
                              // without one ends in a failed result here.
                              if (FindFirstOfType<PersistentDataManager>(true) == nullptr) {
                                  return FactResult::Fail("no saved-data store");
                              }
                              const auto& records = PersistentDataManager::Instance().Data();
                              const auto found = records.find(args[0]);
                              // A record id mapped to null counts as no record; this test must
                              // come before the pointer is used below.
                              if (found == records.end() || found->second == nullptr)
                                  return FactResult::Fail("no record " + args[0]);
                              // Testing the key first keeps an absent integer apart from a stored
                              // value that merely differs.
                              if (!found->second->IntegerDictionary.ContainsKey(args[1])) {
                                  return FactResult::Fail("no integer " + args[1] + " in " + args[0]);
                              }
                              const int value = found->second->IntegerDictionary.Get(args[1]);
                              const std::string text = args[0] + " " + args[1] + " = " + std::to_string(value);
                              return value == expected ? FactResult::Pass(text) : FactResult::Fail(text);
                          });
}

}  // namespace tako
