/*
 * Lays out each text of the table through a single reusable Text component and lists those that
 * would not show right. The constructor makes the fitter's own shaper the font source of the UI
 * and creates the component; Measure sets it up anew for each text and returns line count and
 * width. Check goes through the languages and, within each, through the keys: first the font, then
 * its characters, then the measured size and, for wrapped texts, each unbreakable piece. The
 * destructor takes the object and the font source down again.
 */
#include "TextFit.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "platform/core/CoreTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/gl/FontLibrary.h"
#include "platform/gl/TextShaper.h"
#include "platform/io/Log.h"
#include "platform/io/Utf8.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/LineBreaks.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

namespace tako::texttable {

namespace {

// Laid-out widths may exceed the room by rounding only.
constexpr float Slack = 0.5f;

std::string CodePointName(char32_t c) {
    // Small code points are padded to four digits, longer ones keep all theirs: U+0E25 or U+1F600.
    // Even eight digits fit the buffer.
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return std::string(buf) + " (" + EncodeUtf8(std::u32string(1, c)) + ")";
}

// These leave no mark on screen, 0x200B being the zero width space, so a font that lacks them is
// not reported.
bool NeedsNoGlyph(char32_t c) { return c == ' ' || c == '\n' || c == 0x200B; }

std::vector<std::u32string> Paragraphs(const std::u32string& text) {
    // Starting with one entry gives an empty text one empty paragraph, and "a\n" two: "a" and an
    // empty one.
    std::vector<std::u32string> out(1);
    for (char32_t c : text) {
        if (c == U'\n') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

std::string Em(float em) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f em", static_cast<double>(em));
    return buf;
}

}  // namespace

// The shaper works on the fonts, so they are declared before it and destroyed after it. The two
// pointers do not own: the destructor hands the object to Destroy, and the text is a component of
// that object.
struct TextFitter::State {
    FontLibrary fonts;
    TextShaper shaper{fonts};
    SceneObject* object = nullptr;
    Text* text = nullptr;
};

TextFitter::TextFitter(int fontSize) : _fontSize(fontSize), _state(std::make_unique<State>()) {
    RegisterCoreTypes();
    RegisterUiTypes();
    Fonts::SetSource(&_state->shaper);
    _state->object = &SceneObject::CreateWithTransform<RectTransform>("TextFitter");
    _state->text = &_state->object->AddComponent<Text>();
    _state->text->SetFontSize(fontSize);
    _state->text->SetVerticalOverflow(Text::VerticalWrap::Overflow);
}

TextFitter::~TextFitter() {
    // The object goes while its font source is still set. The source must then be withdrawn here,
    // because the shaper is freed with the state right after this body.
    Destroy(*_state->object);
    Fonts::ClearSource(&_state->shaper);
}

// The language must have a text for the key. Font, text and wrapping are set on every call, so
// nothing carries over from the text measured before.
TextMeasure TextFitter::Measure(const Language& language, const KeyInfo& key, const FitClass& fit) {
    Text& text = *_state->text;
    text.SetFont(language.font);
    text.SetText(Displayed(language.texts.at(key.key)));
    text.SetHorizontalOverflow(fit.wraps ? Text::HorizontalWrap::Wrap : Text::HorizontalWrap::Overflow);
    const float width = fit.widthEm * static_cast<float>(_fontSize);
    // The huge height leaves the width alone to shape the lines. A room of 7 em at 24 px is 168 px
    // wide.
    const std::vector<TextLine> lines = text.Layout({width, 1.0e6f});
    TextMeasure m;
    m.lines = static_cast<int>(lines.size());
    for (const TextLine& line : lines) m.widestLineEm = std::max(m.widestLineEm, line.width / static_cast<float>(_fontSize));
    return m;
}

std::vector<FitProblem> TextFitter::Check(const TextSources& sources) {
    std::vector<FitProblem> problems;
    // The font library warns about a missing font once, so the verdict is kept per font name.
    std::map<std::string, bool> installed;
    for (const Language& language : sources.languages) {
        int face = -1;
        {
            LogCapture log;
            // Looked up for each language, since the glyph check needs the face, but judged only
            // at a font name's first lookup. A later one gives no warning and would make a
            // fallback font look installed.
            face = _state->fonts.FaceFor(language.font);
            if (!installed.contains(language.font)) {
                installed[language.font] = face >= 0 && !log.ContainsFragment(LogLevel::Warning, "Fonts: no font");
            }
        }
        if (!installed[language.font]) {
            // The key stays empty because this concerns the whole language. Its texts are skipped,
            // as measurements in another font would say nothing.
            problems.push_back({language.code, "", "the font \"" + language.font + "\" is not installed"});
            continue;
        }
        const IFontMetrics& metrics = Fonts::Metrics(language.font);
        // Starts empty for each language, so a missing character is named once per language, with
        // the first key that shows it.
        std::set<char32_t> reported;
        for (const KeyInfo& key : sources.keys) {
            const std::u32string shown = DecodeUtf8(Displayed(language.texts.at(key.key)));
            for (char32_t c : shown) {
                // The insert stands last so that it runs for missing characters alone; it fails,
                // and skips the report, when the character is already in the set.
                if (NeedsNoGlyph(c) || _state->fonts.HasGlyph(face, c) || !reported.insert(c).second) continue;
                problems.push_back({language.code, key.key, CodePointName(c) + " is not in " + language.font});
            }
            const FitClass& fit = sources.FitOf(key);
            // In pixels: 7 em at 24 px give 168.5 with the slack.
            const float room = fit.widthEm * static_cast<float>(_fontSize) + Slack;
            const TextMeasure m = Measure(language, key, fit);
            if (m.lines > fit.lines) {
                problems.push_back({language.code, key.key,
                                    std::to_string(m.lines) + " lines where " + fit.name + " allows " +
                                        std::to_string(fit.lines)});
            }
            if (m.widestLineEm * static_cast<float>(_fontSize) > room) {
                problems.push_back({language.code, key.key,
                                    Em(m.widestLineEm) + " wide where " + fit.name + " allows " + Em(fit.widthEm)});
            }
            if (!fit.wraps) continue;
            // A word wider than the room is cut inside itself by the layout.
            for (const std::u32string& paragraph : Paragraphs(shown)) {
                std::size_t start = 0;
                for (std::size_t end : LineBreakOpportunities(paragraph)) {
                    // The piece between two break points, without its trailing spaces: a word that
                    // just fits must not be reported for the space after it.
                    std::u32string_view word = std::u32string_view(paragraph).substr(start, end - start);
                    while (!word.empty() && word.back() == U' ') word.remove_suffix(1);
                    if (metrics.Advance(word, _fontSize) > room) {
                        std::string why(1, '"');
                        why += EncodeUtf8(word);
                        why += "\" is wider than a line and gets cut";
                        problems.push_back({language.code, key.key, why});
                    }
                    start = end;
                }
            }
        }
    }
    return problems;
}

}  // namespace tako::texttable
