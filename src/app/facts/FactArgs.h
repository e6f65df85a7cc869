#pragma once

#include <string>

namespace tako {

// Arguments of the game's runner facts. Each throws std::invalid_argument naming the text that does not fit.
float ParseFactNumber(const std::string& text);  // a finite number
bool ParseFactBool(const std::string& text);     // true or false
// A number as the facts' messages print it.
std::string FactText(float value);

}  // namespace tako
