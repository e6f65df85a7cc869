#pragma once

namespace tako {

// Registers the input and slider component types (so that scene files can name them) and the input's execution
// order. Safe to call more than once.
void RegisterPlayerTypes();

}  // namespace tako
