/*
 * Turns a UTF-8 string into positioned lines in three stages, each feeding the next. BreakLines
 * decodes the string, splits it at newlines and wraps each paragraph. Layout then drops lines that
 * exceed the height and gives the rest baselines in the rectangle's own units, and LayoutOnScreen
 * maps these to pixels. The preferred sizes use the broken lines without that drop. All of them
 * share the single result cached in _broken, which even these const methods replace.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/io/Utf8.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/LineBreaks.h"
#include "platform/ui/RectTransform.h"

namespace tako {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// The text of a line from `from` to `to`: spaces at its end hang past it, neither drawn nor measured.
std::u32string_view LineRun(std::u32string_view paragraph, std::size_t from, std::size_t to) {
    while (to > from && IsSpace(paragraph[to - 1])) --to;
    // A run of nothing but spaces ends with to == from and gives an empty line, not an error.
    return paragraph.substr(from, to - from);
}

TextLine MakeLine(std::u32string_view paragraph, std::size_t from, std::size_t to, const IFontMetrics& metrics,
                  int fontSize) {
    const std::u32string_view run = LineRun(paragraph, from, to);
    TextLine line;
    line.text = EncodeUtf8(run);
    line.width = metrics.Advance(run, fontSize);
    return line;
}

float TrimmedAdvance(std::u32string_view paragraph, std::size_t from, std::size_t to, const IFontMetrics& metrics,
                     int fontSize) {
    return metrics.Advance(LineRun(paragraph, from, to), fontSize);
}

// The end of the longest run of whole characters from `from` (before `limit`) that fits; at least one character,
// so that a line always takes something.
std::size_t CutInsideWord(std::u32string_view paragraph, std::size_t from, std::size_t limit, float maxWidth,
                          const IFontMetrics& metrics, int fontSize) {
    const std::u32string_view word = paragraph.substr(from, limit - from);
    std::size_t cut = 0;
    for (std::size_t boundary : CharacterBoundaries(word)) {
        // The first character is accepted unmeasured, even if wider than the line. Otherwise the
        // cut would stay at `from` and WrapParagraph would never advance.
        if (cut != 0 && metrics.Advance(word.substr(0, boundary), fontSize) > maxWidth) break;
        cut = boundary;
    }
    return from + cut;
}

// Greedy: each line takes the most text up to a break opportunity that fits the width, measured as drawn.
void WrapParagraph(std::u32string_view paragraph, float maxWidth, const IFontMetrics& metrics, int fontSize,
                   std::vector<TextLine>& lines) {
    // An empty paragraph also leaves here with its one empty line; the loop below would add none,
    // and blank lines would vanish.
    if (TrimmedAdvance(paragraph, 0, paragraph.size(), metrics, fontSize) <= maxWidth) {
        lines.push_back(MakeLine(paragraph, 0, paragraph.size(), metrics, fontSize));
        return;
    }
    const std::vector<std::size_t> breaks = LineBreakOpportunities(paragraph);
    std::size_t start = 0;
    std::size_t next = 0;  // the first break opportunity after `start`
    while (start < paragraph.size()) {
        std::size_t end = start;
        // With 10-unit characters and width 70, "aaa bbb ccc" has breaks 4, 8 and 11. Up to 8
        // measures 70 without its last space and fits, up to 11 measures 110, so the line ends at
        // 8.
        while (next < breaks.size() && TrimmedAdvance(paragraph, start, breaks[next], metrics, fontSize) <= maxWidth) {
            end = breaks[next++];
        }
        // breaks[next] exists because the last break is the paragraph's size and start is still
        // below it. After a cut `next` stays put, so the rest of the word is measured to the same
        // break.
        if (end == start) end = CutInsideWord(paragraph, start, breaks[next], maxWidth, metrics, fontSize);
        lines.push_back(MakeLine(paragraph, start, end, metrics, fontSize));
        start = end;
    }
}

}  // namespace

void Text::Fields(FieldList<Text>& f) {
    f.Add("Text", &Text::_text);
    f.Add("Font", &Text::_font);
    // Goes through the setter, so a size below 1 becomes 1 here too.
    f.Property("FontSize", &Text::FontSize, &Text::SetFontSize);
    f.Enum("Alignment", &Text::_alignment,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
            "LowerCenter", "LowerRight"});
    f.Add("LineSpacing", &Text::_lineSpacing);
    f.Enum("HorizontalOverflow", &Text::_horizontal, {"Wrap", "Overflow"});
    f.Enum("VerticalOverflow", &Text::_vertical, {"Truncate", "Overflow"});
}

const IFontMetrics& Text::Metrics() const { return Fonts::Metrics(_font); }

std::vector<TextLine> Text::BreakLines(float maxWidth) const {
    const bool wrap = _horizontal == HorizontalWrap::Wrap && maxWidth > 0.0f;
    // Unwrapped text is cached under width 0, so resizing its rectangle does not break it again.
    const float width = wrap ? maxWidth : 0.0f;
    // Compares values instead of relying on setters to invalidate, as Fields binds the members
    // directly. Alignment, line spacing and vertical overflow are absent because they don't affect
    // where lines break.
    if (_broken.valid && _broken.generation == Fonts::Generation() && _broken.maxWidth == width &&
        _broken.fontSize == _fontSize && _broken.text == _text && _broken.font == _font) {
        return _broken.lines;
    }
    const IFontMetrics& metrics = Metrics();
    std::u32string cps = DecodeUtf8(_text);
    std::erase(cps, U'\r');  // "\r\n" line ends from text files break like "\n"
    const std::u32string_view all(cps);
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (true) {
        // Without a further newline, find gives npos and min turns it into the text's end. "a\n"
        // thus yields "a" and an empty line, and an empty text yields one empty line.
        const std::size_t end = std::min(all.find(U'\n', start), all.size());
        const std::u32string_view paragraph = all.substr(start, end - start);
        if (wrap) {
            WrapParagraph(paragraph, width, metrics, _fontSize, lines);
        } else {
            lines.push_back(MakeLine(paragraph, 0, paragraph.size(), metrics, _fontSize));
        }
        if (end == all.size()) break;
        start = end + 1;
    }
    _broken = BrokenLines{true, Fonts::Generation(), width, _fontSize, _text, _font, std::move(lines)};
    return _broken.lines;
}

float Text::BlockHeight(std::size_t lines) const {
    // Also keeps the unsigned lines - 1 below from wrapping round.
    if (lines == 0) {
        return 0.0f;
    }
    const float lineHeight = Metrics().LineHeight(_fontSize);
    // Spacing applies only between lines: height 20, spacing 1.5 and three lines give 20 + 20 *
    // 1.5 * 2 = 80.
    return lineHeight + lineHeight * _lineSpacing * static_cast<float>(lines - 1);
}

std::vector<TextLine> Text::Layout(Vec2 size) const {
    std::vector<TextLine> lines = BreakLines(size.x);
    if (_vertical == VerticalWrap::Truncate) {
        // The tolerance keeps rounding from dropping a line that just fits. If even one line is
        // too tall, the result is empty.
        while (!lines.empty() && BlockHeight(lines.size()) > size.y + 1e-3f) {
            lines.pop_back();
        }
    }
    const IFontMetrics& metrics = Metrics();
    // Relies on TextAnchor's order, three columns per row: MiddleRight is 5, so column 2 and row
    // 1.
    const int column = static_cast<int>(_alignment) % 3;
    const int row = static_cast<int>(_alignment) / 3;
    const float block = BlockHeight(lines.size());
    float top = 0.0f;
    if (row == 1) {
        // In height 100 a block of 40 starts at -30. An overflowing block of 140 starts at +20,
        // spilling equally above and below.
        top = -(size.y - block) * 0.5f;
    } else if (row == 2) {
        top = -(size.y - block);
    }
    const float step = metrics.LineHeight(_fontSize) * _lineSpacing;
    const float ascent = metrics.Ascent(_fontSize);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextLine& line = lines[i];
        float x = 0.0f;
        if (column == 1) {
            x = (size.x - line.width) * 0.5f;
        } else if (column == 2) {
            x = size.x - line.width;
        }
        line.baselineStart = Vec2{x, top - ascent - step * static_cast<float>(i)};
    }
    return lines;
}

std::vector<TextLine> Text::LayoutOnScreen() const {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) {
        return {};
    }
    std::vector<TextLine> lines = Layout(rect->Size());
    const ScreenRect screen = rect->WorldRect();
    const Vec2 scale = rect->WorldScale();
    const Vec2 topLeft{screen.XMin(), screen.YMax()};
    for (TextLine& line : lines) {
        // Baseline y is negative downwards, so adding it to the top edge moves down the screen:
        // top 300, scale 2 and y -12 give 276. The absolute scale keeps that direction when a
        // scale is negative.
        line.baselineStart = topLeft + Vec2{line.baselineStart.x * std::abs(scale.x), line.baselineStart.y * std::abs(scale.y)};
        line.width *= std::abs(scale.x);
    }
    return lines;
}

float Text::PreferredWidth() const {
    float widest = 0.0f;
    // Width 0 turns wrapping off whatever the overflow mode, leaving only newlines to break.
    for (const TextLine& line : BreakLines(0.0f)) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

float Text::PreferredHeight() const {
    const RectTransform* rect = GetRectTransform();
    // Without a rectangle the width is 0, so the height is that of the unwrapped text.
    const float width = rect != nullptr ? rect->Size().x : 0.0f;
    return BlockHeight(BreakLines(width).size());
}

}  // namespace tako
