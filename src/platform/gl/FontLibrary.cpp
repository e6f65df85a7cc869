/*
 * Turns font names and characters into opened faces, and faces into metrics, shaping fonts and
 * coverage bitmaps. A name goes through FaceFor, which looks in the content and then asks
 * fontconfig through Match; OpenFace then gives the file a small integer that the other methods
 * take as the face. Those integers index _faces, from which nothing is removed before destruction,
 * so they stay valid. Look-ups are cached, failures included, so a missing font costs one search.
 * The pixel size is state of the shared FreeType face, so metrics and rendering go through SetSize
 * first.
 */
#include "platform/gl/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <hb-ft.h>
#include <hb.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/io/Log.h"
#include "platform/ui/Fonts.h"

namespace tako {

namespace {

using FontFile = FontLibrary::FontFile;

// The file fontconfig picks for a family (exactly that family), or for a character (a font that has it),
// with a language to choose among the fonts that do. Empty path: none.
FontFile Match(const std::string& family, char32_t codePoint, std::string_view language) {
    // FcFontMatch returns the closest font, not necessarily a fitting one, so the answer is
    // checked below. Asking for an absent family may well yield DejaVu Sans, which the name
    // comparison then rejects.
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!language.empty()) {
        const std::string lang(language);
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    }
    FcCharSet* chars = nullptr;
    if (codePoint != 0) {
        chars = FcCharSetCreate();
        FcCharSetAddChar(chars, static_cast<FcChar32>(codePoint));
        FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    }
    // Both substitutions have to run before FcFontMatch: they apply the user's configuration and
    // fill in the defaults that matching relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FontFile found;
    if (match != nullptr) {
        bool acceptable = true;
        // With a code point only the character is checked, and the family is just a preference:
        // the result may be another family that has the character.
        if (codePoint != 0) {
            FcCharSet* have = nullptr;
            acceptable = FcPatternGetCharSet(match, FC_CHARSET, 0, &have) == FcResultMatch &&
                         FcCharSetHasChar(have, static_cast<FcChar32>(codePoint));
        } else if (!family.empty()) {
            FcChar8* got = nullptr;
            acceptable = FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
                         FcStrCmpIgnoreCase(got, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
        }
        FcChar8* file = nullptr;
        if (acceptable && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to the match pattern, so it is copied before that pattern is
            // destroyed.
            found.path = reinterpret_cast<const char*>(file);
            int index = 0;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
        }
        FcPatternDestroy(match);
    }
    // The pattern keeps its own hold on the set, so this reference has to be released separately.
    if (chars != nullptr) FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return found;
}

// Pads to at least four digits: 0x41 gives U+0041, while 0x1F600 keeps its five digits as U+1F600.
std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

FT_Face AsFt(void* f) { return static_cast<FT_Face>(f); }

}  // namespace

// If FreeType fails, _library stays null and no worker is started; OpenFace then answers -1 for
// each file.
FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::PlatformError("Fonts: FreeType cannot start; texts are not drawn");
        return;
    }
    _library = lib;
    // Reading fontconfig's configuration and caches takes a while; the first look-up waits for it.
    _fontconfig = std::async(std::launch::async, [] { FcInit(); });
}

// get() waits for the worker and leaves the future invalid, so later calls return at once.
void FontLibrary::WaitForFontconfig() {
    if (_fontconfig.valid()) _fontconfig.get();
}

// Shaping fonts and faces go before FT_Done_FreeType, which would otherwise free the remaining
// faces itself. HarfBuzz holds its own reference to each FreeType face, so both hb_face_destroy
// and FT_Done_Face are needed. The worker must have finished before FcFini tears down what it sets
// up.
FontLibrary::~FontLibrary() {
    for (auto& [key, font] : _shapingFonts) hb_font_destroy(font);
    for (Face& face : _faces) {
        hb_face_destroy(static_cast<hb_face_t*>(face.hb));
        FT_Done_Face(AsFt(face.ft));
    }
    if (_library != nullptr) {
        FT_Done_FreeType(static_cast<FT_Library>(_library));
        WaitForFontconfig();
        FcFini();
    }
}

// Does no range check: callers must pass an index that OpenFace returned, not -1.
void* FontLibrary::FtFace(int face) const { return _faces[static_cast<std::size_t>(face)].ft; }

