#pragma once

namespace tako {

// Registers every platform module's component types and the JSON scene source (what the game does at start-up).
void RegisterPlatformTypesForChecks();
// Adds the platform's content checks: every Animator's controller loads and every event of its clips has a
// receiver on the animator's object; every authored UI binding names a target, a registered component type on it
// and a method of that type in the method registry, with an argument the method takes; every VideoPlayer's clip
// is a WebM file the player can play.
void AddPlatformChecks();

}  // namespace tako
