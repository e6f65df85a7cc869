/*
 * Shapes a line in steps: resolve a script per character, choose a face per character, cut the
 * line where either changes, and let HarfBuzz shape each run into one growing ShapedText. Results
 * are cached by face, pixel size and text. The metrics objects measure through the same Shape call
 * and cache, so a measured width equals the drawn advance.
 */
#include "platform/gl/TextShaper.h"

#include <hb.h>

#include "platform/gl/FontLibrary.h"

namespace tako {

namespace {

// Lines shaped are kept; past this many, the cache starts over.
constexpr std::size_t CacheLimit = 4096;

hb_script_t ScriptOf(char32_t c) { return hb_unicode_script(hb_unicode_funcs_get_default(), c); }

bool IsRealScript(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

// Characters that belong to the one before them: combining marks, joiners, variation selectors.
bool ClingsToPrevious(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        // The zero-width joiner and non-joiner are format characters rather than marks, so the
        // categories above miss them.
        default: return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
    }
}

// The language that picks a fallback font for a script. Han takes the language of the kana or Hangul beside
// it in the line, else Simplified Chinese.
std::string_view FallbackLanguage(hb_script_t script, std::string_view hanLanguage) {
    switch (script) {
        case HB_SCRIPT_THAI: return "th";
        case HB_SCRIPT_HANGUL: return "ko";
        case HB_SCRIPT_HIRAGANA:
        case HB_SCRIPT_KATAKANA: return "ja";
        case HB_SCRIPT_HAN:
        case HB_SCRIPT_BOPOMOFO: return hanLanguage;
        default: return {};
    }
}

// The first kana or Hangul character decides for the whole line, even when Han characters come
// before it.
std::string_view HanLanguage(std::u32string_view text) {
    for (char32_t c : text) {
        const hb_script_t s = ScriptOf(c);
        if (s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA) return "ja";
        if (s == HB_SCRIPT_HANGUL) return "ko";
    }
    return "zh-cn";
}

// Each character's script, with common and inherited ones (spaces, digits, punctuation, marks) taking the
// script of the text before them, or after them at the line's start.
std::vector<hb_script_t> ResolvedScripts(std::u32string_view text) {
    std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_COMMON);
    hb_script_t last = HB_SCRIPT_COMMON;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const hb_script_t s = ScriptOf(text[i]);
        if (IsRealScript(s)) last = s;
        scripts[i] = IsRealScript(s) ? s : last;
    }
    hb_script_t next = HB_SCRIPT_LATIN;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (IsRealScript(scripts[i])) {
            next = scripts[i];
        } else {
            scripts[i] = next;
        }
    }
    return scripts;
}

// Holds references to the shaper and the font library, so it must not outlive them. Advance calls
// Shape, which ends the validity of a ShapedText reference obtained earlier.
class ShapedMetrics final : public IFontMetrics {
public:
    ShapedMetrics(TextShaper& shaper, FontLibrary& fonts, int face) : _shaper(shaper), _fonts(fonts), _face(face) {}
    float Advance(std::u32string_view run, int fontSize) const override {
        return _shaper.Shape(_face, run, fontSize).advance;
    }
    float LineHeight(int fontSize) const override { return _fonts.LineHeight(_face, fontSize); }
    float Ascent(int fontSize) const override { return _fonts.Ascent(_face, fontSize); }

private:
    TextShaper& _shaper;
    FontLibrary& _fonts;
    int _face;
};

}  // namespace

TextShaper::TextShaper(FontLibrary& fonts) : _fonts(fonts), _buffer(hb_buffer_create()) {}

TextShaper::~TextShaper() { hb_buffer_destroy(_buffer); }

const ShapedText& TextShaper::Shape(int face, std::u32string_view text, int pixelSize) {
    std::u32string key;
    key.reserve(text.size() + 2);
    // Face and size take exactly two leading characters, so they cannot be confused with the text
    // that follows.
    key.push_back(static_cast<char32_t>(face + 1));
    key.push_back(static_cast<char32_t>(pixelSize));
    key.append(text);
    if (const auto it = _cache.find(key); it != _cache.end()) return it->second;
    // Clearing happens before the new entry goes in, so the reference returned below survives
    // until a later call.
    if (_cache.size() >= CacheLimit) _cache.clear();

    ShapedText shaped;
    const std::vector<hb_script_t> scripts = ResolvedScripts(text);
    const std::string_view hanLanguage = HanLanguage(text);
    std::vector<int> faces(text.size(), -1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Keeping a mark in its base's face puts both in one run when their scripts agree too,
        // which HarfBuzz needs to place the mark on the base.
        if (i > 0 && ClingsToPrevious(text[i]) && _fonts.HasGlyph(faces[i - 1], text[i])) {
            faces[i] = faces[i - 1];
        } else {
            faces[i] = _fonts.FaceWithGlyph(face, text[i], FallbackLanguage(scripts[i], hanLanguage));
        }
    }
    // If one face covers "AB กข", the space counts as Latin and the runs are [0, 3) and [3, 5).
    // Characters for which no face was found add neither glyphs nor width.
    for (std::size_t from = 0; from < text.size();) {
        std::size_t to = from + 1;
        while (to < text.size() && faces[to] == faces[from] && scripts[to] == scripts[from]) ++to;
        if (faces[from] >= 0) ShapeRun(faces[from], text, from, to, scripts[from], pixelSize, shaped);
        from = to;
    }
    return _cache.emplace(std::move(key), std::move(shaped)).first->second;
}

// Appends one run to out, starting at the advance that earlier runs left there, so runs must be
// shaped in text order. A face without a shaping font adds nothing.
void TextShaper::ShapeRun(int face, std::u32string_view text, std::size_t from, std::size_t to, int script,
                          int pixelSize, ShapedText& out) {
    hb_font_t* font = _fonts.ShapingFont(face, pixelSize);
    if (font == nullptr) return;
    hb_buffer_clear_contents(_buffer);
    // The whole line goes in as context, so that shaping at a run's edges sees its neighbours.
    hb_buffer_add_utf32(_buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(from), static_cast<int>(to - from));
    const auto hbScript = static_cast<hb_script_t>(script);
    // Clearing the buffer dropped the previous run's script and direction, so both are set again.
    // Scripts for which HarfBuzz reports no fixed direction are treated as left to right.
    hb_buffer_set_script(_buffer, hbScript);
    hb_buffer_set_direction(_buffer, hb_script_get_horizontal_direction(hbScript) == HB_DIRECTION_RTL
                                         ? HB_DIRECTION_RTL
                                         : HB_DIRECTION_LTR);
    hb_shape(font, _buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(_buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
        // After hb_shape, codepoint holds a glyph index, not a character. Positions are in 64ths
        // of a pixel: an x_advance of 640 moves the pen 10 pixels. Offsets shift only this glyph
        // and leave the pen alone. Right-to-left runs come out in visual order, so the pen still
        // moves right.
        out.glyphs.push_back(ShapedGlyph{face, infos[i].codepoint,
                                         out.advance + static_cast<float>(positions[i].x_offset) / 64.0f,
                                         static_cast<float>(positions[i].y_offset) / 64.0f});
        out.advance += static_cast<float>(positions[i].x_advance) / 64.0f;
    }
}

// Returns null when the name gives no face, so callers must check before measuring.
std::shared_ptr<const IFontMetrics> TextShaper::MetricsFor(std::string_view fontName) {
    const int face = _fonts.FaceFor(fontName);
    if (face < 0) return nullptr;
    return std::make_shared<ShapedMetrics>(*this, _fonts, face);
}

}  // namespace tako
