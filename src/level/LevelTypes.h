#pragma once

namespace tako {

// Makes the level module's component types, their execution order and their methods callable by name known
// to the platform (and the start-up module's, which the level builds on).
void RegisterLevelTypes();

}  // namespace tako
