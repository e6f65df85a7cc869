#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tako {

// Measures of one font, in pixels at a given font size. The text layout uses them to break and align lines;
// the drawing backend gives its real fonts' measures (Fonts::SetSource) so that both agree.
class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    // Horizontal advance of a run of text on one line, as it is drawn (shaped: kerning, ligatures, marks).
    virtual float Advance(std::u32string_view run, int fontSize) const = 0;
    // Distance between the baselines of two lines at line spacing 1.
    virtual float LineHeight(int fontSize) const = 0;
    // Height above the baseline of the tallest glyphs.
    virtual float Ascent(int fontSize) const = 0;
};

// Measures for any font name, from whoever draws the texts; null when it has no font for the name.
class IFontSource {
public:
    virtual ~IFontSource() = default;
    virtual std::shared_ptr<const IFontMetrics> MetricsFor(std::string_view fontName) = 0;
};

}  // namespace tako
