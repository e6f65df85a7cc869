#include "platform/gl/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/IFontMetrics.h"

namespace tako {

namespace {

FT_Face AsFace(void* f) { return static_cast<FT_Face>(f); }

class LibraryMetrics final : public IFontMetrics {
public:
    LibraryMetrics(FontLibrary& library, int face) : _library(library), _face(face) {}
    float Advance(char32_t codePoint, int fontSize) const override {
        const int face = _library.FaceWithGlyph(_face, codePoint);
        return face < 0 ? 0.0f : _library.Advance(face, codePoint, fontSize);
    }
    float LineHeight(int fontSize) const override { return _library.LineHeight(_face, fontSize); }
    float Ascent(int fontSize) const override { return _library.Ascent(_face, fontSize); }

private:
    FontLibrary& _library;
    int _face;
};

std::string ContentFont(std::string_view name) {
    for (const char* ext : {".ttf", ".otf", ".ttc"}) {
        try {
            const auto path = Resources::ContentPath("fonts/" + std::string(name) + ext);
            if (std::filesystem::is_regular_file(path)) return path.string();
        } catch (const std::exception&) {
            return {};
        }
    }
    return {};
}

std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

}  // namespace

FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::PlatformError("Fonts: FreeType cannot start; texts are not drawn");
        return;
    }
    _library = lib;
    FcInit();
}

FontLibrary::~FontLibrary() {
    for (void* f : _faces) FT_Done_Face(AsFace(f));
    if (_library != nullptr) {
        FT_Done_FreeType(static_cast<FT_Library>(_library));
        FcFini();
    }
}

