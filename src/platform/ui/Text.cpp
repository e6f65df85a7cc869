#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/io/Utf8.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RectTransform.h"

namespace tako {

namespace {
bool BreaksAround(char32_t c) {
    // Wide characters may start or end a line anywhere.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60);
}

std::string Encode(const std::u32string& cps, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        AppendUtf8(out, cps[i]);
    }
    return out;
}
}  // namespace

void Text::Fields(FieldList<Text>& f) {
    f.Add("Text", &Text::_text);
    f.Add("Font", &Text::_font);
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
    const IFontMetrics& metrics = Metrics();
    std::u32string cps = DecodeUtf8(_text);
    std::erase(cps, U'\r');  // "\r\n" line ends from text files break like "\n"
    std::vector<TextLine> lines;
    const bool wrap = _horizontal == HorizontalWrap::Wrap && maxWidth > 0.0f;

    std::size_t start = 0;
    while (start <= cps.size()) {
        std::size_t end = start;
        float width = 0.0f;
        std::size_t lastBreak = 0;  // index after which the line may end (0: none yet)
        bool hasBreak = false;
        bool broke = false;
        while (end < cps.size() && cps[end] != U'\n') {
            const char32_t c = cps[end];
            const float advance = metrics.Advance(c, _fontSize);
            if (wrap && c != U' ' && width + advance > maxWidth && end > start) {
                std::size_t cut = hasBreak ? lastBreak : end;
                if (!hasBreak && !BreaksAround(c) && !BreaksAround(cps[end - 1])) {
                    cut = end;  // one long word: break inside it
                }
                std::size_t lineEnd = cut;
                while (lineEnd > start && cps[lineEnd - 1] == U' ') {
                    --lineEnd;
                }
                TextLine line;
                line.text = Encode(cps, start, lineEnd);
                for (std::size_t i = start; i < lineEnd; ++i) {
                    line.width += metrics.Advance(cps[i], _fontSize);
                }
                lines.push_back(std::move(line));
                start = cut;
                while (start < cps.size() && cps[start] == U' ') {
                    ++start;
                }
                broke = true;
                break;
            }
            width += advance;
            ++end;
            if (c == U' ' || BreaksAround(c) || (end < cps.size() && BreaksAround(cps[end]))) {
                lastBreak = end;
                hasBreak = true;
            }
        }
        if (broke) {
            continue;
        }
        TextLine line;
        line.text = Encode(cps, start, end);
        line.width = width;
        lines.push_back(std::move(line));
        start = end + 1;  // past the line feed (or past the end)
    }
    return lines;
}

float Text::BlockHeight(std::size_t lines) const {
    if (lines == 0) {
        return 0.0f;
    }
    const float lineHeight = Metrics().LineHeight(_fontSize);
    return lineHeight + lineHeight * _lineSpacing * static_cast<float>(lines - 1);
}

std::vector<TextLine> Text::Layout(Vec2 size) const {
    std::vector<TextLine> lines = BreakLines(size.x);
    if (_vertical == VerticalWrap::Truncate) {
        while (!lines.empty() && BlockHeight(lines.size()) > size.y + 1e-3f) {
            lines.pop_back();
        }
    }
    const IFontMetrics& metrics = Metrics();
    const int column = static_cast<int>(_alignment) % 3;
    const int row = static_cast<int>(_alignment) / 3;
    const float block = BlockHeight(lines.size());
    float top = 0.0f;
    if (row == 1) {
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
        line.baselineStart = topLeft + Vec2{line.baselineStart.x * std::abs(scale.x), line.baselineStart.y * std::abs(scale.y)};
        line.width *= std::abs(scale.x);
    }
    return lines;
}

float Text::PreferredWidth() const {
    float widest = 0.0f;
    for (const TextLine& line : BreakLines(0.0f)) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

float Text::PreferredHeight() const {
    const RectTransform* rect = GetRectTransform();
    const float width = rect != nullptr ? rect->Size().x : 0.0f;
    return BlockHeight(BreakLines(width).size());
}

}  // namespace tako
