#pragma once

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tako::facts {

// The argument readers of the game's runner facts; a bad argument makes the script line invalid.

inline float ParseNumber(const std::string& text) {
    std::size_t used = 0;
    float value = 0.0f;
    try {
        value = std::stof(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(value)) throw std::invalid_argument("'" + text + "' is not a number");
    return value;
}

inline bool ParseBool(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw std::invalid_argument("'" + text + "' is not true or false");
}

inline std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace tako::facts
