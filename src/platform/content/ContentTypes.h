#pragma once

namespace tako {

// Registers the JSON scene source with the scene manager (scenes/<Name>.json through Resources). Called once at
// start-up with the other Register<Module>Types() functions, before scenes load.
void RegisterContentTypes();

}  // namespace tako
