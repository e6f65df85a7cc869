#pragma once

namespace tako {

// Registers every component type of the world module (so that scene files can name them) and their execution
// order. Safe to call more than once.
void RegisterWorldTypes();

}  // namespace tako
