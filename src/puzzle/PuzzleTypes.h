#pragma once

namespace tako {

// Registers the mechanic manager, the level-start and level-end components, the camera and colour components
// and the node effector kinds' execution order. Safe to call more than once.
void RegisterPuzzleTypes();

}  // namespace tako