int FontLibrary::OpenFace(const FontFile& file) {
    const auto key = std::make_pair(file.path, file.index);
    const auto it = _byFile.find(key);
    if (it != _byFile.end()) return it->second;
    FT_Face ft = nullptr;
    if (_library == nullptr || FT_New_Face(static_cast<FT_Library>(_library), file.path.c_str(), file.index, &ft) != 0) {
        // Remembering the failure keeps a file that cannot be opened from being tried again at
        // each look-up.
        _byFile[key] = -1;
        return -1;
    }
    const int index = static_cast<int>(_faces.size());
    // The stored pixel size of 0 means none set yet, so the first SetSize with a real size reaches
    // FreeType.
    _faces.push_back(Face{ft, hb_ft_face_create_referenced(ft), file.path, file.index, 0});
    _byFile[key] = index;
    return index;
}

FontLibrary::FontFile FontLibrary::ContentFont(const std::string& name) const {
    const std::optional<std::filesystem::path> file = Fonts::ContentFile(name);
    if (!file) return {};
    FontFile found{file->string(), 0};
    const auto library = static_cast<FT_Library>(_library);
    FT_Face probe = nullptr;
    // Face index -1 asks FreeType only for the number of faces. If even that fails, the path is
    // still returned, with index 0, and OpenFace records the failure.
    if (library == nullptr || FT_New_Face(library, found.path.c_str(), -1, &probe) != 0) return found;
    const FT_Long count = probe->num_faces;
    FT_Done_Face(probe);
    // A collection holds several faces (the regional faces of Noto Sans CJK): take the one of that name.
    for (FT_Long i = 0; count > 1 && i < count; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, found.path.c_str(), i, &face) != 0) continue;
        const bool named = face->family_name != nullptr && name == face->family_name;
        FT_Done_Face(face);
        if (named) {
            found.index = static_cast<int>(i);
            break;
        }
    }
    // For a single-face file, or a collection without a face of that name, the index is still 0,
    // the first face.
    return found;
}

int FontLibrary::FaceFor(std::string_view fontName) {
    // A font file loaded for a name since the last call may change what the name stands for.
    if (_namesGeneration != Fonts::Generation()) {
        // Only the names are forgotten. Opened faces and _byFile stay, so face numbers already
        // handed out keep their meaning.
        _byName.clear();
        _namesGeneration = Fonts::Generation();
    }
    const std::string name(fontName);
    const auto it = _byName.find(name);
    if (it != _byName.end()) return it->second;
    int face = -1;
    WaitForFontconfig();
    if (!name.empty()) {
        FontFile file = ContentFont(name);
        if (file.path.empty()) file = Match(name, 0, {});
        if (!file.path.empty()) face = OpenFace(file);
    }
    // Reached for an empty name, an unknown one, or a file that would not open. DejaVu Sans is
    // tried first, then whatever font has the letter A. An empty name takes this path without a
    // warning.
    if (face < 0) {
        const FontFile fallback = Match("DejaVu Sans", 0, {});
        face = fallback.path.empty() ? -1 : OpenFace(fallback);
        if (face < 0) {
            const FontFile any = Match("", 'A', {});
            if (!any.path.empty()) face = OpenFace(any);
        }
        // insert().second is true only the first time. This set is not cleared with _byName, so a
        // new font generation does not repeat the warning.
        if (!name.empty() && _unknownNamesReported.insert(name).second) {
            Log::PlatformWarning("Fonts: no font \"" + name + "\"; drawn with " +
                                 (face >= 0 ? FacePath(face) : std::string("nothing")));
        }
    }
    _byName[name] = face;
    return face;
}

bool FontLibrary::HasGlyph(int face, char32_t codePoint) const {
    // FreeType returns glyph index 0 for a character the face lacks.
    return face >= 0 && FT_Get_Char_Index(AsFt(FtFace(face)), codePoint) != 0;
}

int FontLibrary::FaceWithGlyph(int face, char32_t codePoint, std::string_view language) {
    if (face < 0) return -1;
    if (HasGlyph(face, codePoint)) return face;
    // The language is part of the key because one character can need a different font per
    // language, as Han characters do in Japanese and Chinese.
    const auto key = std::make_tuple(face, codePoint, std::string(language));
    const auto it = _fallbacks.find(key);
    if (it != _fallbacks.end()) return it->second;
    // Scripts with a language pick the font for it; the rest prefer DejaVu Sans, then anything.
    WaitForFontconfig();
    FontFile file = Match("", codePoint, language);
    if (language.empty()) {
        const FontFile dejaVu = Match("DejaVu Sans", codePoint, {});
        if (!dejaVu.path.empty()) file = dejaVu;
    }
    int other = -1;
    if (!file.path.empty()) {
        other = OpenFace(file);
        // FreeType has the last word over fontconfig's character set. OpenFace may have returned
        // -1, which HasGlyph answers with false.
        if (!HasGlyph(other, codePoint)) other = -1;
    }
    // Spaces and control characters are left out of the warning, since they have nothing to draw.
    if (other < 0 && codePoint > ' ' && _missingReported.insert(codePoint).second) {
        Log::PlatformWarning("Fonts: no installed font has the character " + Hex(codePoint));
    }
    _fallbacks[key] = other;
    return other;
}

