/*
 * Turns one JSON value, either hex text or an array of three or four numbers, into a Color, and
 * throws JsonError for every other form.
 */
#include "platform/render/ColorJson.h"

#include "platform/io/Json.h"

namespace tako {

Color ReadColorJson(const nlohmann::json& j, const std::string& where) {
    if (j.is_string()) {
        Color c;
        if (!Color::TryParseHex(j.get<std::string>().c_str(), c)) {
            throw JsonError(where, "bad colour text");
        }
        return c;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) {
        throw JsonError(where, "a colour is [r, g, b(, a)] or \"#RRGGBB(AA)\"");
    }
    for (const auto& v : j) {
        if (!v.is_number()) throw JsonError(where, "colour components must be numbers");
    }
    // Numbers are passed on unclamped: [2, 0, 0] gives red 2 with alpha 1.
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

}  // namespace tako
