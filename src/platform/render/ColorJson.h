#pragma once

// Colours in content files. Include this only from .cpp files: it brings in nlohmann/json.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/math/Color.h"

namespace tako {

// [r, g, b] or [r, g, b, a] numbers (0..1), or "#RRGGBB[AA]". Throws JsonError naming `where`.
Color ReadColorJson(const nlohmann::json& j, const std::string& where);

}  // namespace tako
