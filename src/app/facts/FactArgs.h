#pragma once

#include <string>
#include <vector>

#include "app/RunnerFacts.h"

namespace tako {

// Arguments of the game's runner facts. Each throws std::invalid_argument naming the text that does not fit.
float ParseFactNumber(const std::string& text);  // a finite number
bool ParseFactBool(const std::string& text);     // true or false
// A number as the facts' messages print it.
std::string FactText(float value);

// The arguments `VALUE [TOLERANCE]` of a fact on a number (the tolerance defaults per fact).
struct FactNumber {
    float expected = 0.0f;
    float tolerance = 0.0f;

    static FactNumber Parse(const std::vector<std::string>& args, float defaultTolerance);
    bool Holds(float value) const { return value >= expected - tolerance && value <= expected + tolerance; }
    // Passes when the value holds; `found` is the message either way.
    FactResult Check(float value, std::string found) const;
};

}  // namespace tako