bool FontLibrary::SetSize(int face, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(_faces.size())) return false;
    Face& f = _faces[static_cast<std::size_t>(face)];
    if (f.pixelSize == pixelSize) return true;
    FT_Face ft = AsFt(f.ft);
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // Bitmap-only fonts (colour emoji): take the nearest fixed size.
        if (ft->num_fixed_sizes > 0) FT_Select_Size(ft, 0);
    }
    // Recorded even when a fixed size was taken, so the next call with the same request returns
    // early.
    f.pixelSize = pixelSize;
    return true;
}

// The library keeps ownership: the returned font lives until the destructor and must not be
// destroyed by the caller.
hb_font_t* FontLibrary::ShapingFont(int face, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(_faces.size())) return nullptr;
    const auto key = std::make_pair(face, pixelSize);
    const auto it = _shapingFonts.find(key);
    if (it != _shapingFonts.end()) return it->second;
    // HarfBuzz's own (unhinted) metrics: positions do not depend on FreeType's hinting or current size.
    hb_font_t* font = hb_font_create(static_cast<hb_face_t*>(_faces[static_cast<std::size_t>(face)].hb));
    // At 16 pixels the em is 1024 units, so an advance of half an em comes out as 512, or 8
    // pixels.
    hb_font_set_scale(font, pixelSize * 64, pixelSize * 64);
    _shapingFonts.emplace(key, font);
    return font;
}

float FontLibrary::LineHeight(int face, int pixelSize) {
    if (!SetSize(face, pixelSize)) return 1.2f * static_cast<float>(pixelSize);
    // FreeType gives metrics in 1/64 pixel: a height of 1216 is 19 pixels. A face that reports no
    // height gets 1.2 times the size.
    const float h = static_cast<float>(AsFt(FtFace(face))->size->metrics.height) / 64.0f;
    return h > 0.0f ? h : 1.2f * static_cast<float>(pixelSize);
}

float FontLibrary::Ascent(int face, int pixelSize) {
    if (!SetSize(face, pixelSize)) return 0.8f * static_cast<float>(pixelSize);
    return static_cast<float>(AsFt(FtFace(face))->size->metrics.ascender) / 64.0f;
}

// Takes a glyph index, as shaping yields, not a character code. The pixels are copied out because
// the next FT_Load_Glyph on this face overwrites its slot.
bool FontLibrary::RenderGlyph(int face, unsigned glyph, int pixelSize, GlyphBitmap& out) {
    if (!SetSize(face, pixelSize)) return false;
    FT_Face f = AsFt(FtFace(face));
    // Light hinting moves outlines only vertically, so glyphs keep the horizontal positions shaping gave them.
    if (FT_Load_Glyph(f, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    const FT_GlyphSlot g = f->glyph;
    out.width = static_cast<int>(g->bitmap.width);
    out.height = static_cast<int>(g->bitmap.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.pixels.assign(static_cast<std::size_t>(out.width * out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        // Rows are pitch bytes apart, which can differ from the width because of padding.
        const unsigned char* row = g->bitmap.buffer + y * g->bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            // One-bit bitmaps hold eight pixels per byte, leftmost in the highest bit: x = 10
            // reads byte 1 shifted right by 5, and a set bit becomes 255.
            const unsigned char v = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                        ? (((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? 255 : 0)
                                        : row[x];
            out.pixels[static_cast<std::size_t>(y * out.width + x)] = v;
        }
    }
    return true;
}

std::string FontLibrary::FamilyName(int face) const {
    if (face < 0 || face >= static_cast<int>(_faces.size())) return {};
    const char* family = AsFt(FtFace(face))->family_name;
    return family != nullptr ? family : "";
}

// The reference points into _faces, so opening another face can invalidate it; copy the string to
// keep it. The static empty string gives a bad index something lasting to refer to.
const std::string& FontLibrary::FacePath(int face) const {
    static const std::string none;
    return face >= 0 && face < static_cast<int>(_faces.size()) ? _faces[static_cast<std::size_t>(face)].path : none;
}

}  // namespace tako
