/*
 * Turns the text arguments of runner facts into values, and pairs an expected number with a
 * tolerance so that a found value can be judged and wrapped in a pass or fail result.
 */
#include "app/facts/FactArgs.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace tako {

float ParseFactNumber(const std::string& text) {
    std::size_t used = 0;
    float value = 0.0f;
    try {
        value = std::stof(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // A partly read text such as "12abc" stops after 2 of 5 characters and is refused; stof also
    // reads "nan" and "inf", which isfinite turns away.
    if (used != text.size() || !std::isfinite(value)) {
        throw std::invalid_argument("'" + text + "' is not a number");
    }
    return value;
}

bool ParseFactBool(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw std::invalid_argument("'" + text + "' is not true or false");
}

std::string FactText(float value) {
    std::ostringstream out;
    // The stream's default precision keeps six significant digits, so 0.1234567 prints as
    // 0.123457.
    out << value;
    return out.str();
}

FactNumber FactNumber::Parse(const std::vector<std::string>& args, float defaultTolerance) {
    if (args.size() != 1 && args.size() != 2) throw std::invalid_argument("wrong argument count");
    return {ParseFactNumber(args[0]), args.size() == 2 ? ParseFactNumber(args[1]) : defaultTolerance};
}

FactResult FactNumber::Check(float value, std::string found) const {
    return Holds(value) ? FactResult::Pass(std::move(found)) : FactResult::Fail(std::move(found));
}

}  // namespace tako
