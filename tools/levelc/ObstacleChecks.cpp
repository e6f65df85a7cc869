/*
 * Adds a content rule that an obstacle mesh needs an Animator whose controller has the states
 * MoveUp and MoveDown, each with a clip that carries the event OnCompleteMove. The rule gets the
 * controller's path from the Animator found through the mesh, loads it, and hands it to a function
 * that looks at the controller alone. That function returns message fragments, which the rule
 * completes with the scene file, object path and controller path.
 */
#include "ObstacleChecks.h"

#include <algorithm>

#include "platform/anim/AnimationAssets.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/ContentChecker.h"
#include "platform/core/SceneObject.h"
#include "puzzle/ObstacleMesh.h"

namespace tako::levelc {

std::vector<std::string> ObstacleMoveClipProblems(const AnimatorController& controller) {
    std::vector<std::string> problems;
    for (const char* state : {"MoveUp", "MoveDown"}) {
        const int index = controller.FindState(state);
        // Without the state there is no clip to ask for, so a missing state gives one problem and
        // not two.
        if (index < 0) {
            problems.push_back("has no state \"" + std::string(state) + "\"");
            continue;
        }
        const AnimationClip* clip = controller.ClipOf(index);
        // A state without a clip is reported the same way as a clip without the event.
        const bool ends = clip != nullptr && std::any_of(clip->Events().begin(), clip->Events().end(),
                                                         [](const AnimationEvent& e) { return e.Method == "OnCompleteMove"; });
        if (!ends) {
            problems.push_back("the clip of state \"" + std::string(state) + "\" has no event \"OnCompleteMove\"");
        }
    }
    return problems;
}

void AddObstacleChecks() {
    ContentChecker::AddComponentRule("obstacle move clips", [](const CheckedScene& scene, Component& component,
                                                               ContentReport& report) {
        if (dynamic_cast<ObstacleMesh*>(&component) == nullptr) return;
        const std::string at = scene.File + ": obstacle mesh \"" + ContentChecker::PathOf(component.Owner()) + "\": ";
        const Animator* animator = component.GetComponent<Animator>();
        if (animator == nullptr || animator->ControllerPath().empty()) {
            report.Add(scene.Name, at + "has no Animator with a controller");
            return;
        }
        const auto controller = AnimationAssets::LoadController(animator->ControllerPath());
        if (!controller) return;  // the platform rule reports it
        for (const std::string& problem : ObstacleMoveClipProblems(*controller)) {
            report.Add(scene.Name, at + "the controller \"" + animator->ControllerPath() + "\" " + problem);
        }
    });
}

}  // namespace tako::levelc
