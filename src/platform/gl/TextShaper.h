#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/IFontMetrics.h"

struct hb_buffer_t;

namespace tako {

class FontLibrary;

// One glyph of a shaped line: which face draws it, its glyph index there, and its origin relative to the
// line's start on the baseline, in pixels (y up).
struct ShapedGlyph {
    int face = -1;
    unsigned glyph = 0;
    float x = 0.0f;
    float y = 0.0f;
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;
    float advance = 0.0f;
};

// Shapes lines of text with HarfBuzz: each character goes to the first face that has it (its marks stay with
// their base), the line is cut into runs of one face and one script, and each run is shaped (kerning,
// ligatures, marks placed and stacked, Thai and Vietnamese included). Runs are laid left to right in text
// order. Both the UI layout's measures (as the font source) and the drawing use it, so they agree.
class TextShaper final : public IFontSource {
public:
    explicit TextShaper(FontLibrary& fonts);
    ~TextShaper() override;
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // The shaped line for a text set in `face`; valid until the next call.
    const ShapedText& Shape(int face, std::u32string_view text, int pixelSize);

    std::shared_ptr<const IFontMetrics> MetricsFor(std::string_view fontName) override;

private:
    void ShapeRun(int face, std::u32string_view text, std::size_t from, std::size_t to, int script, int pixelSize,
                  ShapedText& out);

    FontLibrary& _fonts;
    hb_buffer_t* _buffer = nullptr;
    std::unordered_map<std::u32string, ShapedText> _cache;
};

}  // namespace tako
