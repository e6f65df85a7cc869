/*
 * Registers two facts on interface objects found by path: which state an animator is in, and
 * whether a control can be used. Both check the argument count, find the object and its component,
 * then compare; a missing object or component gives a failed result.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/GameFacts.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Selectable.h"

namespace tako {

void RegisterMenuFacts() {
    RunnerFacts::Register("animator-state", "expect animator-state PATH STATE",
                          [](const std::vector<std::string>& args, const FactContext&) {
        if (args.size() != 2) throw std::invalid_argument("a path and a state name");
        SceneObject* object = FindObjectAnyState(args[0]);
        // A path without an object and an object without an Animator end in the same null, hence
        // in the same message.
        const Animator* animator = object != nullptr ? object->GetComponent<Animator>() : nullptr;
        if (animator == nullptr) return FactResult::Fail("no animator at \"" + args[0] + "\"");
        const std::string message = "the animator is in \"" + animator->CurrentState().Name + "\"";
        // IsInState() decides the result; the name in the message only shows the state found.
        return animator->IsInState(args[1]) ? FactResult::Pass(message) : FactResult::Fail(message);
    });
    RunnerFacts::Register("interactable", "expect interactable PATH true|false",
                          [](const std::vector<std::string>& args, const FactContext&) {
        if (args.size() != 2 || (args[1] != "true" && args[1] != "false")) {
            throw std::invalid_argument("a path and true or false");
        }
        SceneObject* object = FindObjectAnyState(args[0]);
        const Selectable* selectable = object != nullptr ? object->GetComponent<Selectable>() : nullptr;
        if (selectable == nullptr) return FactResult::Fail("no button at \"" + args[0] + "\"");
        const bool on = selectable->IsInteractable();
        const std::string message = std::string("the button is ") + (on ? "" : "not ") + "interactable";
        // `false` passes for a control that exists but is not interactable; a missing one has
        // already failed above.
        return on == (args[1] == "true") ? FactResult::Pass(message) : FactResult::Fail(message);
    });
}

}  // namespace tako
