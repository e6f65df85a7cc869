#pragma once

namespace tako {

// Registers this module's component types (Animator, TimelineDirector) by name and installs the timeline and
// animator phases with the engine. Called once at start-up, before scenes load.
void RegisterAnimTypes();

}  // namespace tako
