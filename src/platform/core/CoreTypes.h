#pragma once

namespace tako {

// Registers this module's component types (Transform) by name. Every module that defines component types
// offers the same: Register<Module>Types(), called once at start-up by the application before scenes load.
void RegisterCoreTypes();

}  // namespace tako
