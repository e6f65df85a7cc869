#pragma once

#include <string>
#include <vector>

namespace tako {

// How a colour is blended over another.
enum class ColorBlend { OPAQUE = 0, ADDITIVE = 1, SCREEN = 2, MULTIPLY = 3, OVERLAY = 4, LERP = 5 };

inline std::vector<std::string> ColorBlendNames() { return {"OPAQUE", "ADDITIVE", "SCREEN", "MULTIPLY", "OVERLAY", "LERP"}; }

}  // namespace tako
