/*
 * Supplies text measurement and UTF-8 conversion. Font metrics live in one process-wide registry
 * keyed by name, and a lookup that finds nothing gets the built-in fallback, so callers always
 * receive usable metrics. The fallback estimates widths from the code point alone. DecodeUtf8
 * turns text into the code points that Advance takes, and AppendUtf8 encodes them back one at a
 * time.
 */
#include "platform/ui/Fonts.h"

#include <map>

namespace tako {

namespace {
// The local static is built on first use. std::less<> lets find() take a string_view without
// building a std::string.
std::map<std::string, std::shared_ptr<const IFontMetrics>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<const IFontMetrics>, std::less<>> registry;
    return registry;
}

// East Asian ranges drawn a full em wide, such as the Hangul syllables 0xAC00 to 0xD7A3.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Marks drawn over or under a neighbouring character, Thai vowel and tone signs among them, and
// invisible characters such as the zero-width joiner.
bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || c == 0x200B || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}
}  // namespace

float FallbackFontMetrics::Advance(char32_t codePoint, int fontSize) const {
    const float em = static_cast<float>(fontSize);
    if (IsCombining(codePoint)) {
        return 0.0f;
    }
    // At font size 20 a wide character advances 20, others 10 and combining marks 0.
    return IsWide(codePoint) ? em : 0.5f * em;
}

float FallbackFontMetrics::LineHeight(int fontSize) const { return 1.2f * static_cast<float>(fontSize); }

float FallbackFontMetrics::Ascent(int fontSize) const { return 0.9f * static_cast<float>(fontSize); }

void Fonts::Register(std::string name, std::shared_ptr<const IFontMetrics> metrics) {
    // Null removes the name, so no null pointer is stored and Metrics can dereference what it
    // finds.
    if (metrics == nullptr) {
        Unregister(name);
        return;
    }
    Registry()[std::move(name)] = std::move(metrics);
}

void Fonts::Unregister(std::string_view name) {
    auto& registry = Registry();
    if (auto it = registry.find(name); it != registry.end()) {
        registry.erase(it);
    }
}

// The reference stays valid only while the metrics object lives: replacing or unregistering the
// name, or Clear, may destroy it.
const IFontMetrics& Fonts::Metrics(std::string_view name) {
    const auto& registry = Registry();
    if (auto it = registry.find(name); it != registry.end()) {
        return *it->second;
    }
    return Fallback();
}

const IFontMetrics& Fonts::Fallback() {
    static const FallbackFontMetrics fallback;
    return fallback;
}

void Fonts::Clear() { Registry().clear(); }

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // Each step consumes at least one byte per code point, so the byte count is an upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        // Smallest code point that needs this sequence length; anything below it is an overlong
        // form.
        char32_t min = 0;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
            min = 0x10000;
        }
        // The length is still 0 for a stray continuation byte or an impossible lead byte. The size
        // test keeps the loop below from reading past the end.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                valid = false;
            } else {
                // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
                cp = (cp << 6) | (b & 0x3F);
            }
        }
        // Rejects overlong forms (C0 80 would decode to 0), values beyond Unicode and UTF-16
        // surrogates.
        if (valid && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding picks up again at the next good character: E2
            // 82 41 gives two replacement characters and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// The size of cp selects one to four bytes; 0x20AC takes the three-byte branch and gives E2 82 AC.
// The value is not checked, so cp must be a valid code point.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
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

}  // namespace tako
