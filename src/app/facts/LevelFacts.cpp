/*
 * Registers two facts on the level's action queue, one on its lock and one on its length. Each
 * check parses its argument first, then looks the queue up in the scene and compares. A malformed
 * argument throws std::invalid_argument, while a scene without the queue is an ordinary failed
 * result with its own message.
 */
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/FactArgs.h"
#include "app/facts/GameFacts.h"
#include "level/ActionSequencer.h"
#include "platform/core/SceneObject.h"

namespace tako {

namespace {

// The scene's shared action queue, or null.
ActionSequencer* SharedQueue() {
    SceneObject* holder = FindObjectAnyState("ActionSequencer");
    return holder != nullptr ? holder->GetComponent<ActionSequencer>() : nullptr;
}

// Reads a whole number of zero or more. The -1 it starts from stays when stol throws, so text that
// converts to nothing, even an empty one, is refused by the sign test. "-2" falls to the same
// test, and "3x" is refused because only 1 of its 2 characters was read.
std::size_t ParseCount(const std::string& text) {
    std::size_t used = 0;
    long value = -1;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 0) {
        throw std::invalid_argument("'" + text + "' is not a count");
    }
    return static_cast<std::size_t>(value);
}

}  // namespace

void RegisterLevelFacts() {
    RunnerFacts::Register("queue-locked", "expect queue-locked true|false",
                          [](const std::vector<std::string>& args, const FactContext&) {
                              if (args.size() != 1) throw std::invalid_argument("one argument");
                              const bool expected = ParseFactBool(args[0]);
                              // The pointer is fetched again on each check, so none is held across
                              // a change of scene.
                              const ActionSequencer* queue = SharedQueue();
                              if (queue == nullptr) return FactResult::Fail("no ActionSequencer in the scene");
                              const std::string found = queue->Lock() ? "locked" : "unlocked";
                              return queue->Lock() == expected ? FactResult::Pass("the action queue is " + found)
                                                               : FactResult::Fail("the action queue is " + found);
                          });
    RunnerFacts::Register("queue-length", "expect queue-length N",
                          [](const std::vector<std::string>& args, const FactContext&) {
                              if (args.size() != 1) throw std::invalid_argument("one argument");
                              const std::size_t expected = ParseCount(args[0]);
                              ActionSequencer* queue = SharedQueue();
                              if (queue == nullptr) return FactResult::Fail("no ActionSequencer in the scene");
                              const std::size_t length = queue->SequenceQueue().size();
                              const std::string found = std::to_string(length) + " queued";
                              return length == expected ? FactResult::Pass(found) : FactResult::Fail(found);
                          });
}

}  // namespace tako
