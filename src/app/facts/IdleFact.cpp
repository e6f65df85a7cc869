/*
 * Registers one fact that decides whether a level is at rest by asking the scene's objects in
 * turn. The search stops at the first thing still busy and gives back a phrase for it; an empty
 * phrase means rest. That phrase doubles as the message of the result, so a failed `true` says
 * what was still going on. The objects are looked up afresh on each check.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/GameFacts.h"
#include "level/ActionSequencer.h"
#include "level/GameLevelManager.h"
#include "platform/core/SceneObject.h"
#include "player/MechanicManager.h"
#include "player/PlayerActionState.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/Tako.h"

namespace tako {

namespace {

template <typename T>
T* Named(const char* path) {
    // Null when the path finds no object or the object has no T, so callers test one pointer for
    // both.
    SceneObject* holder = FindObjectAnyState(path);
    return holder != nullptr ? holder->GetComponent<T>() : nullptr;
}

// What keeps the level from rest, or empty when it rests and the player may tap.
std::string Unrest() {
    MechanicManager* mechanic = Named<MechanicManager>("MechanicManager");
    // A missing MechanicManager counts as unrest, while a missing character, queue, slider or
    // input below is passed over.
    if (mechanic == nullptr) return "no MechanicManager in the scene";
    if (mechanic->CurrentActionState() != PlayerActionState::IDLE) {
        return "the action state is " +
               PlayerActionStateNames()[static_cast<std::size_t>(mechanic->CurrentActionState())];
    }
    if (!mechanic->BufferedNodes().empty()) return "a tapped node waits for the walk";
    for (const Tako* tako : {mechanic->InsideTako(), mechanic->OutsideTako()}) {
        if (tako != nullptr && tako->IsMeshMoving) return tako->Name() + " moves";
    }
    ActionSequencer* queue = Named<ActionSequencer>("ActionSequencer");
    if (queue != nullptr && (queue->Lock() || !queue->SequenceQueue().empty())) return "the action queue runs";
    const Slider* slider = Named<Slider>("InputManager/Slider");
    if (slider != nullptr && !slider->IsStill()) return "the view turns";
    const GameLevelManager* level = mechanic->LevelManager();
    const PlayerInput* input = level != nullptr ? level->PlayerInput() : nullptr;
    if (input != nullptr && !input->CanTap()) return "taps are shut";
    return {};
}

}  // namespace

void RegisterIdleFact() {
    RunnerFacts::Register("idle", "expect idle true|false",
                          [](const std::vector<std::string>& args, const FactContext&) {
                              if (args.size() != 1 || (args[0] != "true" && args[0] != "false"))
                                  throw std::invalid_argument("true or false");
                              const std::string unrest = Unrest();
                              const bool idle = unrest.empty();
                              const std::string found = idle ? "the level is idle" : unrest;
                              // The fact holds when both sides agree: `false` passes while
                              // Unrest() names something and fails once it returns nothing.
                              return idle == (args[0] == "true") ? FactResult::Pass(found) : FactResult::Fail(found);
                          });
}

}  // namespace tako
