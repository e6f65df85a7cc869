#pragma once

namespace tako {

// Registers the audio manager and the sound components, their methods for animation events and authored
// bindings, and the manager's execution order (before every sound component). Safe to call more than once.
void RegisterSoundTypes();

}  // namespace tako
