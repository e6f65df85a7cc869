/*
 * Converts between UTF-8 bytes and code points. DecodeUtf8At holds the decoding rules, and
 * DecodeUtf8 and IsValidUtf8 walk the text by the length it returns. That length is at least 1, so
 * both loops end on any input.
 */
#include "platform/io/Utf8.h"

namespace tako {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// What a first byte allows: the sequence length (0: cannot start one) and the second byte's range, which rules
// out overlong forms, surrogates and values above U+10FFFF.
struct LeadByte {
    std::size_t length = 0;
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
};

// 0xED must be tested before the general three-byte range that contains it, or surrogates would
// pass. 0xC0, 0xC1 and bytes from 0xF5 up fall through to length 0.
LeadByte Classify(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    if (b >= 0xF1 && b <= 0xF3) return {4};
    return {};
}

}  // namespace

// `offset` must be below text.size(), as the first byte is read unchecked.
Utf8Step DecodeUtf8At(std::string_view text, std::size_t offset) {
    const auto b0 = static_cast<unsigned char>(text[offset]);
    if (b0 < 0x80) return {b0, 1, true};
    const LeadByte lead = Classify(b0);
    if (lead.length == 0) return {Replacement, 1, false};
    // Keeps the payload bits of the first byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3
    // and 4.
    char32_t cp = b0 & (0x7Fu >> lead.length);
    for (std::size_t k = 1; k < lead.length; ++k) {
        if (offset + k >= text.size()) return {Replacement, k, false};
        const auto b = static_cast<unsigned char>(text[offset + k]);
        const unsigned char min = k == 1 ? lead.secondMin : 0x80;
        const unsigned char max = k == 1 ? lead.secondMax : 0xBF;
        // The offending byte is not consumed: E2 82 41 gives a replacement of length 2, and 'A' is
        // decoded next.
        if (b < min || b > max) return {Replacement, k, false};
        // Six bits per continuation byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return {cp, lead.length, true};
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = DecodeUtf8At(text, i);
        out.push_back(step.codePoint);
        i += step.length;
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = DecodeUtf8At(text, i);
        // Tests the flag rather than the code point, because a correctly encoded U+FFFD is valid
        // text.
        if (!step.valid) return false;
        i += step.length;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    // Enough for ASCII only; other code points make the string grow.
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) AppendUtf8(out, cp);
    return out;
}

}  // namespace tako
