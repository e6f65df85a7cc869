#pragma once

namespace tako {

// Registers the VideoPlayer component (with Play, Pause and Stop for authored bindings) and the video phase.
// Call once at start-up, before scenes load.
void RegisterVideoTypes();

}  // namespace tako
