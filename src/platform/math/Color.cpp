/*
 * Turns hex text into a Color by reading two digits per channel, and prints a Color as its four
 * float components.
 */
#include "platform/math/Color.h"

#include <cstring>
#include <ostream>

namespace tako {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool Color::TryParseHex(const char* text, Color& out) {
    if (text == nullptr) {
        return false;
    }
    if (*text == '#') {
        ++text;
    }
    const std::size_t length = std::strlen(text);
    if (length != 6 && length != 8) {
        return false;
    }
    // Alpha starts at 1, so six digits give an opaque colour: "FF8000" becomes (1, 128/255, 0, 1),
    // while "FF800000" overwrites alpha with 0.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < length / 2; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Assigned only once all digits have passed, which keeps the caller's colour intact on
    // failure.
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace tako
