#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScreenRect.h"

namespace tako {

class IFontMetrics;

// Where a text block sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// One laid-out line: its text and where its baseline starts.
struct TextLine {
    std::string text;
    float width = 0.0f;  // advance sum
    Vec2 baselineStart;  // screen pixels (LayoutOnScreen) or units from the rectangle's top-left (Layout)
};

// A UTF-8 string drawn in a font (by resource name) at a size, colour and alignment. "\n" breaks lines; with
// horizontal wrapping, lines also break where the line breaking rules allow (LineBreaks.h: spaces, between
// Chinese and Japanese characters, between Thai words) to fit the width, and inside a word too long for a line.
class Text : public Graphic {
    TAKO_COMPONENT(Text, Graphic)

public:
    enum class HorizontalWrap { Wrap, Overflow };
    enum class VerticalWrap { Truncate, Overflow };

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    int FontSize() const { return _fontSize; }
    // At least 1.
    void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    HorizontalWrap HorizontalOverflow() const { return _horizontal; }
    void SetHorizontalOverflow(HorizontalWrap wrap) { _horizontal = wrap; }
    VerticalWrap VerticalOverflow() const { return _vertical; }
    void SetVerticalOverflow(VerticalWrap wrap) { _vertical = wrap; }

    const IFontMetrics& Metrics() const;
    // Lines for a rectangle of this size (canvas units); baselines relative to its top-left corner (y down is
    // negative). Lines that do not fit the height are dropped when truncating.
    std::vector<TextLine> Layout(Vec2 size) const;
    // The lines of the object's rectangle, with baselines in screen pixels.
    std::vector<TextLine> LayoutOnScreen() const;
    // Unwrapped width of the widest line, and the block's height at the current width.
    float PreferredWidth() const;
    float PreferredHeight() const;

    static void Fields(FieldList<Text>& f);

private:
    // The last lines broken, kept while nothing they depend on changes (layout asks every frame).
    struct BrokenLines {
        bool valid = false;
        std::uint64_t generation = 0;
        float maxWidth = 0.0f;
        int fontSize = 0;
        std::string text;
        std::string font;
        std::vector<TextLine> lines;
    };

    std::vector<TextLine> BreakLines(float maxWidth) const;
    float BlockHeight(std::size_t lines) const;

    std::string _text;
    std::string _font;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1.0f;
    HorizontalWrap _horizontal = HorizontalWrap::Wrap;
    VerticalWrap _vertical = VerticalWrap::Truncate;
    mutable BrokenLines _broken;
};

}  // namespace tako
