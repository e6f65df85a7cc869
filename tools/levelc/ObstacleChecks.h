#pragma once

#include <string>
#include <vector>

namespace tako {
class AnimatorController;
}

namespace tako::levelc {

// What an obstacle mesh's controller lacks for the node-obstacle moves: each move state ("MoveUp", "MoveDown")
// exists and its clip carries the event "OnCompleteMove", without which the move never ends and input stays off.
// One text per fault.
std::vector<std::string> ObstacleMoveClipProblems(const AnimatorController& controller);

// Adds the rule above for every ObstacleMesh of every scene.
void AddObstacleChecks();

}  // namespace tako::levelc
