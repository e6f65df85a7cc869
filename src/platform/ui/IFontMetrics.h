#pragma once

namespace tako {

// Glyph measures of one font, in pixels at a given font size. The text layout uses them to break and align
// lines; the drawing backend registers its real font's metrics so that both agree.
class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    // Horizontal advance of one code point.
    virtual float Advance(char32_t codePoint, int fontSize) const = 0;
    // Distance between the baselines of two lines at line spacing 1.
    virtual float LineHeight(int fontSize) const = 0;
    // Height above the baseline of the tallest glyphs.
    virtual float Ascent(int fontSize) const = 0;
};

}  // namespace tako