std::string FontLibrary::Match(const std::string& family, char32_t codePoint) {
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcCharSet* chars = nullptr;
    if (codePoint != 0) {
        chars = FcCharSetCreate();
        FcCharSetAddChar(chars, static_cast<FcChar32>(codePoint));
        FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match != nullptr) {
        FcChar8* file = nullptr;
        bool covers = true;
        if (codePoint != 0) {
            FcCharSet* have = nullptr;
            covers = FcPatternGetCharSet(match, FC_CHARSET, 0, &have) == FcResultMatch &&
                     FcCharSetHasChar(have, static_cast<FcChar32>(codePoint));
        }
        bool familyMatches = true;
        if (codePoint == 0 && !family.empty()) {
            FcChar8* got = nullptr;
            familyMatches = FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
                            FcStrCmpIgnoreCase(got, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
        }
        if (covers && familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    if (chars != nullptr) FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return path;
}

int FontLibrary::OpenFace(const std::string& path) {
    const auto it = _byPath.find(path);
    if (it != _byPath.end()) return it->second;
    FT_Face face = nullptr;
    if (_library == nullptr || FT_New_Face(static_cast<FT_Library>(_library), path.c_str(), 0, &face) != 0) {
        _byPath[path] = -1;
        return -1;
    }
    const int index = static_cast<int>(_faces.size());
    _faces.push_back(face);
    _paths.push_back(path);
    _faceSizes.push_back(0);
    _byPath[path] = index;
    return index;
}

int FontLibrary::FaceFor(std::string_view fontName) {
    const std::string name(fontName);
    const auto it = _byName.find(name);
    if (it != _byName.end()) return it->second;
    int face = -1;
    if (!name.empty()) {
        std::string path = ContentFont(name);
        if (path.empty()) path = Match(name, 0);
        if (!path.empty()) face = OpenFace(path);
    }
    if (face < 0) {
        const std::string fallback = Match("DejaVu Sans", 0);
        face = fallback.empty() ? -1 : OpenFace(fallback);
        if (face < 0) {
            const std::string any = Match("", 'A');
            if (!any.empty()) face = OpenFace(any);
        }
        if (!name.empty()) {
            Log::PlatformWarning("Fonts: no font \"" + name + "\"; drawn with " +
                                 (face >= 0 ? _paths[static_cast<std::size_t>(face)] : std::string("nothing")));
        }
    }
    _byName[name] = face;
    return face;
}

int FontLibrary::FaceWithGlyph(int face, char32_t codePoint) {
    if (face < 0) return -1;
    if (codePoint == '\n' || codePoint == '\r') return face;
    if (FT_Get_Char_Index(AsFace(_faces[static_cast<std::size_t>(face)]), codePoint) != 0) return face;
    const auto key = std::make_pair(face, codePoint);
    const auto it = _fallbacks.find(key);
    if (it != _fallbacks.end()) return it->second;
    int other = -1;
    const std::string path = Match("", codePoint);
    if (!path.empty()) {
        other = OpenFace(path);
        if (other >= 0 && FT_Get_Char_Index(AsFace(_faces[static_cast<std::size_t>(other)]), codePoint) == 0) other = -1;
    }
    if (other < 0 && codePoint > ' ' && _missingReported.insert(codePoint).second) {
        Log::PlatformWarning("Fonts: no installed font has the character " + Hex(codePoint));
    }
    _fallbacks[key] = other;
    return other;
}

bool FontLibrary::SetSize(int face, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(_faces.size())) return false;
    auto& current = _faceSizes[static_cast<std::size_t>(face)];
    if (current == pixelSize) return true;
    FT_Face f = AsFace(_faces[static_cast<std::size_t>(face)]);
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // Bitmap-only fonts (colour emoji): take the nearest fixed size.
        if (f->num_fixed_sizes > 0) FT_Select_Size(f, 0);
    }
    current = pixelSize;
    return true;
}

float FontLibrary::Advance(int face, char32_t codePoint, int pixelSize) {
    const auto key = std::make_tuple(face, codePoint, pixelSize);
    const auto it = _advances.find(key);
    if (it != _advances.end()) return it->second;
    float advance = 0.0f;
    if (SetSize(face, pixelSize)) {
        FT_Face f = AsFace(_faces[static_cast<std::size_t>(face)]);
        if (FT_Load_Char(f, codePoint, FT_LOAD_DEFAULT) == 0) advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    }
    _advances[key] = advance;
    return advance;
}

float FontLibrary::LineHeight(int face, int pixelSize) {
    if (!SetSize(face, pixelSize)) return 1.2f * static_cast<float>(pixelSize);
    const FT_Face f = AsFace(_faces[static_cast<std::size_t>(face)]);
    const float h = static_cast<float>(f->size->metrics.height) / 64.0f;
    return h > 0.0f ? h : 1.2f * static_cast<float>(pixelSize);
}

float FontLibrary::Ascent(int face, int pixelSize) {
    if (!SetSize(face, pixelSize)) return 0.8f * static_cast<float>(pixelSize);
    return static_cast<float>(AsFace(_faces[static_cast<std::size_t>(face)])->size->metrics.ascender) / 64.0f;
}

bool FontLibrary::Render(int face, char32_t codePoint, int pixelSize, GlyphBitmap& out) {
    if (!SetSize(face, pixelSize)) return false;
    FT_Face f = AsFace(_faces[static_cast<std::size_t>(face)]);
    if (FT_Load_Char(f, codePoint, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot g = f->glyph;
    out.width = static_cast<int>(g->bitmap.width);
    out.height = static_cast<int>(g->bitmap.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.advance = static_cast<float>(g->advance.x) / 64.0f;
    out.pixels.assign(static_cast<std::size_t>(out.width * out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = g->bitmap.buffer + y * g->bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            const unsigned char v = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                        ? (((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? 255 : 0)
                                        : row[x];
            out.pixels[static_cast<std::size_t>(y * out.width + x)] = v;
        }
    }
    return true;
}

const std::string& FontLibrary::FacePath(int face) const {
    static const std::string none;
    return face >= 0 && face < static_cast<int>(_paths.size()) ? _paths[static_cast<std::size_t>(face)] : none;
}

std::shared_ptr<const IFontMetrics> FontLibrary::Metrics(std::string_view fontName) {
    const int face = FaceFor(fontName);
    if (face < 0) return nullptr;
    return std::make_shared<LibraryMetrics>(*this, face);
}

}  // namespace tako
