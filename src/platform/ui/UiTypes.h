#pragma once

namespace tako {

// Registers the UI component types by name, for scene files. Call once at start-up, before scenes load.
void RegisterUiTypes();

}  // namespace tako
